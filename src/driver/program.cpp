#include "driver/program.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "console/console.h"
#include "console/console_commands.h"
#include "core/context.h"
#include "core/failure.h"
#include "core/game_clock.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/options.h"
#include "core/platform_driver.h"
#include "core/pointer.h"
#include "core/reserved.h"
#include "core/run_end.h"
#include "core/settings.h"
#include "core/status.h"
#include "core/ticks.h"
#include "core/version.h"
#include "driver/command_line.h"
#include "driver/cycle.h"
#include "graphics/colours.h"
#include "graphics/picture.h"
#include "graphics/screen.h"
#include "graphics/text.h"
#include "graphics/view.h"
#include "input/input_mode.h"
#include "input/keyboard.h"
#include "input/wait.h"
#include "logic/actions_input.h"
#include "logic/command_table.h"
#include "logic/executor.h"
#include "logic/logic.h"
#include "logic/source_map.h"
#include "objects/click_walk.h"
#include "objects/sprites.h"
#include "platform/platform.h"
#include "platform/player_settings.h"
#include "resources/demo_game.h"
#include "ui/folder_chooser.h"
#include "ui/input_line.h"
#include "ui/menu.h"
#include "ui/message_window.h"
#include "ui/poll_step.h"
#ifdef _WIN32
#include "platform/win32/win32_chooser.h"
#endif
#include "platform/renderer_choice.h"
#include "resources/dictionary.h"
#include "resources/game_archive.h"
#include "resources/identify.h"
#include "resources/objects_file.h"
#include "resources/parser.h"
#include "resources/resource_access.h"
#include "resources/resource_loader.h"
#include "savegame/replay_list.h"
#include "savegame/save_game.h"
#include "sound/sound.h"
#include "sound/synth.h"

