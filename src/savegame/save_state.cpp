#include "savegame/save_state.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/game_state.h"
#include "core/reserved.h"
#include "core/status.h"
#include "graphics/screen.h"
#include "graphics/text.h"
#include "graphics/view.h"
#include "input/keyboard.h"
#include "objects/click_walk.h"
#include "objects/sprites.h"
#include "resources/objects_file.h"
#include "resources/parser.h"
#include "resources/resource_access.h"
#include "resources/resource_loader.h"
#include "savegame/replay_list.h"
#include "savegame/save_paths.h"
#include "sound/sound.h"
#include "ui/message_window.h"

namespace korvel {

namespace {

// The resource kinds in the order the file lists their entry flags.
constexpr int FILE_KINDS[] = {RES_LOGIC, RES_PICTURE, RES_VIEW, RES_SOUND};
// Where every logic's code begins, behind its length.
constexpr int32_t CODE_START = 2;

struct resource_ref {
    int type;
    int number;
    int32_t scan_start = CODE_START;  // a logic's record before it was loaded
    int32_t ip = CODE_START;
};

uint8_t saved_flags(const saved_game& g, int type, int n) {
    switch (type) {
    case RES_LOGIC: return g.logics[size_t(n)].entry_flags;
    case RES_PICTURE: return g.picture_flags[size_t(n)];
    case RES_VIEW: return g.view_flags[size_t(n)];
    default: return g.sound_flags[size_t(n)];
    }
}

bool in_directory(int type, int n) { return directory_entry(type, n)->vol_offset != NO_RESOURCE_OFFSET; }
bool loaded_now(int type, int n) { return directory_entry(type, n)->entry_flags & ENTRY_LOADED; }

// set_view gives an object the loop count of its view, never 0; an object
// that was never given a view has none.
bool shows_view(const anim_object& o) { return o.num_loops > 0; }

anim_object without_pointers(anim_object o) {
    o.view_data = nullptr;
    o.loop_data = nullptr;
    o.cel_data = o.prev_cel_data = nullptr;
    o.sprite = nullptr;
    return o;
}

// What the record needs loaded: what it lists as loaded, the views of its
// objects and what its replay records draw.
std::vector<resource_ref> needed_resources(const saved_game& g) {
    std::vector<resource_ref> needed;
    for (const int type : FILE_KINDS)
        for (int n = 0; n < 256; ++n)
            if (saved_flags(g, type, n) & ENTRY_LOADED) needed.push_back({type, n});
    for (const anim_object& o : g.objects)
        if (shows_view(o)) needed.push_back({RES_VIEW, o.view_number});
    for (const replay_record& r : g.replay)
        needed.push_back({r.kind == REPLAY_PICTURE ? RES_PICTURE : RES_VIEW, r.values[0]});
    return needed;
}

bool fits_game(const saved_game& g, const std::vector<resource_ref>& needed, std::string& problem) {
    if (g.game_id != running_game_id()) {
        problem = "is a saved game of the game \"" + g.game_id + "\", not of \"" + running_game_id() + "\"";
    } else if (g.game_flags != state.game_flags) {
        problem = "was saved with other game settings (game_flags " + std::to_string(g.game_flags) + ")";
    } else if (g.item_rooms.size() != inventory_items().size()) {
        problem = "holds " + std::to_string(g.item_rooms.size()) + " items; the game has " +
                  std::to_string(inventory_items().size());
    }
    for (size_t i = 0; i < g.objects.size() && problem.empty(); ++i)
        if (!shows_view(g.objects[i]) && (g.objects[i].flags & OBJ_DRAWN))
            problem = "object " + std::to_string(i) + " is drawn without a view";
    for (const resource_ref& r : needed) {
        if (!problem.empty()) break;
        if (!in_directory(r.type, r.number))
            problem = "names " + resource_label(r.type, r.number) + ", which the game's directory lacks";
    }
    return problem.empty();
}

// Loads each needed resource that is not loaded yet, noting it in loaded.
bool load_needed(const std::vector<resource_ref>& needed, std::vector<resource_ref>& loaded, std::string& problem) {
    for (resource_ref r : needed) {
        if (loaded_now(r.type, r.number)) continue;
        if (r.type == RES_LOGIC) {
            r.scan_start = state.logics[size_t(r.number)].scan_start;
            r.ip = state.logics[size_t(r.number)].ip;
        }
        const int status = load_resource(r.type, r.number);
        if (loaded_now(r.type, r.number)) loaded.push_back(r);
        if (status != STATUS_OK || !loaded_now(r.type, r.number)) {
            problem = "names " + resource_label(r.type, r.number) + ", which cannot be loaded";
            return false;
        }
    }
    return true;
}

void unload_again(const std::vector<resource_ref>& loaded) {
    for (auto r = loaded.rbegin(); r != loaded.rend(); ++r) {
        unload_resource(r->type, r->number);
        if (r->type != RES_LOGIC) continue;
        state.logics[size_t(r->number)].scan_start = r->scan_start;
        state.logics[size_t(r->number)].ip = r->ip;
    }
}

bool has_cel(const agi_view* view, int loop, int cel) {
    return view != nullptr && loop >= 0 && loop < view->loop_count && cel >= 0 &&
           cel < view->loops[size_t(loop)].cel_count;
}

// An object holds the counts and the cel size that its view gives the loop
// and cel it names, as set_view, set_loop and set_cel left them.
bool fits_view(const anim_object& o) {
    const agi_view* view = loaded_view(o.view_number);
    if (view == nullptr || o.num_loops != view->loop_count || o.loop_number >= view->loop_count) return false;
    const view_loop& loop = view->loops[o.loop_number];
    if (o.num_cels != loop.cel_count) return false;
    if (loop.cel_count == 0) return o.cel_number == 0 && o.width == 0 && o.height == 0;
    if (o.cel_number >= loop.cel_count) return false;
    const view_cel& cel = loop.cels[o.cel_number];
    return o.width == cel.cel_width && o.height == cel.cel_height;
}

// The checks that need the data: where each loaded logic starts, and the
// loops and cels of the objects and of the added views.
bool fits_data(const saved_game& g, std::string& problem) {
    for (int n = 0; n < 256 && problem.empty(); ++n) {
        const saved_logic& logic = g.logics[size_t(n)];
        const int32_t end = std::max(state.logics[size_t(n)].code_end, CODE_START);
        if ((logic.entry_flags & ENTRY_LOADED) && (logic.scan_start < CODE_START || logic.scan_start > end))
            problem = "starts logic " + std::to_string(n) + " at " + std::to_string(logic.scan_start) +
                      ", outside its code";
    }
    for (size_t i = 0; i < g.objects.size() && problem.empty(); ++i) {
        const anim_object& o = g.objects[i];
        if (shows_view(o) && !fits_view(o))
            problem = "gives object " + std::to_string(i) + " loop " + std::to_string(o.loop_number) + ", cel " +
                      std::to_string(o.cel_number) + " of view " + std::to_string(o.view_number) +
                      ", which do not match the view";
    }
    for (const replay_record& r : g.replay) {
        if (!problem.empty()) break;
        if (r.kind == REPLAY_ADD_TO_PIC && !has_cel(loaded_view(r.values[0]), r.values[1], r.values[2]))
            problem = "adds loop " + std::to_string(r.values[1]) + ", cel " + std::to_string(r.values[2]) +
                      " of view " + std::to_string(r.values[0]) + ", which the view lacks";
    }
    return problem.empty();
}

// The numbers the game state and the file share, copied either way (the
// file keeps 16 bits of each; every value a game can hold fits).
template <typename To, typename From>
void copy_numbers(To& to, const From& from) {
    to.run_state = from.run_state;
    to.flags = from.flags;
    to.vars = from.vars;
    to.horizon = from.horizon;
    to.status_row = from.status_row;
    to.input_row = from.input_row;
    to.play_area_row = from.play_area_row;
    to.input_mode = from.input_mode;
    to.current_logic = from.current_logic;
    to.player_control = from.player_control;
    to.quit_request = from.quit_request;
    to.status_line_on = from.status_line_on;
    to.clock_on = from.clock_on;
    to.new_room_pending = from.new_room_pending;
    to.picture_shown = from.picture_shown;
    to.input_line_drawn = from.input_line_drawn;
    to.game_flags = from.game_flags;
    to.priority_base_set = from.priority_base_set;
    to.priority_table = from.priority_table;
    to.graphics_mode = from.graphics_mode;
    to.cursor_char = from.cursor_char;
    to.text_fg = from.text_fg;
    to.text_bg = from.text_bg;
}

void restore_values(const saved_game& g) {
    copy_numbers(state, g);
    // Nothing typed before the restore belongs to the restored game.
    state.input_len = 0;
    std::memset(state.input_text, 0, sizeof state.input_text);
    std::memset(state.last_input, 0, sizeof state.last_input);
    state.pending_key = 0;
    state.message_timer = 0;
    state.block_on = 0;
    state.object_count = int32_t(g.item_rooms.size());
    for (size_t i = 0; i < g.item_rooms.size(); ++i) set_item_room(int(i), g.item_rooms[i]);
    reset_controllers();
    for (size_t s = 0; s < g.strings.size(); ++s) {
        state.strings[s].fill(0);
        std::memcpy(state.strings[s].data(), g.strings[s].data(), g.strings[s].size());
    }
}

// What the record lists as loaded is loaded; anything else is unloaded,
// unless it carries the keep mark (logic 0 always stays).
void restore_resources(const saved_game& g) {
    for (const int type : FILE_KINDS) {
        for (int n = 0; n < 256; ++n) {
            if (saved_flags(g, type, n) & ENTRY_LOADED) load_resource(type, n);
            else if (!(directory_entry(type, n)->entry_flags & ENTRY_KEEP)) unload_resource(type, n);
            if (type != RES_LOGIC) continue;
            state.logics[size_t(n)].scan_start = g.logics[size_t(n)].scan_start;
            state.logics[size_t(n)].ip = g.logics[size_t(n)].ip;
        }
    }
}

// set_view takes the loop and cel the object names. Its position
// corrections are for scripts that move an object out of place; the file
// holds the place and the flags the object had, so they are put back.
void restore_objects(const saved_game& g) {
    for (size_t i = 0; i < g.objects.size(); ++i) {
        const anim_object& saved = g.objects[i];
        anim_object& o = state.anim_objects[i];
        o = saved;
        if (!shows_view(o)) continue;
        load_resource(RES_VIEW, o.view_number);
        set_view(o, o.view_number);
        o.x = saved.x;
        o.y = saved.y;
        o.flags = saved.flags;
        o.prev_cel_data = o.cel_data;
    }
}

void repaint(const std::vector<replay_record>& records) {
    clear_screen(0);
    draw_status_line();
    free_replay_list();
    for (const replay_record& r : records) replay_one(r);
    set_flag(FLAG_RESTORED, 1);
    state.input_line_drawn = 0;
    clear_parsed_words();
    erase_all_sprites();
    draw_all_sprites();
    show_all_sprites();
    show_game_area();
    flush_screen();
}

}  // namespace

saved_game capture_saved_game() {
    saved_game g;
    copy_numbers(g, state);
    g.game_id = running_game_id();
    for (const inv_item& item : inventory_items()) g.item_rooms.push_back(int16_t(item.item_room));
    for (size_t s = 0; s < g.strings.size(); ++s)
        g.strings[s] = std::string(state.strings[s].data(), strnlen(state.strings[s].data(), STRING_LENGTH));
    for (size_t n = 0; n < 256; ++n) {
        g.logics[n] = {state.dir_logic[n].entry_flags, int16_t(state.logics[n].scan_start),
                       int16_t(state.logics[n].ip)};
        g.picture_flags[n] = state.dir_pic[n].entry_flags;
        g.view_flags[n] = state.dir_view[n].entry_flags;
        g.sound_flags[n] = state.dir_sound[n].entry_flags;
    }
    for (size_t i = 0; i < g.objects.size(); ++i) g.objects[i] = without_pointers(state.anim_objects[i]);
    g.replay = replay_list();
    return g;
}

bool prepare_restore(const saved_game& game, std::string& problem) {
    const std::vector<resource_ref> needed = needed_resources(game);
    if (!fits_game(game, needed, problem)) return false;
    std::vector<resource_ref> loaded;
    if (load_needed(needed, loaded, problem) && fits_data(game, problem)) return true;
    unload_again(loaded);
    return false;
}

bool check_restore(const saved_game& game, std::string& problem) {
    const std::vector<resource_ref> needed = needed_resources(game);
    if (!fits_game(game, needed, problem)) return false;
    std::vector<resource_ref> loaded;
    const bool fits = load_needed(needed, loaded, problem) && fits_data(game, problem);
    unload_again(loaded);
    return fits;
}

void apply_saved_game(const saved_game& game) {
    stop_sound();
    // The window and the sprites come off the room they were drawn on.
    if (state.window_on || state.dialogue_open) close_message();
    erase_all_sprites();
    restore_values(game);
    restore_resources(game);
    restore_objects(game);
    forget_click_walk();  // ego stands elsewhere now
    repaint(game.replay);
}

}  // namespace korvel
