#include "driver/command_line.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "driver/options.h"

namespace korvel {

namespace {

bool parse_number(std::string_view text, int64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

struct option_row {
    const char* name;
    bool takes_value;
};

// Every option, in the order --help lists them.
constexpr option_row option_rows[] = {
    {"--headless", false}, {"--script", true},  {"--keys", true},     {"--ticks", true},
    {"--shot", true},      {"--state", true},   {"--log", true},      {"--seed", true},
    {"--realtime", false}, {"--scale", true},   {"--fullscreen", false},
    {"--no-sound", false}, {"--wav", true},
    {"--render-picture", true}, {"--out", true}, {"--hires", false}, {"--priority", false},
    {"--help", false},     {"--version", false},
};

const option_row* find_option(std::string_view name) {
    for (const auto& row : option_rows)
        if (name == row.name) return &row;
    return nullptr;
}

command_line_result fail(std::string message) {
    return {command_line_action::error, std::move(message)};
}

// Applies one option with its value; returns an error text or "".
std::string apply_option(std::string_view name, std::string_view value) {
    int64_t number = 0;
    if (name == "--headless") launch.headless = true;
    else if (name == "--realtime") launch.realtime = true;
    else if (name == "--fullscreen") launch.fullscreen = true;
    else if (name == "--no-sound") launch.no_sound = true;
    else if (name == "--wav") launch.wav_file = value;
    else if (name == "--out") launch.render_out = value;
    else if (name == "--hires") launch.render_hires = true;
    else if (name == "--priority") launch.render_priority = true;
    else if (name == "--render-picture") {
        if (value != "all" && (!parse_number(value, number) || number < 0 || number > 255))
            return "--render-picture needs a picture number from 0 to 255, or all";
        launch.render_picture = value;
    }
    else if (name == "--script") { launch.script_file = value; launch.have_script = true; }
    else if (name == "--keys") { launch.inline_keys = value; launch.have_script = true; }
    else if (name == "--shot") launch.shot_file = value;
    else if (name == "--state") launch.state_file = value;
    else if (name == "--log") launch.log_file = value;
    else if (name == "--ticks") {
        if (!parse_number(value, number) || number < 0) return "--ticks needs a number of ticks";
        launch.ticks = number;
    } else if (name == "--seed") {
        if (!parse_number(value, number) || number < 0 || number > 0xFFFFFFFF)
            return "--seed needs a number from 0 to 4294967295";
        launch.seed = uint32_t(number);
        launch.have_seed = true;
    } else if (name == "--scale") {
        if (!parse_number(value, number) || number < 1 || number > 8)
            return "--scale needs a whole number from 1 to 8";
        launch.scale = int(number);
    }
    return "";
}

}  // namespace

std::string usage_text() {
    return "Usage: korvel [--headless] [OPTIONS] [GAME_FOLDER]\n"
           "Runs the Sierra AGI game installed in GAME_FOLDER (default: the current folder).\n"
           "\n"
           "  --headless         run without a window or sound, on a virtual clock\n"
           "  --script FILE      input script for a headless run ('-' reads standard input)\n"
           "  --keys \"CMDS\"      the same commands inline, separated by ';'\n"
           "  --ticks N          stop after N ticks\n"
           "  --shot FILE.png    write the screen when the run ends\n"
           "  --state FILE.json  write the game state when the run ends\n"
           "  --log FILE         write every console line to FILE as well\n"
           "  --seed N           seed the random generator with N instead of the time\n"
           "  --realtime         keep the 55 ms tick in headless mode too\n"
           "  --scale N          window scale (default 2: 640x480)\n"
           "  --fullscreen       start in full screen (Alt+Enter switches)\n"
           "  --no-sound         play no sound\n"
           "  --wav FILE.wav     write what a headless run would have played\n"
           "\n"
           "  --render-picture N --out FILE.png [--hires] [--priority] GAME_FOLDER\n"
           "                     write picture N of the game as PNG and end; with all,\n"
           "                     --out names a folder that gets every picture\n"
           "\n"
           "  --help             show this text\n"
           "  --version          show the version\n";
}

command_line_result parse_command_line(int argc, const char* const* argv) {
    launch = launch_settings{};
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.size() < 2 || arg.substr(0, 2) != "--") {
            if (launch.folder_given) return fail("more than one game folder given: " + std::string(arg));
            launch.game_folder = arg;
            launch.folder_given = true;
            continue;
        }
        const option_row* row = find_option(arg);
        if (!row) return fail("unknown option " + std::string(arg));
        if (arg == "--help") return {command_line_action::help, ""};
        if (arg == "--version") return {command_line_action::version, ""};
        std::string_view value;
        if (row->takes_value) {
            if (i + 1 >= argc) return fail(std::string(arg) + " needs a value");
            value = argv[++i];
        }
        const std::string error = apply_option(arg, value);
        if (!error.empty()) return fail(error);
    }
    if (!launch.render_picture.empty() && launch.render_out.empty())
        return fail("--render-picture needs --out");
    return {};
}

}  // namespace korvel
