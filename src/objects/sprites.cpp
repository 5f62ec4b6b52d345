#include "objects/sprites.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/context.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/options.h"
#include "core/reserved.h"
#include "graphics/screen.h"
#include "graphics/text.h"
#include "graphics/view.h"
#include "resources/resource_access.h"
#include "resources/resource_loader.h"

namespace korvel {

namespace {

// An object's ACTIVE_BITS decide its list: all of them put it on the
// updating list, all but OBJ_UPDATING on the static one.
constexpr uint16_t STATIC_BITS = OBJ_ANIMATED | OBJ_DRAWN;

// Priority nibbles below this are control lines, not depths.
constexpr int FIRST_DEPTH = 3;
// The depth under a control line with nothing but control lines below it.
constexpr int BOTTOM_DEPTH = 4;
constexpr int BAND_HEIGHT = 12;
constexpr int MAX_CONTROL_MARGIN = 3;
// add.to.pic's priority 0 stands for this one.
constexpr int DEFAULT_ADD_PRIORITY = 8;
// show.obj's preview stands in front of the whole picture.
constexpr int PREVIEW_PRIORITY = 15;
constexpr int PREVIEW_TOP = 120;

sprite_record& sprites() { return ctx().sprites; }

int priority_of(uint8_t byte) { return byte >> 4; }

uint8_t* pic_at(int x, int y) { return &state.pic_buffer[size_t(y) * GAME_WIDTH + size_t(x)]; }
uint8_t* hires_at(int x, int y) { return &state.hires_buffer[size_t(y) * HIRES_WIDTH + size_t(x)]; }

// The depth behind a control line: the first real priority below it in its column.
int depth_below(const uint8_t* buffer, int stride, int column, int row) {
    for (int r = row + 1; r < GAME_HEIGHT; ++r) {
        const int p = priority_of(buffer[size_t(r) * size_t(stride) + size_t(column)]);
        if (p >= FIRST_DEPTH) return p;
    }
    return BOTTOM_DEPTH;
}

// A cel pixel over a control line: drawn when the priority is at least the
// depth behind the line, and the line keeps its nibble.
[[gnu::noinline]] bool plot_over_control(uint8_t* buffer, int stride, int column, int row, int priority,
                                         uint8_t colour) {
    uint8_t& byte = buffer[size_t(row) * size_t(stride) + size_t(column)];
    if (priority < depth_below(buffer, stride, column, row)) return false;
    byte = uint8_t((byte & 0xF0) | colour);
    return true;
}

// One buffer row of a cel's plots: column is the buffer column of the byte.
// A byte whose priority is a depth (0x30 and up) takes the pixel when that
// depth is at most the cel's priority, that is when the byte is at most
// `highest`; control lines keep their nibble.
struct cel_row {
    uint8_t* buffer;
    int stride, row, priority;
    uint8_t priority_bits;
    int highest;

