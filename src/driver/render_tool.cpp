#include "driver/render_tool.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "console/console.h"
#include "core/failure.h"
#include "core/file_system.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/options.h"
#include "core/status.h"
#include "driver/program.h"
#include "graphics/picture.h"
#include "graphics/png_writer.h"
#include "graphics/screen.h"
#include "graphics/view.h"
#include "platform/platform.h"
#include "resources/resource_access.h"
#include "resources/resource_loader.h"

namespace korvel {

namespace {

constexpr uint32_t RENDER_SEED = 1;

std::string folder_name() { return launch.folder_given ? launch.game_folder : std::string("."); }

// Finds the game and reads its directories; the palette is set up as for a
// headless run, so the files carry the colours of a screenshot and no
// window opens.
int open_game() {
    const std::string folder = folder_name();
    int status = detect_game(&folder);
    if (status != STATUS_OK) note_failure(current_loader()->failure);
    if (status == STATUS_OK) status = current_loader()->init();
    if (status != STATUS_OK) {
        note_failure(folder + ": no AGI game can be read here");
        return status;
    }
    install_offscreen_display();
    choose_palette();
    init_graphics();
    return STATUS_OK;
}

// Renders picture n and writes it; returns the exit status.
int write_picture(int n, const std::string& path) {
    current_loader()->failure.clear();
    if (render_picture(n) != STATUS_OK) {
        // The loader says why when the picture could not be read.
        const std::string& why = current_loader()->failure;
        note_failure(why.empty() ? "picture " + std::to_string(n) + " of " + folder_name() + " cannot be drawn"
                                 : why);
        return STATUS_RESOURCE;
    }
    const std::vector<uint8_t> image = game_area_image(launch.render_hires, launch.render_priority);
    unload_resource(RES_PICTURE, n);
    return write_png(path, HIRES_WIDTH, GAME_HEIGHT, image) ? STATUS_OK : STATUS_FILE;
}

// Makes the folder the files go to, with its parents.
bool make_out_folder(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(native_path(folder), error);
    if (file_status(folder).kind == file_kind::folder) return true;
    note_failure(folder + ": the folder cannot be created" + (error ? " (" + error.message() + ")" : ""));
    return false;
}

// Every picture the game has, as DIR/picNNN.png. A picture that cannot be
// drawn is reported and the others are still written.
int write_all_pictures(const std::string& folder) {
    if (!make_out_folder(folder)) return STATUS_FILE;
    int result = STATUS_OK;
    for (int n = 0; n < 256; ++n) {
        if (state.dir_pic[size_t(n)].vol_offset == NO_RESOURCE_OFFSET) continue;
        char name[16];
        std::snprintf(name, sizeof name, "pic%03d.png", n);
        const int status = write_picture(n, path_text(native_path(folder) / name));
        if (status != STATUS_OK) result = status;
    }
    return result;
}

// A cel as the screen shows it: each game pixel two wide, its transparent
// pixels in the cel's transparent colour.
std::vector<uint8_t> cel_image(const view_cel& cel) {
    std::vector<uint8_t> image;
    image.reserve(cel.pixels.size() * 2);
    for (const uint8_t pixel : cel.pixels) image.insert(image.end(), 2, pixel);
    return image;
}

// Every cel of view n as DIR/view_N_loop_L_cel_C.png, the loops that show
// another's cels flipped as they show them.
int write_view_cels(int n, const std::string& folder) {
    const std::string what = "view " + std::to_string(n);
    if (state.dir_view[size_t(n)].vol_offset == NO_RESOURCE_OFFSET) {
        note_failure(what + " is not in the game in " + folder_name());
        return STATUS_RESOURCE;
    }
    current_loader()->failure.clear();
    const int loaded = load_resource(RES_VIEW, n);
    const agi_view* view = loaded_view(n);
    if (loaded != STATUS_OK || !view) {
        const std::string& why = current_loader()->failure;
        note_failure(why.empty() ? what + " of " + folder_name() + " cannot be read" : why);
        return STATUS_RESOURCE;
    }
    if (!make_out_folder(folder)) return STATUS_FILE;
    int result = STATUS_OK;
    for (int l = 0; l < view->loop_count; ++l) {
        const view_loop& loop = view->loops[size_t(l)];
        for (int c = 0; c < loop.cel_count; ++c) {
            const view_cel& cel = loop.cels[size_t(c)];
            const std::string name = what + " loop " + std::to_string(l) + " cel " + std::to_string(c);
            if (cel.pixels.empty()) {
                console_print("%s is empty: no file for it\n", name.c_str());
                continue;
            }
            char file[48];
            std::snprintf(file, sizeof file, "view_%d_loop_%d_cel_%d.png", n, l, c);
            if (!write_png(path_text(native_path(folder) / file), cel.cel_width * 2, cel.cel_height, cel_image(cel)))
                result = STATUS_FILE;
        }
    }
    unload_resource(RES_VIEW, n);
    return result;
}

}  // namespace

int render_picture(int n) {
    if (n < 0 || n > 255 || state.dir_pic[size_t(n)].vol_offset == NO_RESOURCE_OFFSET) {
        console_print("Error: picture %d is not in the game\n", n);
        return STATUS_RESOURCE;
    }
    if (load_resource(RES_PICTURE, n) != STATUS_OK) return STATUS_RESOURCE;
    seed_random_with(RENDER_SEED);
    return draw_picture(n, 1);
}

std::vector<uint8_t> game_area_image(bool hires, bool priority) {
    std::vector<uint8_t> image(size_t(HIRES_WIDTH) * GAME_HEIGHT);
    for (size_t i = 0; i < image.size(); ++i) {
        const uint8_t byte = hires ? state.hires_buffer[i] : state.pic_buffer[i / 2];
        image[i] = uint8_t(priority ? byte >> 4 : byte & 0x0F);
    }
    return image;
}

int run_render_tool() {
    // The loading lines go to the console log (and --log), not to the terminal.
    if (!launch.log_file.empty() && !open_console_log(launch.log_file)) return STATUS_FILE;
    connect_layers();
    start_console();
    if (const int status = open_game(); status != STATUS_OK) return status;
    int status = STATUS_OK;
    if (launch.render_view >= 0) status = write_view_cels(launch.render_view, launch.render_out);
    else if (launch.render_picture == "all") status = write_all_pictures(launch.render_out);
    else status = write_picture(std::stoi(launch.render_picture), launch.render_out);
    const bool closed = close_graphics() == STATUS_OK;
    const bool logged = close_console_log();
    return status == STATUS_OK && !(closed && logged) ? STATUS_FILE : status;
}

}  // namespace korvel