namespace korvel {

namespace {

void set_start_options() {
    options = run_options{};
    options.display_scale = launch.scale;
    options.aspect_fix = 1;
    options.hires_mode = 1;
    options.sound_mode = 0;
}

void log_emulated_version(int version) {
    const int major = version >> 12;
    if (major == 2 || major == 3) console_print("Emulating Sierra AGI v%s\n", version_text(version).c_str());
}

// A game starts from a fresh record, the first time and after a restart, so
// nothing of a game played before stays behind: not ego's view or motion,
// not the pictures in the buffers, not the input line. Only what detection
// found out about the folder is kept.
void start_fresh_state() {
    auto fresh = std::make_unique<game_state>();
    fresh->run_state = state.run_state;
    std::copy(std::begin(state.file_prefix), std::end(state.file_prefix), std::begin(fresh->file_prefix));
    fresh->game_dir = std::move(state.game_dir);
    fresh->crc = state.crc;
    fresh->listed_version = state.listed_version;
    fresh->text_fg = WHITE;
    fresh->text_bg = BLACK;
    state = std::move(*fresh);
}

// The screen as a fresh start has it: black, without sprites or texts.
void start_fresh_screen() {
    ctx().sprites = sprite_record{};
    start_game_text();
    start_game_windows();
    clear_screen(BLACK);
    flush_screen();
}

// The game in the folder named on the command line, or in the current
// folder when none was named. Returns the detection status.
int find_game() {
    if (launch.folder_given) {
        const int status = detect_game(&launch.game_folder);
        if (status != STATUS_OK) {
            console_print("Error: %s\n", current_loader()->failure.c_str());
            note_failure(current_loader()->failure);
        }
        return status;
    }
    const int status = detect_game(nullptr);
    if (status != STATUS_OK) {
        std::fputs(usage_text().c_str(), stderr);
        note_failure("no game folder given, and none here");
    }
    return status;
}

// --sound, else the settings file's Sound, else Korvel's own synthesis.
int chosen_sound_mode() {
    if (launch.sound_mode >= 0) return launch.sound_mode;
    const std::string setting = read_setting("Sound");
    const int mode = setting.empty() ? SOUND_MODE_KORVEL : sound_mode_named(setting);
    if (mode >= 0) return mode;
    console_print("settings: Sound=%s is not korvel or pcjr; the korvel sound plays\n", setting.c_str());
    return SOUND_MODE_KORVEL;
}

// --autosave, else the settings file's Autosave (on unless it says off);
// a headless run autosaves only when asked.
bool chosen_autosave() {
    if (launch.autosave >= 0) return launch.autosave == 1;
    if (launch.headless) return false;
    const std::string setting = read_setting("Autosave");
    if (setting.empty() || setting == "on") return true;
    if (setting == "off") return false;
    console_print("settings: Autosave=%s is not on or off; autosave is on\n", setting.c_str());
    return true;
}

// The console's load command: the game in a folder, named or the current one.
int detect_for_console(const std::string* folder, std::string& cause) {
    const int status = detect_game(folder);
    if (status != STATUS_OK) cause = current_loader()->failure;
    return status;
}

int load_for_console(std::string& cause) {
    const int status = load_game();
    if (status == STATUS_OK) return status;
    cause = current_loader()->failure;
    unload_game();
    return status;
}

// The shell's folder browser on Windows, Korvel's own in the window elsewhere.
std::string run_desktop_chooser() {
#ifdef _WIN32
    return run_win32_folder_chooser(demo_folder());
#else
    return run_folder_chooser();
#endif
}

// Renderer= in the settings, when the command line did not choose; a value
// that names no renderer is reported and the choice left to Korvel.
void take_renderer_setting() {
    const std::string chosen = read_setting("Renderer");
    if (renderer_from_name(chosen)) launch.renderer = chosen;
    else if (!chosen.empty())
        console_print("settings: Renderer=%s is not auto, software or accelerated; auto is used\n", chosen.c_str());
}

int run_loop() {
    int status = STATUS_OK;
    do {
        if (state.run_state <= 1) {
            status = load_game();
            state.run_state = 2;
        }
        if (status == STATUS_OK) {
            set_var(VAR_COMPUTER, 0);
            set_var(VAR_SOUND_KIND, 1);
            set_var(VAR_INPUT_LENGTH, 38);
            set_var(VAR_MONITOR, 3);
            state.horizon = 36;
            state.player_control = 0;
            status = run_game();
        }
        state.run_state = 1;
        unload_game();
    } while (status == STATUS_RESTART);
    return status;
}

// Closes everything and completes the run's output files (the WAV, the
// harness's shot and state, the log). A run that was ending well ends with
// STATUS_FILE when one of them could not be written; a failing status keeps
// its own code, and its cause was noted first.
int shut_down(int status) {
    stop_sound();
    bool written = close_sound() == 0;
    const int display = close_graphics();
    written = (display == STATUS_OK || display == STATUS_EXPECT) && written;
    close_platform();
    written = close_console_log() && written;
    if (!written && (status == STATUS_OK || status == STATUS_WINDOW_CLOSED)) return STATUS_FILE;
    // A headless script's expect that never ran fails a run that ended well.
    if (display == STATUS_EXPECT && status == STATUS_OK) return STATUS_EXPECT;
    return status;
}

// With the display open: the chooser when no game was found yet, then the
// sound and the game's runs.
int run_on_display(int detected) {
    if (detected != STATUS_OK) {
        launch.game_folder = run_desktop_chooser();
        launch.folder_given = !launch.game_folder.empty();
        // A cancelled chooser leaves the player at the console, unless the
        // current folder holds a game after all.
        detected = launch.folder_given ? find_game() : detect_game(nullptr);
        if (detected != STATUS_OK && launch.folder_given) return detected;
    }
    state.run_state = detected == STATUS_OK ? 1 : 0;
    if (state.run_state == 0) state.listed_version = -1;  // no game, so no warning about one
    options.sound_mode = chosen_sound_mode();
    set_autosave(chosen_autosave());
    choose_volume();
    choose_click_walk();
    // A WAV that cannot be created fails the run now rather than after it.
    if (init_sound() == STATUS_FILE) return STATUS_FILE;
    console_print(" \nKorvel %s is ready.\n", KORVEL_VERSION);
    if (state.run_state == 0) play_from_console();
    return run_loop();
}

}  // namespace

namespace {

// --volume, else the settings file's Volume (0..100), else the full volume.
int chosen_volume() {
    if (launch.volume >= 0) return launch.volume;
    const std::string setting = read_setting("Volume");
    if (setting.empty()) return FULL_VOLUME;
    int percent = -1;
    const auto [end, error] = std::from_chars(setting.data(), setting.data() + setting.size(), percent);
    if (error == std::errc() && end == setting.data() + setting.size() && percent >= 0 && percent <= FULL_VOLUME)
        return percent;
    console_print("settings: Volume=%s is not a number from 0 to 100; the volume is 100\n", setting.c_str());
    return FULL_VOLUME;
}

}  // namespace

void choose_volume() { set_device_volume(chosen_volume()); }

void choose_click_walk() {
    const std::string name = launch.click_walk.empty() ? read_setting("ClickWalk") : launch.click_walk;
    click_walk_style style = click_walk_style::around;
    if (!name.empty() && !click_walk_named(name, style))
        console_print("settings: ClickWalk=%s is not straight or around; around is used\n", name.c_str());
    set_click_walk_style(style);
}

void choose_window() {
    const std::string scale = read_setting("Scale");
    if (!launch.scale_given && !scale.empty()) {
        if (scale.size() == 1 && scale[0] >= '1' && scale[0] <= '8') launch.scale = scale[0] - '0';
        else console_print("settings: Scale=%s is not a number from 1 to 8; %d is used\n", scale.c_str(), launch.scale);
    }
    // Fullscreen= is the window's own to read, with its remembered size and
    // place (platform/window_place.h): --fullscreen alone sets it here, so
    // --scale still opens a window.
}

void choose_palette() {
    const std::string name = launch.palette.empty() ? read_setting("Palette") : launch.palette;
    if (name.empty() || select_palette(name)) return;
    console_print("settings: Palette=%s is not korvel or ega; korvel is used\n", name.c_str());
    select_palette("korvel");
}

void choose_charset() {
    std::string name = launch.charset;
    if (name.empty() && options.cyrillic_font) name = "866";
    if (name.empty()) name = read_setting("Charset");
    charset set = charset::cp437;
    if (!name.empty() && !charset_named(name, set))
        console_print("settings: Charset=%s is not 437 or 866; 437 is used\n", name.c_str());
    select_charset(set);
}

namespace {

// A folder without a version 2 game is looked at as a version 3 one; when it
// holds neither, the version 2 loader says what the folder lacks.
int detect_layout(const std::string* folder) {
    std::string where = folder ? *folder : std::string(".");
    set_current_loader(&v2_loader());
    close_game_archive();
    // A zip archive stands in for the folder; its game is read in place.
    if (is_zip_file(where)) {
        std::string inside;
        std::string problem;
        if (open_game_archive(where, inside, problem) != STATUS_OK) {
            current_loader()->failure = problem;
            return STATUS_NO_GAME;
        }
        where = inside;
    }
    const int status = current_loader()->detect(where);
    if (status != STATUS_NO_GAME) return status;
    const int v3_status = v3_loader().detect(where);
    if (v3_status == STATUS_NO_GAME) return status;
    set_current_loader(&v3_loader());
    return v3_status;
}

}  // namespace

void connect_layers() {
    attach_console();
    set_console_hooks({detect_for_console, load_for_console});
    set_mouse_walk_hook(plan_click_walk);
    set_settings_opener(open_settings_screen);
    set_resource_decoder(RES_LOGIC, {decode_logic, unload_logic});
    set_resource_decoder(RES_VIEW, {decode_view, unload_view});
    set_resource_decoder(RES_SOUND, {prepare_sound, unload_sound});
    set_resource_decoder(RES_PICTURE, {nullptr, unload_picture});  // decoded as it is drawn
}

// The logics of the emulated version take their own argument counts.
int detect_game(const std::string* folder) {
    const int status = detect_layout(folder);
    if (status == STATUS_OK) adjust_commands_for_version(current_loader()->version);
    return status;
}

int load_game() {
    start_fresh_state();
    start_fresh_screen();
    ctx().input.holder = input_holder{};
    clear_parsed_words();
    seed_random();
    choose_charset();
    reset_menus();
    set_default_priority_table();

    log_emulated_version(current_loader()->version);
    state.game_flags = 0;
    if (options.amiga_padded) state.game_flags |= GAME_AMIGA_PADDED;
    if (options.agds_mode) state.game_flags |= GAME_AGDS;
    if (state.game_flags & GAME_AMIGA_PADDED) console_print("Amiga padded game detected.\n");
    if (state.game_flags & GAME_AGDS) console_print("AGDS mode enabled.\n");

    int status = current_loader()->init();
    if (status == STATUS_OK) status = current_loader()->load_objects("object");
    if (status == STATUS_OK) {
        current_loader()->load_words("words.tok");
        // The map first: each logic is checked against it as it is loaded.
        load_source_map();
        status = load_resource(RES_LOGIC, 0);
        if (status != STATUS_OK) note_failure(current_loader()->failure);
        state.dir_logic[0].entry_flags |= ENTRY_KEEP;
    }
    return status;
}

int unload_game() {
    clear_parsed_words();
    free_menus();
    unload_all_resources();
    const int status = current_loader() ? current_loader()->deinit() : STATUS_OK;
    free_objects();
    free_dictionary();
    free_replay_list();
    return status;
}

void unload_all_resources() {
    for (int n = 0; n < 256; ++n) {
        state.dir_view[n].entry_flags &= uint8_t(~ENTRY_KEEP);
        unload_resource(RES_VIEW, n);
        state.dir_pic[n].entry_flags &= uint8_t(~ENTRY_KEEP);
        unload_resource(RES_PICTURE, n);
        state.dir_logic[n].entry_flags &= uint8_t(~ENTRY_KEEP);
        unload_resource(RES_LOGIC, n);
        state.dir_sound[n].entry_flags &= uint8_t(~ENTRY_KEEP);
        unload_resource(RES_SOUND, n);
    }
}

void play_from_console() {
    console_prompt();
    while (state.run_state < 2) poll_step();
}

int run_program() {
    state.clock_on = 0;
    state.run_state = 0;
    set_start_options();
    if (!launch.log_file.empty() && !open_console_log(launch.log_file)) return STATUS_FILE;
    connect_layers();
    register_console_commands();
    console_print("--- Starting console ---\n\n");

    // The game is looked for before the window opens, so a folder without
    // a game gives a message instead of a window that closes at once. On
    // the desktop without a folder, the window opens with the chooser.
    const bool may_choose = !launch.folder_given && !launch.headless;
    int detected = may_choose ? detect_game(nullptr) : find_game();
    if (detected != STATUS_OK && !may_choose) return detected;

    choose_palette();
    choose_charset();
    if (!launch.headless && launch.renderer.empty()) take_renderer_setting();
    if (!launch.headless) choose_window();
    if (const int platform = init_platform(); platform != STATUS_OK) return platform;
    state.text_fg = WHITE;
    state.text_bg = BLACK;
    if (init_graphics() != STATUS_OK) {
        note_failure("the display cannot be opened");
        close_platform();
        return STATUS_DISPLAY;
    }
    int status = STATUS_OK;
    try {
        status = run_on_display(detected);
    } catch (const run_end& end) {
        status = end.status;
    }
    return shut_down(status);
}

}  // namespace korvel