    bool plot(int column, uint8_t colour) const {
        uint8_t& byte = buffer[size_t(row) * size_t(stride) + size_t(column)];
        if (byte < FIRST_DEPTH << 4) return plot_over_control(buffer, stride, column, row, priority, colour);
        if (byte > highest) return false;
        byte = uint8_t(priority_bits | colour);
        return true;
    }
};

uint64_t eight_bytes(const uint8_t* bytes) {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Whether a buffer row segment of at least 16 bytes holds a control line
// (a priority nibble below 3): sixteen bytes at a time, the last block
// overlapping the one before it.
bool has_control_line(const uint8_t* bytes, int count) {
    using sixteen = uint8_t __attribute__((vector_size(16)));
    sixteen found{};
    const auto look = [&](int at) {
        sixteen block;
        std::memcpy(&block, bytes + at, sizeof block);
        found |= sixteen(block < uint8_t(FIRST_DEPTH << 4));
    };
    for (int at = 0; at + 16 <= count; at += 16) look(at);
    look(count - 16);
    return eight_bytes(reinterpret_cast<const uint8_t*>(&found)) != 0 ||
           eight_bytes(reinterpret_cast<const uint8_t*>(&found) + 8) != 0;
}

// A row segment whose buffer bytes are all depths: a byte takes the
// pixel when the pixel is not transparent and the byte is at most
// `highest`. Chosen without a branch, so the compiler writes many pixels
// at once. Returns whether a pixel was drawn.
bool draw_plain_row(const uint8_t* __restrict source, int count, uint8_t transparent, uint8_t bits, uint8_t highest,
                    uint8_t* __restrict target) {
    uint8_t taken = 0;
    for (int i = 0; i < count; ++i) {
        const uint8_t c = source[i], old = target[i];
        const bool take = c != transparent && old <= highest;
        target[i] = take ? uint8_t(bits | c) : old;
        taken |= uint8_t(take);
    }
    return taken != 0;
}

// Narrower cels (ego, mostly) are drawn pixel by pixel: for them the look
// for control lines costs more than it saves.
constexpr int PLAIN_ROW_COLUMNS = 32;

// The cel row at double width, as the hires buffer takes it.
void double_row(const uint8_t* __restrict source, int count, uint8_t* __restrict doubled) {
    for (int i = 0; i < count; ++i) doubled[2 * i] = doubled[2 * i + 1] = source[i];
}

// Into pic_buffer, and into hires_buffer too with HIRES, where each cel
// pixel covers two bytes, in one pass: each plot reads only its own buffer,
// and only rows the cel has not reached yet. Pixels beyond the play area
// are not written. Returns whether a pic_buffer pixel was drawn.
template <bool HIRES>
bool draw_cel_into(int x, int y, int priority, const view_cel& cel) {
    bool drawn = false;
    const int rows = std::min<int>(cel.cel_height, GAME_HEIGHT - y);
    // Never wider than the play area, whatever x: the doubled row below is
    // one hires row long.
    const int columns = std::min<int>({cel.cel_width, GAME_WIDTH - x, GAME_WIDTH});
    const uint8_t transparent = cel.transparent_colour;
    const uint64_t transparent_eight = 0x0101010101010101ULL * transparent;
    // Below priority 0 no byte, not even behind a control line, takes a pixel.
    if (columns <= 0 || priority < 0) return false;
    const uint8_t bits = uint8_t((priority & 15) << 4);
    const int highest = priority >= 15 ? 0xFF : (priority << 4) | 15;
    for (int row = 0; row < rows; ++row) {
        const uint8_t* source = cel.pixels.data() + size_t(row) * cel.cel_width;
        const cel_row pic{state.pic_buffer.data(), GAME_WIDTH, y + row, priority, bits, highest};
        const cel_row wide{state.hires_buffer.data(), HIRES_WIDTH, y + row, priority, bits, highest};
        uint8_t* pic_row = pic_at(x, y + row);
        uint8_t* wide_row = hires_at(2 * x, y + row);
        // Most rows of most rooms cross no control line: those are drawn
        // without looking below them.
        const bool plain = columns >= PLAIN_ROW_COLUMNS && !has_control_line(pic_row, columns) &&
                           !(HIRES && has_control_line(wide_row, 2 * columns));
        if (plain) {
            if constexpr (HIRES) {
                std::array<uint8_t, HIRES_WIDTH> doubled;
                double_row(source, columns, doubled.data());
                draw_plain_row(doubled.data(), 2 * columns, transparent, bits, uint8_t(highest), wide_row);
            }
            drawn |= draw_plain_row(source, columns, transparent, bits, uint8_t(highest), pic_row);
            continue;
        }
        for (int column = 0; column < columns; ++column) {
            const uint8_t c = source[column];
            if (c == transparent) {
                // Cels are mostly transparent around their figure: the
                // pixels after a transparent one are passed over eight at once.
                while (column + 8 < columns && eight_bytes(source + column + 1) == transparent_eight) column += 8;
                continue;
            }
            const int at = x + column;
            if constexpr (HIRES) {
                wide.plot(2 * at, c);
                wide.plot(2 * at + 1, c);
            }
            drawn |= pic.plot(at, c);
        }
    }
    return drawn;
}

int sort_key(const anim_object& object) {
    if (object.flags & OBJ_UPDATING) return object.y;
    if (!state.priority_base_set) return BAND_HEIGHT * object.priority - BAND_HEIGHT;
    if (object.priority == 0) return -1;
    for (int row = GAME_HEIGHT - 1; row >= 1; --row)
        if (state.priority_table[size_t(row)] < object.priority) return row;
    return BAND_HEIGHT * object.priority - BAND_HEIGHT;
}

std::vector<uint8_t> spare_buffer() {
    if (sprites().spare_buffers.empty()) return {};
    std::vector<uint8_t> buffer = std::move(sprites().spare_buffers.back());
    sprites().spare_buffers.pop_back();
    return buffer;
}

sprite_node make_node(anim_object& object) {
    sprite_node node;
    node.saved = spare_buffer();
    node.saved_hires = spare_buffer();
    node.object = &object;
    node.x = object.x;
    node.y = int16_t(object.y - object.height + 1);
    node.width = object.width;
    node.height = object.height;
    const size_t size = size_t(std::max<int>(node.width, 0)) * size_t(std::max<int>(node.height, 0));
    node.saved.resize(size);
    node.saved_hires.resize(2 * size);
    return node;
}

// Back to front: the smallest key first, and on equal keys the object later
// in the table first, so the earlier one ends on top.
void build_sprite_list(std::vector<sprite_node>& list, uint16_t bits) {
    struct noted_object {
        int key;
        int index;
    };
    std::vector<noted_object> noted;
    for (int i = 0; i < MAX_OBJECTS; ++i) {
        const anim_object& object = state.anim_objects[size_t(i)];
        if ((object.flags & ACTIVE_BITS) == bits) noted.push_back({sort_key(object), i});
    }
    std::sort(noted.begin(), noted.end(), [](const noted_object& a, const noted_object& b) {
        return a.key != b.key ? a.key < b.key : a.index > b.index;
    });
    list.reserve(noted.size());  // objects point at their nodes: no reallocation after this
    for (const noted_object& n : noted) {
        list.push_back(make_node(state.anim_objects[size_t(n.index)]));
        list.back().object->sprite = &list.back();
    }
}

// The node's rectangle inside the play area; empty when width or height is not positive.
struct clipped_rect {
    int x, y, width, height;
    bool empty() const { return width <= 0 || height <= 0; }
};

clipped_rect clip_node(const sprite_node& node) {
    clipped_rect r{node.x, node.y, node.width, node.height};
    if (r.x + r.width > GAME_WIDTH) r.width = GAME_WIDTH - r.x;
    if (r.x < 0) {
        r.width += r.x;
        r.x = 0;
    }
    if (r.y + r.height > GAME_HEIGHT) r.height = GAME_HEIGHT - r.y;
    if (r.y < 0) {
        r.height += r.y;
        r.y = 0;
    }
    return r;
}


// Play-area row `row` from column x, width game pixels, into frame row
// frame_row: from hires_buffer when hires is on (it covers the same frame
// pixels as the pic_buffer row would), else from pic_buffer.
void put_play_row(int x, int frame_row, int width, int row) {
    if (options.hires_mode) put_hires_row(x, frame_row, 2 * width, hires_at(2 * x, row));
    else put_game_row(x, frame_row, width, pic_at(x, row));
}

// A short row of bytes, inline: sixteen or eight at a time, the last ones
// overlapping those before them. The rows of a sprite are a few dozen
// bytes, too short for the library's copy to pay for its call.
void copy_row(const uint8_t* source, int count, uint8_t* target) {
    using sixteen = uint8_t __attribute__((vector_size(16)));
    const auto copy = [&](int at, auto block) {
        std::memcpy(&block, source + at, sizeof block);
        std::memcpy(target + at, &block, sizeof block);
    };
    if (count >= 16) {
        for (int i = 0; i + 16 <= count; i += 16) copy(i, sixteen{});
        copy(count - 16, sixteen{});
    } else if (count >= 8) {
        copy(0, uint64_t{});
        copy(count - 8, uint64_t{});
    } else {
        for (int i = 0; i < count; ++i) target[i] = source[i];
    }
}

void save_background(sprite_node& node) {
    const clipped_rect r = clip_node(node);
    if (r.empty()) return;
    for (int i = 0; i < r.height; ++i) {
        copy_row(pic_at(r.x, r.y + i), r.width, &node.saved[size_t(i) * size_t(r.width)]);
        copy_row(hires_at(2 * r.x, r.y + i), 2 * r.width, &node.saved_hires[size_t(i) * 2 * size_t(r.width)]);
    }
}

// Puts the saved pixels back and writes the rows into the frame; the
// screen is refreshed later, by show_sprite_list.
void restore_background(const sprite_node& node) {
    const clipped_rect r = clip_node(node);
    if (r.empty()) return;
    for (int i = 0; i < r.height; ++i) {
        copy_row(&node.saved[size_t(i) * size_t(r.width)], r.width, pic_at(r.x, r.y + i));
        copy_row(&node.saved_hires[size_t(i) * 2 * size_t(r.width)], 2 * r.width, hires_at(2 * r.x, r.y + i));
        const int frame_row = play_area_top() + r.y + i;
        put_play_row(r.x, frame_row, r.width, r.y + i);
    }
}

void draw_sprite_list(std::vector<sprite_node>& list) {
    for (sprite_node& node : list) {
        save_background(node);
        const anim_object& object = *node.object;
        const bool hidden = draw_cel(node.x, node.y, object.priority, object.cel_data);
        if (object.number == EGO) set_flag(FLAG_EGO_HIDDEN, hidden);
    }
}

void erase_sprite_list(std::vector<sprite_node>& list) {
    for (auto node = list.rbegin(); node != list.rend(); ++node) restore_background(*node);
    for (sprite_node& node : list)
        if (node.object->sprite == &node) node.object->sprite = nullptr;
    // Last node first, so the next list, mostly the same objects in the same
    // order, gets back buffers of the sizes it needs.
    for (auto node = list.rbegin(); node != list.rend(); ++node) {
        sprites().spare_buffers.push_back(std::move(node->saved_hires));
        sprites().spare_buffers.push_back(std::move(node->saved));
    }
    list.clear();
}

// A second draw without an erase would save the sprites as background.
void draw_list(std::vector<sprite_node>& list, uint16_t bits) {
    if (!list.empty()) erase_sprite_list(list);
    build_sprite_list(list, bits);
    draw_sprite_list(list);
}

int cel_width_of(const view_cel* cel) { return cel ? cel->cel_width : 0; }
int cel_height_of(const view_cel* cel) { return cel ? cel->cel_height : 0; }

// Each object's old and new rectangle reach the screen; an object that took
// a step this cycle and stayed in place is marked still.
void show_sprite_list(const std::vector<sprite_node>& list) {
    for (const sprite_node& node : list) {
        anim_object& o = *node.object;
        const int w = std::max(cel_width_of(o.cel_data), cel_width_of(o.prev_cel_data));
        const int h = std::max(cel_height_of(o.cel_data), cel_height_of(o.prev_cel_data));
        o.prev_cel_data = o.cel_data;
        show_play_rect(std::min(o.x, o.prev_x), std::min(o.y, o.prev_y) - h + 1, std::max(o.x, o.prev_x) + w - 1,
                       std::max(o.y, o.prev_y));
        if (o.step_time != o.step_count) continue;
        if (o.x == o.prev_x && o.y == o.prev_y) {
            o.flags |= OBJ_STILL;
        } else {
            o.prev_x = o.x;
            o.prev_y = o.y;
            o.flags &= uint16_t(~OBJ_STILL);
        }
    }
    if (show_position()) draw_status_line();
}

// The cel a script names, or null with a console line naming what is missing.
const view_cel* named_cel(const char* command, int view, int loop, int cel) {
    const agi_view* v = loaded_view(view);
    if (!v) {
        console_print("%s: view %d is not loaded\n", command, view);
        return nullptr;
    }
    if (loop < 0 || loop >= v->loop_count) {
        console_print("%s: view %d has no loop %d\n", command, view, loop);
        return nullptr;
    }
    const view_loop& l = v->loops[size_t(loop)];
    if (cel < 0 || cel >= l.cel_count) {
        console_print("%s: loop %d of view %d has no cel %d\n", command, loop, view, cel);
        return nullptr;
    }
    return &l.cels[size_t(cel)];
}

// Control values stay; everything else on the box takes the margin.
void mark_control(int x, int y, int margin) {
    const auto mark = [margin](uint8_t& byte) {
        if (priority_of(byte) > FIRST_DEPTH) byte = uint8_t((margin << 4) | (byte & 15));
    };
    mark(*pic_at(x, y));
    if (!options.hires_mode) return;
    mark(*hires_at(2 * x, y));
    mark(*hires_at(2 * x + 1, y));
}

// The box runs from the top of the cel base's priority band to the base.
void draw_control_box(int left, int right, int bottom, int margin) {
    const int band_top = bottom / BAND_HEIGHT * BAND_HEIGHT;
    for (int row = band_top; row <= bottom; ++row) {
        mark_control(left, row, margin);
        mark_control(right, row, margin);
    }
    for (int column = left; column <= right; ++column) {
        mark_control(column, band_top, margin);
        mark_control(column, bottom, margin);
    }
}

}  // namespace

void erase_updating() { erase_sprite_list(sprites().updating_nodes); }
void erase_static() { erase_sprite_list(sprites().static_nodes); }
void draw_updating() { draw_list(sprites().updating_nodes, ACTIVE_BITS); }
void draw_static() { draw_list(sprites().static_nodes, STATIC_BITS); }
void show_updating() { show_sprite_list(sprites().updating_nodes); }
void show_static() { show_sprite_list(sprites().static_nodes); }

void erase_all_sprites() {
    erase_updating();
    erase_static();
}

void draw_all_sprites() {
    draw_static();
    draw_updating();
}

void show_all_sprites() {
    show_updating();
    show_static();
}

const std::vector<sprite_node>& updating_list() { return sprites().updating_nodes; }
const std::vector<sprite_node>& static_list() { return sprites().static_nodes; }

bool draw_cel(int x, int y, int priority, const view_cel* cel) {
    if (!cel) return true;
    x = std::clamp(x, 0, GAME_WIDTH - 1);
    y = std::clamp(y, 0, GAME_HEIGHT - 1);
    return options.hires_mode ? !draw_cel_into<true>(x, y, priority, *cel) : !draw_cel_into<false>(x, y, priority, *cel);
}

void show_play_rect(int x1, int y1, int x2, int y2) {
    if (!state.picture_shown) return;
    x1 = std::clamp(x1, 0, GAME_WIDTH - 1);
    x2 = std::clamp(x2, 0, GAME_WIDTH - 1);
    y1 = std::clamp(y1, 0, GAME_HEIGHT - 1);
    y2 = std::clamp(y2, 0, GAME_HEIGHT - 1);
    if (x1 > x2 || y1 > y2) return;
    const int top = play_area_top();
    for (int row = y1; row <= y2; ++row) put_play_row(x1, top + row, x2 - x1 + 1, row);
    refresh_game_rect(x1, y1 + top, x2, y2 + top);
}

bool add_to_picture(int view, int loop, int cel, int x, int y, int priority, int margin) {
    const view_cel* c = named_cel("add.to.pic", view, loop, cel);
    if (!c) return false;
    if (priority == 0) priority = DEFAULT_ADD_PRIORITY;
    int left = x, top = y - c->cel_height + 1, right = x + c->cel_width - 1, bottom = y;
    if (x < 0) {
        right -= x;
        left = 0;
    }
    if (top < 0) {
        bottom -= top;
        top = 0;
    }
    // draw_cel clamps its corner the same way; an empty cel keeps a 1x1 box.
    left = std::min(left, GAME_WIDTH - 1);
    top = std::min(top, GAME_HEIGHT - 1);
    right = std::clamp(right, left, GAME_WIDTH - 1);
    bottom = std::clamp(bottom, top, GAME_HEIGHT - 1);
    erase_all_sprites();
    draw_cel(left, top, priority, c);
    if (margin >= 0 && margin <= MAX_CONTROL_MARGIN) draw_control_box(left, right, bottom, margin);
    draw_all_sprites();
    show_play_rect(left, top, right, bottom);
    return true;
}

const agi_view* show_view_preview(int view, sprite_node& preview) {
    load_resource(RES_VIEW, view);
    const agi_view* v = loaded_view(view);
    if (!v || v->loops[0].cel_count == 0) return nullptr;
    const view_cel& cel = v->loops[0].cels[0];
    preview = {};
    preview.x = int16_t((GAME_WIDTH - cel.cel_width) / 2);
    preview.y = PREVIEW_TOP;
    preview.width = cel.cel_width;
    preview.height = cel.cel_height;
    preview.saved.resize(size_t(cel.cel_width) * cel.cel_height);
    preview.saved_hires.resize(2 * preview.saved.size());
    save_background(preview);
    draw_cel(preview.x, PREVIEW_TOP, PREVIEW_PRIORITY, &cel);
    show_play_rect(preview.x, PREVIEW_TOP, preview.x + preview.width - 1, PREVIEW_TOP + preview.height - 1);
    return v;
}

void remove_view_preview(const sprite_node& preview) {
    restore_background(preview);
    show_play_rect(preview.x, preview.y, preview.x + preview.width - 1, preview.y + preview.height - 1);
}

void start_update(anim_object& object) {
    if (object.flags & OBJ_UPDATING) return;
    erase_all_sprites();
    object.flags |= OBJ_UPDATING;
    draw_all_sprites();
}

void stop_update(anim_object& object) {
    if (!(object.flags & OBJ_UPDATING)) return;
    erase_all_sprites();
    object.flags &= uint16_t(~OBJ_UPDATING);
    draw_all_sprites();
}

}  // namespace korvel
