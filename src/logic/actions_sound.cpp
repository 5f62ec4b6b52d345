#include "logic/actions_sound.h"

#include "core/log.h"
#include "resources/resource_access.h"
#include "resources/resource_loader.h"
#include "sound/sound.h"

namespace korvel {

void act_load_sound(const uint8_t* a) { load_resource(RES_SOUND, a[0]); }

// Flag a[1] is set when sound a[0] has ended.
void act_sound(const uint8_t* a) { start_sound(a[0], a[1]); }

void act_stop_sound(const uint8_t*) { stop_sound(); }

// Sounds stay loaded until the game is unloaded.
void act_discard_sound(const uint8_t*) { console_print("discard.sound\n"); }

}  // namespace korvel
