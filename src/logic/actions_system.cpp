#include "logic/actions_system.h"

#include <cstdio>
#include <string>

#include "core/game_state.h"
#include "core/log.h"
#include "core/options.h"
#include "core/platform_driver.h"
#include "core/pointer.h"
#include "core/reserved.h"
#include "core/version.h"
#include "graphics/screen.h"
#include "graphics/text.h"
#include "resources/resource_access.h"
#include "savegame/save_game.h"
#include "sound/sound.h"
#include "ui/message_window.h"

namespace korvel {

namespace {

// The dialog texts end in three newlines, which leave room for the buttons.
constexpr char QUIT_TEXT[] = " Quit the game, or continue? \n\n\n";
constexpr char RESTART_TEXT[] = " Restart game, or continue? \n\n\n";
constexpr char PAUSE_TEXT[] = "  Game is paused.  \n\n\n";

// The version window's banner sits on a line of 29 spaces, 7 of them in front.
constexpr char BANNER[] = "Korvel v" KORVEL_VERSION;
constexpr size_t BANNER_LINE = 29;
constexpr size_t BANNER_INDENT = 7;

// The play area's rows on the frame; a pointer outside them reads as row 231.
constexpr int PLAY_TOP = 8;
constexpr int PLAY_BOTTOM = 175;
constexpr int OUTSIDE_PLAY_ROW = 231;

std::string version_text(int version) {
    const int major = (version >> 12) & 15;
    const int minor = version & 0xFFF;
    std::string banner(BANNER_LINE, ' ');
    banner.replace(BANNER_INDENT, sizeof BANNER - 1, BANNER);
    char emulating[64];
    if (major == 2) std::snprintf(emulating, sizeof emulating, "Emulating Sierra AGI v%x.%03x", major, minor);
    else std::snprintf(emulating, sizeof emulating, "  Emulating AGI v%x.002.%03x", major, minor);
    return "\n" + banner + "\n\n" + emulating + "\n";
}

}  // namespace

// Game control.

void act_save_game(const uint8_t*) { save_game(); }
void act_restore_game(const uint8_t*) { restore_game(); }

void act_quit(const uint8_t* a) {
    stop_sound();
    if (a[0] == 0 && button_box(QUIT_TEXT, {"Quit", "Continue"}) != 0) return;
    state.quit_request = 1;
}

void act_restart_game(const uint8_t*) {
    stop_sound();
    if (button_box(RESTART_TEXT, {"Restart", "Continue"}) != 0) return;
    state.quit_request = 255;
    set_flag(FLAG_RESTARTED, 1);
}

// The game clock stands while the game is paused.
void act_pause(const uint8_t*) {
    const int32_t clock = state.clock_on;
    state.clock_on = 0;
    button_box(PAUSE_TEXT, {"Continue"});
    state.clock_on = clock;
}

void act_version(const uint8_t*) {
    message_box(version_text(current_loader() != nullptr ? current_loader()->version : 0));
}

void act_show_mem(const uint8_t*) { message_box("Enough memory"); }

// Nothing to set up: there is no disk to choose or joystick to calibrate.
void act_init_disk(const uint8_t*) {}
void act_init_joy(const uint8_t*) {}

// The mouse.

void act_mouse_posn(const uint8_t* a) {
    set_var(a[0], pointer().x / 2);
    set_var(a[1], pointer().y >= PLAY_TOP && pointer().y <= PLAY_BOTTOM ? pointer().y - PLAY_TOP : OUTSIDE_PLAY_ROW);
}

// With the AGI Mouse protocol, push.script hands the pointer to the scripts.
void act_push_script(const uint8_t*) {
    if (!options.agi_mouse) {
        console_print("push.script\n");
        return;
    }
    set_var(VAR_MOUSE_BUTTON, platform().read_button());
    set_var(VAR_MOUSE_X, pointer().x / 2);
    set_var(VAR_MOUSE_Y, pointer().y & 0xFF);
}

// Commands of other interpreters that this one has no use for: the console
// line is their only trace.
void act_obj_status_v(const uint8_t*) { console_print("obj.status.f\n"); }
void act_set_simple(const uint8_t*) { console_print("set.simple\n"); }
void act_pop_script(const uint8_t*) { console_print("pop.script\n"); }
void act_hold_key(const uint8_t*) { console_print("hold.key\n"); }
void act_hide_mouse(const uint8_t*) { console_print("hide.mouse\n"); }
void act_show_mouse(const uint8_t*) { console_print("show.mouse\n"); }
void act_fence_mouse(const uint8_t*) { console_print("fence.mouse\n"); }
void act_release_key(const uint8_t*) { console_print("release.key\n"); }

}  // namespace korvel
