/*
 * Turns argv into the global launch settings and tells the caller whether to run, to show help or
 * the version, or to report an error. parse_command_line resets launch and passes arguments to
 * take_argument, which takes the game folder or finds the option in option_rows and calls that
 * row's apply function. The same table supplies the option list of the help text. Whether an
 * option's partner was given is tested by check_partners after the last argument, so an option may
 * come before the one it needs. An error leaves launch partly filled, so its values count only
 * when the action is run.
 */
#include "driver/command_line.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

#include "core/options.h"
#include "platform/renderer_choice.h"
#include "resources/demo_game.h"
#include "sound/sound.h"

namespace korvel {

namespace {

// The whole text must be the number: "12x" stops at the x and fails, though out then already holds
// 12. Empty text, a leading blank or plus sign, and a number too large for 64 bits fail too.
bool parse_number(std::string_view text, int64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// A whole number from low to high into out; the error text when the text
// is not one, else "".
std::string parse_in_range(std::string_view text, int low, int high, int& out, std::string error) {
    // The range is tested in 64 bits, before the cast: 4294967297 would otherwise shrink to 1 as
    // an int and pass as a valid value. A refused text leaves out as it was.
    int64_t n = 0;
    if (!parse_number(text, n) || n < low || n > high) return error;
    out = int(n);
    return "";
}

// A volume in percent, 0..100, into out; an error text or "".
std::string parse_percent(const char* option, std::string_view text, int& out) {
    return parse_in_range(text, 0, 100, out, std::string(option) + " needs a number from 0 to 100");
}

// Each option's effect on launch; returns an error text or "".
using apply_option = std::string (*)(std::string_view value);

// A row with a value must have wants as well, since take_value builds its error text from it. The
// field ends is read only when apply is null. A row without a name is never matched, so its other
// fields stay unused.
struct option_row {
    const char* name;     // null: a blank line in --help
    const char* value;    // what --help calls the value, or null for a switch
    const char* wants;    // what an error says the value must be
    const char* needs;    // the option it only works with, or null
    const char* help;
    apply_option apply;   // null for an option that ends the parse
    command_line_action ends = command_line_action::run;  // what such an option asks for
};

// These texts serve twice: they are printed in the "works only with" error, and given() compares
// them to find which setting to test.
constexpr const char* HEADLESS = "--headless";
constexpr const char* RENDER = "--render-picture";
constexpr const char* RENDER_ANY = "--render-picture or --render-view";

// Every option, in the order --help lists them. The headless ones drive the
// headless harness, which the window has no use for.
const option_row option_rows[] = {
    {"--headless", nullptr, nullptr, nullptr, "run without a window or sound, on a virtual clock",
     [](std::string_view) { launch.headless = true; return std::string(); }},
    {"--script", "FILE", "a file name", HEADLESS, "input script for a headless run ('-' reads standard input)",
     [](std::string_view v) { launch.script_file = v; launch.have_script = true; return std::string(); }},
    {"--keys", "\"CMDS\"", "script commands", HEADLESS, "the same commands inline, separated by ';'",
     [](std::string_view v) { launch.inline_keys = v; launch.have_script = true; return std::string(); }},
    {"--ticks", "N", "a number of ticks", HEADLESS, "stop after N ticks",
     [](std::string_view v) {
         int64_t n = 0;
         if (!parse_number(v, n) || n < 0) return std::string("--ticks needs a number of ticks");
         launch.ticks = n;
         return std::string();
     }},
    {"--shot", "FILE.png", "a file name", HEADLESS, "write the screen when the run ends",
     [](std::string_view v) { launch.shot_file = v; return std::string(); }},
    {"--state", "FILE.json", "a file name", HEADLESS, "write the game state when the run ends",
     [](std::string_view v) { launch.state_file = v; return std::string(); }},
    {"--log", "FILE", "a file name", nullptr, "write every console line to FILE as well",
     [](std::string_view v) { launch.log_file = v; return std::string(); }},
    {"--seed", "N", "a number", nullptr, "seed the random generator with N instead of the time",
     [](std::string_view v) {
         int64_t n = 0;
         // Comparing in 64 bits refuses 4294967296, which the cast below would turn into 0.
         if (!parse_number(v, n) || n < 0 || n > 0xFFFFFFFF)
             return std::string("--seed needs a number from 0 to 4294967295");
         launch.seed = uint32_t(n);
         // Zero is a valid seed, so a separate flag has to say that one was given.
         launch.have_seed = true;
         return std::string();
     }},
    {"--palette", "NAME", "korvel or ega", nullptr, "the colours: korvel (default) or ega",
     [](std::string_view v) {
         // A wrong name here ends the parse with an error, while choose_palette answers a wrong
         // name in the settings with a console line and goes on with korvel.
         if (v != "korvel" && v != "ega") return std::string("--palette needs korvel or ega, not ") + std::string(v);
         launch.palette = v;
         return std::string();
     }},
    {"--charset", "CODE_PAGE", "437 or 866", nullptr,
     "the font's upper half: code page 437 (default) or 866 (Cyrillic)",
     [](std::string_view v) {
         if (v != "437" && v != "866") return std::string("--charset needs 437 or 866, not ") + std::string(v);
         launch.charset = v;
         return std::string();
     }},
    {"--realtime", nullptr, nullptr, HEADLESS, "keep the 55 ms tick in headless mode too",
     [](std::string_view) { launch.realtime = true; return std::string(); }},
    {"--scale", "N", "a number", nullptr, "window scale (default 2: 640x480)",
     [](std::string_view v) {
         std::string error = parse_in_range(v, 1, 8, launch.scale, "--scale needs a whole number from 1 to 8");
         // choose_window lets the Scale of the settings replace launch.scale only while this is
         // false.
         launch.scale_given = error.empty();
         return error;
     }},
    {"--renderer", "NAME", "auto, software or accelerated", nullptr,
     "how the window is drawn (default auto: the graphics card when there is one)",
     [](std::string_view v) {
         if (!renderer_from_name(v)) return std::string("--renderer needs auto, software or accelerated");
         launch.renderer = v;
         return std::string();
     }},
    {"--fullscreen", nullptr, nullptr, nullptr, "start in full screen (Alt+Enter switches)",
     [](std::string_view) { launch.fullscreen = true; return std::string(); }},
    {"--no-sound", nullptr, nullptr, nullptr, "play no sound",
     [](std::string_view) { launch.no_sound = true; return std::string(); }},
    {"--sound", "MODE", "korvel or pcjr", nullptr,
     "the sound: korvel (the default) or pcjr (the PCjr's sound chip)",
     [](std::string_view v) {
         // An unknown name gives a negative mode, which chosen_sound_mode would take as "no option
         // given"; the error returned next ends the parse before that can happen.
         launch.sound_mode = sound_mode_named(v);
         if (launch.sound_mode < 0) return "--sound needs korvel or pcjr, not " + std::string(v);
         return std::string();
     }},
    {"--volume", "N", "a number from 0 to 100", nullptr,
     "the sound device's volume in percent (default: Volume= of the settings, 100)",
     [](std::string_view v) { return parse_percent("--volume", v, launch.volume); }},
    {"--click-walk", "STYLE", "straight or around", nullptr,
     "a click walks ego around obstacles (around, the default) or straight at it",
     [](std::string_view v) {
         if (v != "straight" && v != "around") return "--click-walk needs straight or around, not " + std::string(v);
         launch.click_walk = v;
         return std::string();
     }},
    {"--autosave", "on|off", "on or off", nullptr,
     "save to autosave.sav on entering a new room (default on; off in headless runs)",
     [](std::string_view v) {
         if (v != "on" && v != "off") return "--autosave needs on or off, not " + std::string(v);
         // A number and not a bool, because chosen_autosave reads a negative value as "not given"
         // and then turns to the settings.
         launch.autosave = v == "on" ? 1 : 0;
         return std::string();
     }},
    {"--wav", "FILE.wav", "a file name", HEADLESS, "write what a headless run would have played",
     [](std::string_view v) { launch.wav_file = v; return std::string(); }},
    {"--wav-volume", "N", "a number from 0 to 100", HEADLESS,
     "the WAV's volume in percent (default 100: full scale, whatever --volume says)",
     [](std::string_view v) { return parse_percent("--wav-volume", v, launch.wav_volume); }},
    {"--demo", nullptr, nullptr, nullptr, "play Lantern Hill, the demo game that comes with Korvel",
     [](std::string_view) {
         // The demo takes the place of the folder argument. A folder given earlier is refused
         // here, and one given later is refused by take_folder, because folder_given is set below.
         if (launch.folder_given) return std::string("--demo plays the demo game: no game folder goes with it");
         launch.game_folder = demo_folder();
         if (launch.game_folder.empty())
             return std::string("the demo game is not installed (no demo folder beside korvel or in share/korvel)");
         launch.folder_given = true;
         return std::string();
     }},
    {},
    {"--render-picture", "N", "a picture number", nullptr,
     "write picture N (0 to 255, or all) as PNG and end",
     [](std::string_view v) {
         int64_t n = 0;
         // The number is only checked; the text itself is stored, since it may also be "all". Text
         // that is not empty is what tells given() and the caller that a picture was asked for.
         if (v != "all" && (!parse_number(v, n) || n < 0 || n > 255))
             return std::string("--render-picture needs a picture number from 0 to 255, or all");
         launch.render_picture = v;
         return std::string();
     }},
    {"--render-view", "N", "a view number", nullptr, "write each cel of view N (0 to 255) as PNG and end",
     [](std::string_view v) {
         // View 0 is a real view, so "not given" is a negative number, and the tests elsewhere ask
         // for 0 or more.
         return parse_in_range(v, 0, 255, launch.render_view, "--render-view needs a view number from 0 to 255");
     }},
    {"--out", "FILE.png", "a file name", RENDER_ANY,
     "the picture's file, or the folder of all pictures or of a view's cels",
     [](std::string_view v) { launch.render_out = v; return std::string(); }},
    {"--hires", nullptr, nullptr, RENDER, "the double-width picture",
     [](std::string_view) { launch.render_hires = true; return std::string(); }},
    {"--priority", nullptr, nullptr, RENDER, "the priority bands",
     [](std::string_view) { launch.render_priority = true; return std::string(); }},
    {},
    {"--help", nullptr, nullptr, nullptr, "show this text (-h too)", nullptr, command_line_action::help},
    {"--version", nullptr, nullptr, nullptr, "show the version", nullptr, command_line_action::version},
};

constexpr size_t HELP_COLUMN = 21;

// The name must match in full: "--tick" and "--ticks=5" are unknown options. Nameless rows are
// skipped before the comparison, which must not see a null name. The pointer returned refers to
// the static table, so parse_command_line can keep it in its list.
const option_row* find_option(std::string_view name) {
    for (const auto& row : option_rows)
        if (row.name && name == row.name) return &row;
    return nullptr;
}

command_line_result fail(std::string message) {
    return {command_line_action::error, std::move(message)};
}

// Whether an option that others need was given.
bool given(std::string_view name) {
    // The answer comes from launch, not from the list of used options. A name that is none of the
    // three constants gives false, so a new value for needs requires a branch here, or its option
    // would be refused every time.
    if (name == HEADLESS) return launch.headless;
    if (name == RENDER_ANY) return !launch.render_picture.empty() || launch.render_view >= 0;
    return name == RENDER && !launch.render_picture.empty();
}

// The one game folder.
std::optional<command_line_result> take_folder(std::string_view arg) {
    if (launch.folder_given) return fail("more than one game folder given: " + std::string(arg));
    launch.game_folder = arg;
    launch.folder_given = true;
    return std::nullopt;
}

// The value of the option in row, from the argument after i, which i then
// names. Returns an error text or "".
std::string take_value(const option_row& row, int argc, const char* const* argv, int& i, std::string_view& value) {
    const std::string wanted = std::string(row.name) + " needs " + row.wants;
    if (i + 1 >= argc) return wanted;
    // This i is the loop counter of parse_command_line, passed down by reference. Moving it on
    // keeps the value from being read again as the game folder.
    value = argv[++i];
    if (value.empty()) return wanted;
    // "--log --ticks 5" forgot the log's name; taking "--ticks" as one
    // would leave 5 as the game folder.
    if (value.starts_with("--")) return wanted + ", not " + std::string(value);
    // A single dash gets through: "-" is the standard input for --script, and "-5" is left to the
    // option's own range check.
    return "";
}

// Argument i, and its value if it takes one: a result when the parse ends
// here, none when it goes on.
std::optional<command_line_result> take_argument(int argc, const char* const* argv, int& i,
                                                 std::vector<const option_row*>& used) {
    const std::string_view arg = argv[i];
    // Caught before the folder test, which would otherwise accept an empty name as the game
    // folder.
    if (arg.empty()) return fail("no game folder given (the folder argument is empty)");
    if (arg == "-h") return command_line_result{command_line_action::help, ""};
    if (!arg.starts_with("--")) return take_folder(arg);
    const option_row* row = find_option(arg);
    if (!row) return fail("unknown option " + std::string(arg));
    // Help and version end the parse at once: later arguments are not read and check_partners does
    // not run, so "--ticks 5 --help" shows the help without asking for --headless.
    if (!row->apply) return command_line_result{row->ends, ""};
    std::string_view value;
    std::string error = row->value ? take_value(*row, argc, argv, i, value) : "";
    // Runs only when no value was needed or one was found; a switch gets an empty value. A failed
    // apply never reaches the used list.
    if (error.empty()) error = row->apply(value);
    if (!error.empty()) return fail(error);
    used.push_back(row);
    return std::nullopt;
}

// The options that work only with another, given without it.
command_line_result check_partners(const std::vector<const option_row*>& used) {
    // The list is in the order of the command line, so the first option there without its partner
    // is the one reported.
    for (const option_row* row : used)
        if (row->needs && !given(row->needs))
            return fail(std::string(row->name) + " works only with " + row->needs);
    // The table can say that --out needs a render option, but not the reverse or that two options
    // exclude each other, so those rules stand here.
    if (!launch.render_picture.empty() && launch.render_view >= 0)
        return fail("--render-picture and --render-view cannot go together");
    if (!launch.render_picture.empty() && launch.render_out.empty())
        return fail("--render-picture needs --out");
    if (launch.render_view >= 0 && launch.render_out.empty()) return fail("--render-view needs --out");
    return {};
}

}  // namespace

std::string usage_text() {
    std::string text =
        "Usage: korvel [--headless] [OPTIONS] [GAME_FOLDER]\n"
        "       korvel --render-picture N --out FILE.png [--hires] [--priority] GAME_FOLDER\n"
        "       korvel --render-view N --out FOLDER GAME_FOLDER\n"
        "Runs the Sierra AGI game installed in GAME_FOLDER, or zipped in a .zip file named in\n"
        "its place (default: the current folder).\n"
        "\n";
    // The options come out in table order, so moving a row moves its help line.
    for (const auto& row : option_rows) {
        if (!row.name) {
            text += "\n";
            continue;
        }
        std::string left = std::string("  ") + row.name + (row.value ? std::string(" ") + row.value : "");
        // Pads to the help column but keeps at least one blank: "  --ticks N" has 11 characters
        // and grows to 21, while "  --charset CODE_PAGE" already has 21 and becomes 22.
        left.resize(std::max(left.size() + 1, HELP_COLUMN), ' ');
        text += left + row.help + "\n";
    }
    return text;
}

command_line_result parse_command_line(int argc, const char* const* argv, folder_words words) {
    // Starts from the defaults, so nothing from an earlier parse remains.
    launch = launch_settings{};
    std::vector<const option_row*> used;
    // With -1 no word can be joined yet: i starts at 1, so i - 1 is never negative.
    int folder_at = -1;  // the argument that was the folder's last word
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Only a word directly after the folder's last word is joined: "My", "Games" becomes "My
        // Games". Once an option has come between, the next plain word goes to take_argument and
        // fails as a second folder.
        if (words == folder_words::joined && folder_at == i - 1 && !arg.empty() && !arg.starts_with("--")) {
            launch.game_folder.append(1, ' ').append(arg);
            folder_at = i;
            continue;
        }
        // Read before take_argument, which may set folder_given; the difference shows below that
        // this very argument was the folder.
        const bool had_folder = launch.folder_given;
        if (std::optional<command_line_result> ended = take_argument(argc, argv, i, used)) return *ended;
        // An option that names the game itself (--demo) starts no words.
        if (!had_folder && launch.folder_given && !arg.starts_with("--")) folder_at = i;
    }
    return check_partners(used);
}

}  // namespace korvel
