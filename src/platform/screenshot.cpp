#include "platform/screenshot.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/environment.h"
#include "core/file_read.h"
#include "core/file_system.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/screen_size.h"
#include "graphics/png_writer.h"
#include "graphics/screen.h"
#include "resources/game_archive.h"
#include "savegame/save_paths.h"

namespace korvel {

namespace {

namespace fs = std::filesystem;

// Names tried after the first before giving up.
constexpr int NAME_TRIES = 1000;
// The longest game part of a name.
constexpr size_t NAME_PART_MAX = 32;
// The desktop's file of a dozen lines, bounded as Korvel's own settings.
constexpr uint64_t USER_DIRS_MAX = 1u << 20;

// The value of XDG_PICTURES_DIR in user-dirs.dirs: a line
// XDG_PICTURES_DIR="$HOME/Pictures", quoted, with $HOME at the start the
// only expansion; "" when the file has no such line.
std::string user_dirs_pictures(const std::string& home) {
    std::string config = absolute_env("XDG_CONFIG_HOME");
    if (config.empty()) config = home.empty() ? "" : home + "/.config";
    if (config.empty()) return "";
    std::vector<std::string> lines;
    std::string problem;
    read_lines(config + "/user-dirs.dirs", lines, problem, USER_DIRS_MAX);
    const std::string key = "XDG_PICTURES_DIR=\"";
    for (const std::string& line : lines) {
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0) value = home.empty() ? "" : home + value.substr(5);
        return value;
    }
    return "";
}

// The name with -N before ".png" for the Nth try after the first.
std::string numbered(const std::string& name, int n) {
    if (n == 0) return name;
    return name.substr(0, name.size() - 4) + "-" + std::to_string(n) + ".png";
}

// Claims a free name in the folder by creating it exclusively, so a file
// already there (or one another program makes meanwhile) is never written
// over. "" when no name could be claimed; reason says why.
std::string claim_name(const std::string& folder, const std::string& name, std::string& reason) {
    for (int n = 0; n <= NAME_TRIES; ++n) {
        const std::string path = folder + "/" + numbered(name, n);
        // "x": created here, or not at all when the name is taken.
        if (const int claimed = create_exclusive(path, 0644); claimed >= 0) {
            close_file(claimed);
            return path;
        }
        if (errno != EEXIST) {
            reason = path + ": " + std::strerror(errno);
            return "";
        }
    }
    reason = "every name from " + name + " to " + numbered(name, NAME_TRIES) + " is taken";
    return "";
}

std::vector<uint8_t> scaled_screen(int scale) {
    const std::vector<uint8_t> screen = shown_screen();
    const size_t width = size_t(FRAME_WIDTH) * size_t(scale);
    std::vector<uint8_t> image(width * size_t(FRAME_HEIGHT) * size_t(scale));
    for (size_t y = 0; y < image.size() / width; ++y)
        for (size_t x = 0; x < width; ++x)
            image[y * width + x] = screen[(y / size_t(scale)) * FRAME_WIDTH + x / size_t(scale)];
    return image;
}

}  // namespace

std::string pictures_folder() {
    const std::string home = absolute_env("HOME");
    std::string folder = user_dirs_pictures(home);
    if (folder.empty() || folder[0] != '/') folder = absolute_env("XDG_PICTURES_DIR");
    if (folder.empty()) folder = home.empty() ? "" : home + "/Pictures";
    return folder;
}

std::string screenshot_name(const std::string& game_id, const std::string& game_dir, std::time_t when) {
    char stamp[32] = "00000000-000000";
    if (const std::tm* local = std::localtime(&when)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", local);
    std::string game = game_id;
    if (game.empty()) {
        game = fs::path(game_dir).lexically_normal().filename().string();
        if (game.empty()) game = fs::path(game_dir).lexically_normal().parent_path().filename().string();
        if (has_zip_suffix(game)) game.resize(game.size() - 4);
    }
    std::string part;
    for (const char c : game.substr(0, NAME_PART_MAX)) part += std::isalnum(uint8_t(c)) || c == '-' || c == '_' ? c : '_';
    return "korvel-" + (part.empty() ? "" : part + "-") + stamp + ".png";
}

std::string take_screenshot(int scale, std::time_t when) {
    scale = std::max(scale, 1);
    const std::string folder = pictures_folder();
    if (folder.empty()) {
        console_print("Screenshot not saved: no pictures folder (HOME is not set)\n");
        return "";
    }
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder)) {
        console_print("Screenshot not saved: %s cannot be created: %s\n", folder.c_str(),
                      (error ? error : std::make_error_code(std::errc::not_a_directory)).message().c_str());
        return "";
    }
    std::string reason;
    const std::string path = claim_name(folder, screenshot_name(running_game_id(), state.game_dir, when), reason);
    if (path.empty()) {
        console_print("Screenshot not saved: %s\n", reason.c_str());
        return "";
    }
    // The claimed name is replaced whole by the finished file.
    if (!write_png(path, FRAME_WIDTH * scale, FRAME_HEIGHT * scale, scaled_screen(scale))) {
        fs::remove(path, error);
        console_print("Screenshot not saved\n");
        return "";
    }
    console_print("Screenshot saved: %s\n", path.c_str());
    return path;
}

}  // namespace korvel
