#include "support/fresh_start.h"

#include "core/context.h"
#include "core/platform_driver.h"
#include "driver/program.h"
#include "graphics/screen.h"
#include "sound/sound.h"
#include "sound/synth.h"

namespace korvel {

void start_fresh() {
    start_fresh_context();
    state.listed_version = -1;  // no game yet, so nothing to warn about
    connect_layers();
    close_sound();
    choose_synthesis();
    select_palette("korvel");
    install_platform_driver(nullptr);
    launch = launch_settings{};
}

}  // namespace korvel
