#include "core/settings.h"

#include <filesystem>
#include <map>

#include "core/atomic_file.h"
#include "core/environment.h"
#include "core/file_read.h"
#include "core/file_system.h"
#include "core/log.h"
#include "core/status.h"

namespace korvel {

namespace {

namespace fs = std::filesystem;

// What the file holds, written at its top for the player who opens it.
constexpr const char* DESCRIPTION =
    "# Korvel's settings, one key=value a line.\n"
    "# LastFolder=FOLDER  the folder chosen last in the folder chooser\n"
    "# Sound=korvel       Korvel's own synthesis of the games' sounds (the default)\n"
    "# Sound=pcjr         the PCjr's three-voice sound chip, emulated\n"
    "# Library=FOLDER     the game library the folder chooser lists by title\n"
    "# Palette=korvel     Korvel's own colours (the default)\n"
    "# Palette=ega        IBM's sixteen EGA colours\n"
    "# Charset=437        the font's upper half in the PC's own character set (the default)\n"
    "# Charset=866        the font's upper half in code page 866, Cyrillic, for Russian translations\n"
    "# WindowSize=640x480 the window's size when Korvel last closed it (--scale chooses one instead)\n"
    "# WindowPosition=X,Y the window's place then, used while it is on a screen\n"
    "# Fullscreen=off     whether it was in full screen (on; --fullscreen chooses full screen)\n"
"# ClickWalk=around   a click walks ego around what is in the way (the default; straight: as the games knew it)\n"
    "# Volume=100         the sound device's volume in percent, 0 to 100 (a WAV capture stays at full scale)\n"
    "# Autosave=on        save the game to autosave.sav on entering a room, once a minute at most (or off)\n"
    "# Renderer=auto      the window drawn by the graphics card when there is one (or software, accelerated)\n"
    "# Scale=2            the window's size, 1 to 8 times 320x240\n"
    "# Fullscreen=off     whether the window starts in full screen (or on)\n"
    "# Ctrl+O in the game opens Korvel's settings screen, which writes these as they change.\n";

// Far more than the few lines Korvel writes; a larger file is not its own.
constexpr uint64_t SETTINGS_MAX = 1u << 20;

// Lines without "=" are skipped, so a damaged file loses only those lines;
// so are comments. A missing file holds nothing; so does one that cannot be
// read (a folder, a FIFO, a device, too large), with a console line.
std::map<std::string, std::string> read_all(const std::string& path) {
    std::map<std::string, std::string> values;
    std::vector<std::string> lines;
    std::string problem;
    if (read_lines(path, lines, problem, SETTINGS_MAX) != STATUS_OK) {
        if (problem != "missing") console_print("settings: %s: %s\n", path.c_str(), problem.c_str());
        return values;
    }
    for (const std::string& line : lines) {
        if (line.starts_with('#')) continue;
        const size_t equals = line.find('=');
        if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

}  // namespace

std::string settings_path() {
    const std::string folder = config_folder();
    return folder.empty() ? "" : folder + "/settings";
}

std::string read_setting(const std::string& key) {
    const std::string path = settings_path();
    if (path.empty()) return "";
    const auto values = read_all(path);
    const auto found = values.find(key);
    return found == values.end() ? "" : found->second;
}

bool write_setting(const std::string& key, const std::string& value) {
    const std::string path = settings_path();
    if (path.empty() || value.find_first_of("\r\n") != std::string::npos || key.find('=') != std::string::npos) {
        console_print("settings: %s cannot be stored in \"%s\"\n", key.c_str(), path.c_str());
        return false;
    }
    auto values = read_all(path);
    values[key] = value;
    std::error_code error;
    fs::create_directories(native_path(path).parent_path(), error);
    std::string text = DESCRIPTION;
    for (const auto& [k, v] : values) text += k + '=' + v + '\n';
    // Written whole and on disk before it replaces the old file, so a crash
    // or a full disk keeps the old settings; readable by the player alone,
    // since it names their folders.
    std::string failure;
    if (write_file_atomically(path, text, {0600, true}, failure)) return true;
    console_print("settings: %s\n", failure.c_str());
    return false;
}

}  // namespace korvel
