#include "graphics/view.h"

#include <algorithm>
#include <functional>
#include <new>
#include <span>
#include <unordered_map>

#include "core/bytes.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/screen_size.h"
#include "core/status.h"
#include "resources/resource_loader.h"

namespace korvel {

namespace {

constexpr size_t LOOP_COUNT_OFFSET = 2;
constexpr size_t DESCRIPTION_OFFSET = 3;
constexpr size_t LOOP_TABLE_OFFSET = 5;
constexpr size_t CEL_HEADER_SIZE = 3;
constexpr uint8_t CEL_MIRRORED = 0x80;

// What expanding a view may cost, in bytes: the pixels and cel records it
// keeps plus the run bytes it reads (which bounds the time as well). Loops
// and cels may all point at one large cel, so a crafted view of a few
// hundred bytes could otherwise ask for gigabytes. The games' own views
// cost at most 11 times their size; the allowance holds any one cel up to
// 255x255 of a small view. The largest resource may cost about 4 MB.
constexpr size_t BUDGET_PER_RESOURCE_BYTE = 64;
constexpr size_t BUDGET_ALLOWANCE = 64 * 1024;

// A bad view reports this many faults; the rest would only repeat them.
constexpr int MAX_REPORTED_FAULTS = 8;

// The expander's state for one view; the numbers name the place in messages.
struct view_decoder {
    int view = 0;
    byte_view data;
    int loop = 0;
    int cel = 0;
    size_t budget = 0;  // what is left to spend
    bool over_budget = false;
    int faults = 0;
    // A stored cel is expanded once for the loops that show it as stored
    // and once for those that show it flipped: image key 2 * offset + flipped
    // gives where its pixels begin.
    std::unordered_map<size_t, size_t> images;
    std::vector<uint8_t> pixels;
    std::vector<view_cel> cels;
    std::vector<size_t> pixels_at;  // per entry of cels
};

bool spend(view_decoder& d, size_t cost) {
    if (cost > d.budget) {
        d.over_budget = true;
        d.budget = 0;
        return false;
    }
    d.budget -= cost;
    return true;
}

// True while the view may report another fault; the first one past the
// limit says that the rest go unreported.
bool may_report(view_decoder& d) {
    if (++d.faults == MAX_REPORTED_FAULTS + 1)
        console_print("view %d: further faults of this view are not reported\n", d.view);
    return d.faults <= MAX_REPORTED_FAULTS;
}

std::string read_description(view_decoder& d) {
    const size_t offset = d.data.le16(DESCRIPTION_OFFSET);
    if (offset == 0) return {};
    if (!d.data.has(offset)) {
        if (may_report(d))
            console_print("view %d: the description at offset %zu lies outside the resource (%zu bytes)\n", d.view,
                          offset, d.data.size());
        return {};
    }
    std::string text;
    for (size_t pos = offset; d.data.has(pos) && d.data.u8(pos) != 0; ++pos) text += char(d.data.u8(pos));
    return text;
}

void flip_image(uint8_t* image, const view_cel& cel) {
    for (size_t row = 0; row < cel.cel_height; ++row) {
        uint8_t* begin = image + row * cel.cel_width;
        std::reverse(begin, begin + cel.cel_width);
    }
}

// Writes the run-length rows that begin at pos into the image. Runs past
// the width are dropped; data cut short by the end of the resource leaves
// the remaining rows transparent.
void expand_rows(view_decoder& d, size_t pos, const view_cel& cel, uint8_t* image) {
    bool overflow = false;
    for (size_t row = 0; row < cel.cel_height; ++row) {
        size_t column = 0;
        for (;;) {
            if (!d.data.has(pos)) {
                if (may_report(d))
                    console_print("view %d: loop %d cel %d: row %zu runs past the end of the resource at offset %zu\n",
                                  d.view, d.loop, d.cel, row, pos);
                return;
            }
            if (!spend(d, 1)) return;
            const uint8_t run = uint8_t(d.data.u8(pos++));
            if (run == 0) break;
            for (int k = 0; k < (run & 15); ++k, ++column) {
                if (column < cel.cel_width) image[row * cel.cel_width + column] = uint8_t(run >> 4);
                else overflow = true;
            }
        }
    }
    if (overflow && may_report(d))
        console_print("view %d: loop %d cel %d: runs overflow the width %d; the pixels beyond it are dropped\n",
                      d.view, d.loop, d.cel, cel.cel_width);
}

// Where the pixels of the cel stored at q begin, as the current loop shows
// it. The first loop to show it a way round expands it (or flips the other
// way's copy).
size_t cel_image(view_decoder& d, size_t q, const view_cel& cel, bool flipped) {
    const size_t key = 2 * q + (flipped ? 1 : 0);
    if (const auto found = d.images.find(key); found != d.images.end()) return found->second;
    const size_t at = d.pixels.size();
    const size_t size = size_t(cel.cel_width) * cel.cel_height;
    if (!spend(d, size)) return at;
    d.pixels.resize(at + size, cel.transparent_colour);
    if (size > 0) {
        uint8_t* image = d.pixels.data() + at;
        if (const auto twin = d.images.find(key ^ 1); twin != d.images.end()) {
            std::copy_n(d.pixels.data() + twin->second, size, image);
            flip_image(image, cel);
        } else {
            expand_rows(d, q + CEL_HEADER_SIZE, cel, image);
            if (flipped) flip_image(image, cel);
        }
    }
    d.images.emplace(key, at);
    return at;
}

// The cel whose header is at q. A header outside the resource gives an empty cel.
void decode_cel(view_decoder& d, size_t q) {
    view_cel cel;
    const bool inside = d.data.has(q, CEL_HEADER_SIZE);
    if (inside) {
        cel.cel_width = uint8_t(d.data.u8(q));
        cel.cel_height = uint8_t(d.data.u8(q + 1));
        const uint8_t bits = uint8_t(d.data.u8(q + 2));
        cel.transparent_colour = bits & 15;
        cel.mirror_loop = (bits >> 4) & 7;
        cel.mirrored = (bits & CEL_MIRRORED) ? 1 : 0;
    } else if (!d.images.contains(2 * q) && may_report(d)) {
        console_print("view %d: loop %d cel %d at offset %zu lies outside the resource (%zu bytes)\n", d.view,
                      d.loop, d.cel, q, d.data.size());
    }
    const bool flipped = cel.mirrored && cel.mirror_loop != d.loop;
    d.pixels_at.push_back(cel_image(d, q, cel, flipped));
    d.cels.push_back(cel);
}

// The cels of the loop whose offset stands in entry d.loop of the loop
// table, added to d.cels; returns how many.
int decode_loop(view_decoder& d) {
    const size_t entry = LOOP_TABLE_OFFSET + 2 * size_t(d.loop);
    if (!d.data.has(entry, 2)) {
        if (may_report(d))
            console_print("view %d: the loop table ends before loop %d at offset %zu\n", d.view, d.loop, entry);
        return 0;
    }
    const size_t p = d.data.le16(entry);
    if (!d.data.has(p)) {
        if (may_report(d))
            console_print("view %d: loop %d at offset %zu lies outside the resource (%zu bytes)\n", d.view, d.loop,
                          p, d.data.size());
        return 0;
    }
    const int cel_count = int(d.data.u8(p));
    if (!spend(d, size_t(cel_count) * sizeof(view_cel))) return 0;
    for (d.cel = 0; d.cel < cel_count && !d.over_budget; ++d.cel) {
        const size_t cel_entry = p + 1 + 2 * size_t(d.cel);
        if (d.data.has(cel_entry, 2)) {
            decode_cel(d, (p + d.data.le16(cel_entry)) & 0xFFFF);
            continue;
        }
        if (may_report(d))
            console_print("view %d: loop %d: the cel table ends before cel %d at offset %zu\n", d.view, d.loop,
                          d.cel, cel_entry);
        d.pixels_at.push_back(0);
        d.cels.push_back(view_cel{});
    }
    return cel_count;
}

// Hands the decoder's stores to the view and points its loops and cels into them.
void fill_view(view_decoder& d, agi_view& view) {
    view.pixel_store = std::move(d.pixels);
    view.cel_store = std::move(d.cels);
    const std::span<const uint8_t> pixels(view.pixel_store);
    for (size_t k = 0; k < view.cel_store.size(); ++k) {
        view_cel& cel = view.cel_store[k];
        cel.pixels = pixels.subspan(d.pixels_at[k], size_t(cel.cel_width) * cel.cel_height);
    }
    const std::span<view_cel> cels(view.cel_store);
    size_t first = 0;
    for (view_loop& loop : view.loops) {
        loop.cels = cels.subspan(first, size_t(loop.cel_count));
        first += size_t(loop.cel_count);
    }
}

// Whether the cel lies in the view's cel store: a range check, however
// many cels the view has.
bool view_owns(const agi_view& view, const view_cel* cel) {
    const std::less<const view_cel*> before;
    const view_cel* begin = view.cel_store.data();
    return cel && !before(cel, begin) && before(cel, begin + view.cel_store.size());
}

// Objects keep pointers into the view; they must not outlive its cels.
void detach_objects(const agi_view& view) {
    for (anim_object& object : state.anim_objects) {
        if (object.view_data == &view) object.loop_data = nullptr;
        if (view_owns(view, object.cel_data)) object.cel_data = nullptr;
        if (view_owns(view, object.prev_cel_data)) object.prev_cel_data = nullptr;
    }
}

// The corrections that keep the cel inside the play area and below the horizon.
void correct_position(anim_object& object) {
    if (object.x + object.width > GAME_WIDTH) {
        object.x = int16_t(GAME_WIDTH - object.width);
        object.flags |= OBJ_REPOSITIONED;
    }
    if (object.y - object.height + 1 < 0) {
        object.y = int16_t(object.height - 1);
        object.flags |= OBJ_REPOSITIONED;
    }
    if (object.y <= state.horizon && !(object.flags & OBJ_IGNORE_HORIZON)) {
        object.y = int16_t(state.horizon + 1);
        object.flags |= OBJ_REPOSITIONED;
    }
}

}  // namespace

agi_view* loaded_view(int n) {
    if (n < 0 || n > 255 || !(state.dir_view[size_t(n)].entry_flags & ENTRY_LOADED)) return nullptr;
    agi_view& view = state.views[size_t(n)];
    return view.loop_count > 0 ? &view : nullptr;
}

int decode_view(int n) {
    agi_view& view = state.views[size_t(n)];
    view.loops.clear();
    view.cel_store.clear();
    view.pixel_store.clear();
    view.loop_count = 0;
    view_decoder d;
    d.view = n;
    d.data = resource_data(view.resource);
    d.budget = BUDGET_PER_RESOURCE_BYTE * d.data.size() + BUDGET_ALLOWANCE;
    view.description = read_description(d);
    const int count = int(d.data.u8(LOOP_COUNT_OFFSET));
    if (count == 0) return STATUS_NO_LOOPS;
    try {
        view.loops.resize(size_t(count));
        for (d.loop = 0; d.loop < count && !d.over_budget; ++d.loop)
            view.loops[size_t(d.loop)].cel_count = decode_loop(d);
    } catch (const std::bad_alloc&) {
        view.loops = {};
        return STATUS_NO_MEMORY;
    }
    if (d.over_budget) {
        view.loops = {};
        console_print("view %d: expands past the memory budget; not loaded\n", n);
        return STATUS_RESOURCE;
    }
    fill_view(d, view);
    view.loop_count = count;
    return STATUS_OK;
}

void unload_view(int n) {
    if (n < 0 || n > 255) return;
    dir_entry& entry = state.dir_view[size_t(n)];
    if (!(entry.entry_flags & ENTRY_LOADED)) return;
    detach_objects(state.views[size_t(n)]);
    state.views[size_t(n)] = agi_view{};
    entry.entry_flags &= uint8_t(~ENTRY_LOADED);
}

void set_view(anim_object& object, int n) {
    agi_view* view = loaded_view(n);
    if (!view) {
        console_print("set.view: view %d is not loaded for object %d\n", n, object.number);
        return;
    }
    object.view_data = view;
    object.view_number = uint8_t(n);
    object.num_loops = uint8_t(view->loop_count);
    set_loop(object, object.loop_number < object.num_loops ? object.loop_number : 0);
}

void set_loop(anim_object& object, int n) {
    agi_view* view = object.view_data;
    if (!view || view->loop_count == 0) {
        console_print("set.loop: object %d has no view loaded\n", object.number);
        return;
    }
    if (n < 0 || n >= view->loop_count) {
        console_print("set.loop: view %d has no loop %d for object %d\n", object.view_number, n, object.number);
        return;
    }
    object.loop_number = uint8_t(n);
    object.loop_data = &view->loops[size_t(n)];
    object.num_cels = uint8_t(object.loop_data->cel_count);
    if (object.cel_number >= object.num_cels) object.cel_number = 0;
    if (object.num_cels > 0) {
        set_cel(object, object.cel_number);
        return;
    }
    // A loop without cels shows nothing.
    object.cel_data = nullptr;
    object.width = object.height = 0;
}

void set_cel(anim_object& object, int n) {
    view_loop* loop = object.loop_data;
    if (!loop) {
        console_print("set.cel: object %d has no loop\n", object.number);
        return;
    }
    if (n < 0 || n >= loop->cel_count) {
        console_print("set.cel: loop %d of view %d has no cel %d for object %d\n", object.loop_number,
                      object.view_number, n, object.number);
        return;
    }
    object.cel_number = uint8_t(n);
    object.cel_data = &loop->cels[size_t(n)];
    object.width = object.cel_data->cel_width;
    object.height = object.cel_data->cel_height;
    correct_position(object);
}

}  // namespace korvel
