#include "graphics/picture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/bytes.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/screen_size.h"
#include "core/status.h"
#include "graphics/colours.h"
#include "resources/resource_loader.h"

namespace korvel {

namespace {

constexpr uint8_t CLEARED_BYTE = 0x4F;  // colour 15, priority 4
constexpr uint8_t FIRST_COMMAND = 0xF0;
constexpr uint8_t LAST_COMMAND = 0xFA;
// What the reader hands out past the end of the data: the end code, so an
// argument list stops there and no further command is read.
constexpr uint8_t END_CODE = 0xFF;
constexpr uint8_t FILLABLE_PRIORITY = 4;

constexpr uint8_t PEN_SIZE_BITS = 0x07;
constexpr uint8_t PEN_RECTANGLE = 0x10;
constexpr uint8_t PEN_SPLATTER = 0x20;

constexpr int MAX_STACK_SEGS = 16;
constexpr int SEGMENT_POINTS = 4096;

constexpr int LORES_WIDTH = GAME_WIDTH;
constexpr int ROWS = GAME_HEIGHT;

// Circular pen shapes: size s is 2s+1 rows of s+1 bits, one bit string
// read from the most significant bit of the first byte on.
constexpr std::array<std::array<uint8_t, 15>, 8> PEN_SHAPES = {{
    {0x80},                                                                         // size 0
    {0xFC},                                                                         // size 1
    {0x5F, 0xF4},                                                                   // size 2
    {0x66, 0xFF, 0xF6, 0x60},                                                       // size 3
    {0x23, 0xBF, 0xFF, 0xFF, 0xEE, 0x20},                                           // size 4
    {0x31, 0xE7, 0x9E, 0xFF, 0xFF, 0xDE, 0x79, 0xE3},                               // size 5
    {0x38, 0xF9, 0xF3, 0xEF, 0xFF, 0xFF, 0xFF, 0xFE, 0xF9, 0xF3, 0xE3, 0x80},       // size 6
    {0x18, 0x3C, 0x7E, 0x7E, 0x7E, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7E, 0x7E, 0x7E,  // size 7
     0x3C, 0x18},
}};

// The splatter texture: 255 bits, most significant bit of each byte first.
constexpr int TEXTURE_BITS = 255;
constexpr std::array<uint8_t, 32> SPLATTER_TEXTURE = {
    0x20, 0x94, 0x02, 0x24, 0x90, 0x82, 0xA4, 0xA2, 0x82, 0x09, 0x0A, 0x22, 0x12, 0x10, 0x42, 0x14,
    0x91, 0x4A, 0x91, 0x11, 0x08, 0x12, 0x25, 0x10, 0x22, 0xA8, 0x14, 0x24, 0x00, 0x50, 0x24, 0x04,
};

// Where the texture starts for each splatter pattern 0..119.
constexpr std::array<uint8_t, 120> SPLATTER_START = {
    0,   24,  48,  196, 220, 101, 235, 72,  96,  189, 137, 5,   10,  244, 125, 125, 133, 176, 142, 149,  // patterns 0..19
    31,  34,  13,  223, 42,  120, 213, 115, 28,  180, 64,  161, 185, 60,  202, 88,  146, 52,  204, 206,  // patterns 20..39
    215, 66,  144, 15,  139, 127, 50,  237, 92,  157, 200, 153, 173, 78,  86,  166, 247, 104, 183, 37,  // patterns 40..59
    130, 55,  58,  81,  105, 38,  56,  82,  158, 154, 79,  167, 67,  16,  128, 238, 61,  89,  53,  207,  // patterns 60..79
    121, 116, 181, 162, 177, 150, 35,  224, 190, 5,   245, 110, 25,  197, 102, 73,  240, 209, 84,  169,  // patterns 80..99
    112, 75,  164, 226, 230, 229, 171, 228, 210, 170, 76,  227, 6,   111, 198, 74,  164, 117, 151, 225,  // patterns 100..119
};

struct fill_point {
    uint8_t x, y;
};
using fill_segment = std::array<fill_point, SEGMENT_POINTS>;

// Pending fill points in segments that are allocated when first needed and
// never moved; at most MAX_STACK_SEGS of them.
struct fill_stack {
    std::vector<std::unique_ptr<fill_segment>> stack;  // stack_num_segs is stack.size()
    int segment = 0;              // the segment in use
    fill_point* first = nullptr;  // its first point
    fill_point* top = nullptr;    // its next free place
};

struct picture_decoder {
    int number = 0;
    byte_view data;
    size_t position = 0;
    size_t command_offset = 0;
    uint8_t pen_style = 0;
    uint8_t pattern_number = 0;
    bool visual_on = false;
    uint8_t visual_colour = WHITE;
    bool priority_on = false;
    uint8_t priority_colour = FILLABLE_PRIORITY;
    fill_stack fill;
    // Each kind of fault is reported once per picture, not once per pass.
    bool overrun_reported = false;
    bool overflow_reported = false;
};

uint8_t colour_of(uint8_t byte) { return byte & 0x0F; }
uint8_t priority_of(uint8_t byte) { return byte >> 4; }

// The two planes, chosen at compile time by the pass.
template <bool HIRES>
constexpr int width_of = HIRES ? HIRES_WIDTH : LORES_WIDTH;

template <bool HIRES>
uint8_t* plane() {
    if constexpr (HIRES) return state.hires_buffer.data();
    else return state.pic_buffer.data();
}

// An x argument in the pass's own columns.
template <bool HIRES>
int scale_x(int x) {
    return HIRES ? 2 * x : x;
}

// The byte reader. A read past the end yields END_CODE and is reported.
uint8_t next_byte(picture_decoder& d) {
    if (!d.data.has(d.position)) {
        if (!d.overrun_reported)
            console_print("Error: picture %d: the command at offset %zu runs past the end of its %zu bytes\n",
                          d.number, d.command_offset, d.data.size());
        d.overrun_reported = true;
        return END_CODE;
    }
    return uint8_t(d.data.u8(d.position++));
}

// The next argument, unless the next byte is a command (left unread).
bool next_argument(picture_decoder& d, int& value) {
    const size_t at = d.position;
    const uint8_t byte = next_byte(d);
    if (byte >= FIRST_COMMAND) {
        d.position = at;
        return false;
    }
    value = byte;
    return true;
}

// A byte taken whatever its value; false at the end of the data.
bool any_byte(picture_decoder& d, int& value) {
    const bool inside = d.data.has(d.position);
    value = next_byte(d);
    return inside;
}

void plot_byte(const picture_decoder& d, uint8_t& byte) {
    if (d.priority_on) byte = uint8_t((byte & 0x0F) | (d.priority_colour << 4));
    if (d.visual_on) byte = uint8_t((byte & 0xF0) | d.visual_colour);
}

// plot_byte worked out once, for the loops that plot many bytes.
struct plot_bits {
    uint8_t keep = 0xFF, set = 0;
    explicit plot_bits(const picture_decoder& d) {
        if (d.priority_on) {
            keep &= 0x0F;
            set |= uint8_t(d.priority_colour << 4);
        }
        if (d.visual_on) {
            keep &= 0xF0;
            set |= d.visual_colour;
        }
    }
    void apply(uint8_t& byte) const { byte = uint8_t((byte & keep) | set); }
};

template <bool HIRES>
void plot(const picture_decoder& d, int x, int y) {
    if (x < 0 || x >= width_of<HIRES> || y < 0 || y >= ROWS) return;
    plot_byte(d, plane<HIRES>()[y * width_of<HIRES> + x]);
}

// The colour at an index of a plane taken as one array; -1 outside it.
int colour_at(const uint8_t* buffer, int size, int index) {
    return index >= 0 && index < size ? colour_of(buffer[index]) : -1;
}

// Closes the gaps a doubled line leaves beside its point (x, y).
void gap_step(const picture_decoder& d, int x, int y) {
    const uint8_t* hires = state.hires_buffer.data();
    const int hires_size = int(state.hires_buffer.size());
    const int at = y * HIRES_WIDTH + x;
    if (colour_at(hires, hires_size, at - 2) == d.visual_colour) plot<true>(d, x - 1, y);
    if (colour_at(hires, hires_size, at + 2) == d.visual_colour) plot<true>(d, x + 1, y);
    const int left = colour_at(hires, hires_size, at - 1);
    const int game = colour_at(state.pic_buffer.data(), int(state.pic_buffer.size()),
                               y * LORES_WIDTH + x / 2 - 1);
    if (left >= 0 && game >= 0 && left != game) plot<true>(d, x - 1, y);
}

// A point of a line: hi-res lines close their gaps at every point.
template <bool HIRES>
void line_point(const picture_decoder& d, int x, int y) {
    plot<HIRES>(d, x, y);
    if constexpr (HIRES) gap_step(d, x, y);
}

template <bool HIRES>
void column_line(const picture_decoder& d, int x, int y1, int y2) {
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) line_point<HIRES>(d, x, y);
}

template <bool HIRES>
void row_line(const picture_decoder& d, int x1, int x2, int y) {
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    if constexpr (HIRES) gap_step(d, left, y);
    for (int x = left; x <= right; ++x) plot<HIRES>(d, x, y);
    if constexpr (HIRES) gap_step(d, right, y);
}

// Steps along the major axis; the minor axis error starts at half a step.
template <bool HIRES>
void slanted_line(const picture_decoder& d, int x1, int y1, int x2, int y2) {
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x2 > x1 ? 1 : -1, sy = y2 > y1 ? 1 : -1;
    const int n = std::max(dx, dy);
    const bool x_major = dx >= dy;  // on a diagonal, y counts as the minor axis
    int x_error = x_major ? 0 : n / 2;
    int y_error = x_major ? n / 2 : 0;
    int x = x1, y = y1;
    line_point<HIRES>(d, x, y);
    for (int i = 0; i < n; ++i) {
        y_error += dy;
        if (y_error >= n) {
            y_error -= n;
            y += sy;
        }
        x_error += dx;
        if (x_error >= n) {
            x_error -= n;
            x += sx;
        }
        line_point<HIRES>(d, x, y);
    }
    if constexpr (HIRES) line_point<HIRES>(d, x2, y2);
}

// Ends beyond the right or bottom edge are squashed onto it.
template <bool HIRES>
void line(const picture_decoder& d, int x1, int y1, int x2, int y2) {
    x1 = std::min(x1, width_of<HIRES> - 1);
    x2 = std::min(x2, width_of<HIRES> - 1);
    y1 = std::min(y1, ROWS - 1);
    y2 = std::min(y2, ROWS - 1);
    if (x1 == x2) column_line<HIRES>(d, x1, y1, y2);
    else if (y1 == y2) row_line<HIRES>(d, x1, x2, y1);
    else slanted_line<HIRES>(d, x1, y1, x2, y2);
}

// The fill stack.

// Moves on to the next segment, allocating it the first time; false when
// all MAX_STACK_SEGS are full.
[[gnu::noinline]] bool next_segment(picture_decoder& d) {
    fill_stack& s = d.fill;
    if (s.segment + 1 == MAX_STACK_SEGS) {
        if (!d.overflow_reported)
            console_print("Error: picture %d: the fill at offset %zu needs more than %d pending points; "
                          "the rest are dropped\n",
                          d.number, d.command_offset, MAX_STACK_SEGS * SEGMENT_POINTS);
        d.overflow_reported = true;
        return false;
    }
    ++s.segment;
    if (s.segment == int(s.stack.size())) s.stack.push_back(std::make_unique<fill_segment>());
    s.first = s.top = s.stack[size_t(s.segment)]->data();
    return true;
}

void previous_segment(fill_stack& s) {
    --s.segment;
    s.first = s.stack[size_t(s.segment)]->data();
    s.top = s.first + SEGMENT_POINTS;
}

inline void push_point(picture_decoder& d, int x, int y) {
    fill_stack& s = d.fill;
    if (s.top == s.first + SEGMENT_POINTS && !next_segment(d)) return;
    *s.top++ = {uint8_t(x), uint8_t(y)};
}

inline bool pop_point(picture_decoder& d, fill_point& point) {
    fill_stack& s = d.fill;
    if (s.top == s.first) {
        if (s.segment == 0) return false;
        previous_segment(s);
    }
    point = *--s.top;
    return true;
}

// Eight bytes of a row at a time: the high bit of each byte of the word
// at p for which (byte & mask) == want.
constexpr uint64_t EVERY_BYTE = 0x0101010101010101ULL;
constexpr uint64_t HIGH_BITS = 0x8080808080808080ULL;
constexpr uint64_t LOW_BITS = 0x7F7F7F7F7F7F7F7FULL;

struct byte_test {
    uint8_t mask, want;
    bool holds(uint8_t byte) const { return (byte & mask) == want; }
    uint64_t holding(const uint8_t* p) const {
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        const uint64_t v = (word & (EVERY_BYTE * mask)) ^ (EVERY_BYTE * want);  // 0 where the byte holds
        return ~(((v & LOW_BITS) + LOW_BITS) | v) & HIGH_BITS;
    }

    // The leftmost and rightmost columns of the run of holding bytes of the
    // row (LORES_WIDTH bytes) that column x belongs to.
    int run_left(const uint8_t* row, int x) const {
        while (x >= 8 && holding(row + x - 8) == HIGH_BITS) x -= 8;
        while (x > 0 && holds(row[x - 1])) --x;
        return x;
    }
    int run_right(const uint8_t* row, int x) const {
        while (x + 8 < LORES_WIDTH && holding(row + x + 1) == HIGH_BITS) x += 8;
        while (x < LORES_WIDTH - 1 && holds(row[x + 1])) ++x;
        return x;
    }

    // Calls start(x) with the first column of every run of holding bytes of
    // the row from column x1 to x2, left to right.
    template <typename Start>
    void each_run(const uint8_t* row, int x1, int x2, Start start) const {
        bool in_run = false;
        int x = x1;
        while (x <= x2) {
            if (x + 8 <= x2 + 1) {
                const uint64_t bits = holding(row + x);
                if (bits == HIGH_BITS || bits == 0) {
                    if (bits != 0 && !in_run) start(x);
                    in_run = bits != 0;
                    x += 8;
                    continue;
                }
            }
            const bool fillable = holds(row[x]);
            if (fillable && !in_run) start(x);
            in_run = fillable;
            ++x;
        }
    }
};

// What makes a byte fillable during one fill: (byte & mask) == want, and
// in hi-res also (pic_buffer byte & game_mask) == game_want.
struct fill_test {
    bool possible = false;
    uint8_t mask = 0, want = 0;
    uint8_t game_mask = 0, game_want = 0;
    bool holds(uint8_t byte) const { return (byte & mask) == want; }
};

// pic_buffer: a white pixel for a visual fill, else a pixel of priority 4
// for a priority fill; white and priority 4 themselves fill nothing.
fill_test lores_test(const picture_decoder& d) {
    if (d.visual_on) return {d.visual_colour != WHITE, 0x0F, WHITE};
    if (d.priority_on) return {d.priority_colour != FILLABLE_PRIORITY, 0xF0, FILLABLE_PRIORITY << 4};
    return {};
}

// hires_buffer: each condition that is on holds for both pixels of the
// pair, and pic_buffer already shows the fill.
fill_test hires_test(const picture_decoder& d) {
    fill_test test;
    test.possible = (d.visual_on || d.priority_on) && !(d.visual_on && d.visual_colour == WHITE) &&
                    !(d.priority_on && d.priority_colour == FILLABLE_PRIORITY);
    if (d.visual_on) {
        test.mask |= 0x0F;
        test.want |= WHITE;
        test.game_mask |= 0x0F;
        test.game_want |= d.visual_colour;
    }
    if (d.priority_on) {
        test.mask |= 0xF0;
        test.want |= FILLABLE_PRIORITY << 4;
        test.game_mask |= 0xF0;
        test.game_want |= uint8_t(d.priority_colour << 4);
    }
    return test;
}

// Plotting makes a pixel unfillable and nothing else, so the filled region
// is the same in any order: this fill goes a row span at a time, and pushes
// the first point of every run of fillable pixels below and above the span.
void lores_fill(picture_decoder& d, int x, int y) {
    const fill_test test = lores_test(d);
    if (!test.possible) return;
    const byte_test bytes{test.mask, test.want};
    const plot_bits bits(d);
    const auto push_runs = [&](int left, int right, int row) {
        bytes.each_run(&state.pic_buffer[size_t(row * LORES_WIDTH)], left, right,
                       [&](int column) { push_point(d, column, row); });
    };
    push_point(d, x, y);
    fill_point p;
    while (pop_point(d, p)) {
        uint8_t* row = &state.pic_buffer[size_t(p.y * LORES_WIDTH)];
        if (!test.holds(row[p.x])) continue;
        const int left = bytes.run_left(row, p.x), right = bytes.run_right(row, p.x);
        for (int c = left; c <= right; ++c) bits.apply(row[c]);
        if (p.y < ROWS - 1) push_runs(left, right, p.y + 1);
        if (p.y > 0) push_runs(left, right, p.y - 1);
    }
}

// pair points at the pair's left pixel in hires_buffer, game at its pixel in pic_buffer.
inline bool pair_fillable(const fill_test& test, const uint8_t* pair, const uint8_t* game) {
    return test.holds(pair[0]) && test.holds(pair[1]) && (*game & test.game_mask) == test.game_want;
}

// One hi-res fill: what may be filled, what the fill plots, and the pair
// at a point, seen in both planes.
struct hires_filler {
    picture_decoder& d;
    const fill_test test;
    const plot_bits bits;
    const bool visual;

    uint8_t* pair_at(const fill_point& p) const {
        return state.hires_buffer.data() + p.y * HIRES_WIDTH + 2 * p.x;
    }
    const uint8_t* game_at(const fill_point& p) const { return state.pic_buffer.data() + p.y * LORES_WIDTH + p.x; }
    bool fillable(const uint8_t* pair, const uint8_t* game) const { return pair_fillable(test, pair, game); }
    // A visual fill also plots a pixel next to the filled ones when it is white.
    void plot_if_white(uint8_t& pixel) const {
        if (visual && colour_of(pixel) == WHITE) bits.apply(pixel);
    }
};

// The pair itself: its left pixel, and its right one if white.
void fill_pair(const hires_filler& f, uint8_t* pair) {
    f.bits.apply(pair[0]);
    f.plot_if_white(pair[1]);
}

// The pairs to the left and right are filled later when they can be; where
// they can't, a visual fill plots the pixel next to this pair: on the left
// when it is white or the same colour as the pixel before it, on the right
// when it is white.
void spread_sideways(const hires_filler& f, const fill_point& p, uint8_t* pair, const uint8_t* game) {
    if (p.x > 0) {
        if (f.fillable(pair - 2, game - 1)) push_point(f.d, p.x - 1, p.y);
        else if (f.visual && (colour_of(pair[-1]) == WHITE || colour_of(pair[-1]) == colour_of(pair[-2])))
            f.bits.apply(pair[-1]);
    }
    if (p.x < LORES_WIDTH - 1) {
        if (f.fillable(pair + 2, game + 1)) push_point(f.d, p.x + 1, p.y);
        else f.plot_if_white(pair[2]);
    }
}

// The pairs below and above are filled later when they can be.
void spread_vertically(const hires_filler& f, const fill_point& p, const uint8_t* pair, const uint8_t* game) {
    if (p.y < ROWS - 1 && f.fillable(pair + HIRES_WIDTH, game + LORES_WIDTH)) push_point(f.d, p.x, p.y + 1);
    if (p.y > 0 && f.fillable(pair - HIRES_WIDTH, game - LORES_WIDTH)) push_point(f.d, p.x, p.y - 1);
}

// Point by point, as the fill is defined: pop a pair, fill it when it can
// be, plot beside it or push its neighbours.
void hires_fill_by_points(const hires_filler& f, int x, int y) {
    push_point(f.d, x, y);
    fill_point p;
    while (pop_point(f.d, p)) {
        uint8_t* pair = f.pair_at(p);
        const uint8_t* game = f.game_at(p);
        if (!f.fillable(pair, game)) continue;
        fill_pair(f, pair);
        spread_sideways(f, p, pair, game);
        spread_vertically(f, p, pair, game);
    }
}

// A row of pairs the fill covers, columns left to right inclusive.
struct fill_span {
    uint8_t y, left, right;
};

// The pairs of the fill being worked out, a byte each: OPEN_PAIR while
// fillable and not yet in the region, IN_REGION once in it, 0 otherwise.
// A row's bytes are worked out when the fill first reaches it, and belong
// to the fill whose generation the row has.
//
// Per process, as are the region below and its span buffers: the work space
// of the fills, kept from one to the next so that none allocates; each fill
// starts a generation of its own, so nothing of one reaches another.
constexpr uint8_t OPEN_PAIR = 1, IN_REGION = 2;
std::array<uint8_t, LORES_WIDTH * ROWS> pair_marks;
std::array<uint16_t, ROWS> row_generation;
uint16_t fill_generation = 0;

uint16_t next_fill_generation() {
    if (++fill_generation == 0) {
        row_generation.fill(0);
        fill_generation = 1;
    }
    return fill_generation;
}

// The region a fill covers: every pair joined to the start through
// fillable pairs left, right, below and above; plotting only ever makes
// pairs unfillable, so it is the same region the point by point fill
// covers, found a row span at a time without plotting anything.
struct hires_region {
    std::vector<fill_span> spans;
    std::vector<fill_point> seeds;
    uint16_t generation = 0;
    static constexpr byte_test OPEN{0xFF, OPEN_PAIR};

    bool marked(int x, int y) const {
        return row_generation[size_t(y)] == generation && pair_marks[size_t(y * LORES_WIDTH + x)] == IN_REGION;
    }

    // Row y's marks, worked out for this fill.
    uint8_t* marks(const fill_test& test, int y) {
        uint8_t* row = pair_marks.data() + y * LORES_WIDTH;
        if (row_generation[size_t(y)] == generation) return row;
        row_generation[size_t(y)] = generation;
        const uint8_t* pairs = state.hires_buffer.data() + y * HIRES_WIDTH;
        const uint8_t* game = state.pic_buffer.data() + y * LORES_WIDTH;
        // Without branches, so that many pairs are worked out at once.
        const uint8_t mask = test.mask, want = test.want, game_mask = test.game_mask, game_want = test.game_want;
        for (int x = 0; x < LORES_WIDTH; ++x)
            row[x] = uint8_t(((pairs[2 * x] & mask) == want) & ((pairs[2 * x + 1] & mask) == want) &
                             ((game[x] & game_mask) == game_want));
        return row;
    }

    void find(const fill_test& test, int x, int y) {
        spans.clear();
        seeds.clear();
        generation = next_fill_generation();
        seeds.push_back({uint8_t(x), uint8_t(y)});
        while (!seeds.empty()) {
            const fill_point p = seeds.back();
            seeds.pop_back();
            uint8_t* row = marks(test, p.y);
            if (row[p.x] != OPEN_PAIR) continue;
            const int left = OPEN.run_left(row, p.x), right = OPEN.run_right(row, p.x);
            std::fill(row + left, row + right + 1, IN_REGION);
            spans.push_back({p.y, uint8_t(left), uint8_t(right)});
            if (p.y < ROWS - 1) seed_runs(test, left, right, p.y + 1);
            if (p.y > 0) seed_runs(test, left, right, p.y - 1);
        }
    }

    void seed_runs(const fill_test& test, int x1, int x2, int y) {
        OPEN.each_run(marks(test, y), x1, x2, [this, y](int x) { seeds.push_back({uint8_t(x), uint8_t(y)}); });
    }
};

hires_region region;
// Per process: how a hires fill finds its pixels; the points are only ever
// chosen to compare them with the spans, by a test that puts them back.
hires_fill_mode fill_mode = hires_fill_mode::spans;

// The pixel beside a span that its pairs' visual fill plots, when it does:
// the right pixel of the pair on its left if white or the same colour as
// the pixel before it, the left pixel of the pair on its right if white.
bool plots_left_side(const uint8_t* pair) {
    return colour_of(pair[1]) == WHITE || colour_of(pair[1]) == colour_of(pair[0]);
}

// The one case where the point by point order shows: a pair outside the
// region between two of its pairs, its left pixel white (the fill on its
// left plots it first or not) and its right pixel of the visual colour
// with something left for the plot to change, so whether the fill on its
// right plots that pixel depends on which side came first.
bool order_shows(const hires_filler& f) {
    for (const fill_span& span : region.spans) {
        if (span.left < 2 || !region.marked(span.left - 2, span.y)) continue;
        const uint8_t* between = f.pair_at({uint8_t(span.left - 1), span.y});
        if (colour_of(between[0]) != WHITE || colour_of(between[1]) != f.d.visual_colour) continue;
        uint8_t plotted = between[1];
        f.bits.apply(plotted);
        if (plotted != between[1]) return true;
    }
    return false;
}

// A hi-res fill goes a span at a time unless the order shows. The point by
// point fill never runs out of pending points: a pair is pushed once for
// each of its neighbours filled before it, so it pushes at most one point
// per two neighbouring pairs, at most 53,433 in the whole picture.
void hires_fill(picture_decoder& d, int x, int y) {
    const hires_filler f{d, hires_test(d), plot_bits(d), d.visual_on};
    if (!f.test.possible) return;
    if (!f.fillable(f.pair_at({uint8_t(x), uint8_t(y)}), f.game_at({uint8_t(x), uint8_t(y)}))) return;
    if (fill_mode == hires_fill_mode::spans) region.find(f.test, x, y);
    if (fill_mode == hires_fill_mode::points || (f.visual && order_shows(f))) {
        hires_fill_by_points(f, x, y);
        return;
    }
    for (const fill_span& span : region.spans) {
        uint8_t* row = state.hires_buffer.data() + span.y * HIRES_WIDTH;
        if (f.visual && span.left > 0 && plots_left_side(row + 2 * span.left - 2)) f.bits.apply(row[2 * span.left - 1]);
        if (span.right < LORES_WIDTH - 1) f.plot_if_white(row[2 * span.right + 2]);
        for (int c = span.left; c <= span.right; ++c) fill_pair(f, row + 2 * c);
    }
}

// Fill points are game pixels in both passes. One outside the picture
// fills nothing.
template <bool HIRES>
void fill(picture_decoder& d, int x, int y) {
    if (x >= LORES_WIDTH || y >= ROWS) {
        if (!HIRES)
            console_print("Error: picture %d: the fill at offset %zu starts outside the picture, at (%d, %d)\n",
                          d.number, d.command_offset, x, y);
        return;
    }
    if constexpr (HIRES) hires_fill(d, x, y);
    else lores_fill(d, x, y);
}

// Pens.

bool shape_bit(int size, int k) {
    return (PEN_SHAPES[size_t(size)][size_t(k / 8)] >> (7 - k % 8)) & 1;
}

bool texture_bit(int t) { return (SPLATTER_TEXTURE[size_t(t / 8)] >> (7 - t % 8)) & 1; }

template <bool HIRES>
void pen_dot(const picture_decoder& d, int c, int r, bool splatter) {
    if constexpr (!HIRES) {
        plot<false>(d, c, r);
    } else if (splatter) {
        // Hi-res splatter scatters the texture over the pair at random.
        if (random_below(4) != 0) plot<true>(d, 2 * c, r);
        if (random_below(4) == 0) plot<true>(d, 2 * c + 1, r);
    } else {
        plot<true>(d, 2 * c, r);
        plot<true>(d, 2 * c + 1, r);
    }
}

template <bool HIRES>
void pen_plot(const picture_decoder& d, int x, int y) {
    const int s = d.pen_style & PEN_SIZE_BITS;
    const bool rectangle = d.pen_style & PEN_RECTANGLE;
    const bool splatter = d.pen_style & PEN_SPLATTER;
    int t = SPLATTER_START[d.pattern_number];
    if (x < s) x = s - 1;
    if (y < s) y = s;
    int k = 0;
    for (int r = y - s; r <= y + s; ++r) {
        for (int c = x - (s + 1) / 2; c <= x + s / 2; ++c, ++k) {
            if (!rectangle && !shape_bit(s, k)) continue;
            if (splatter) {
                const bool set = texture_bit(t);
                t = (t + 1) % TEXTURE_BITS;
                if (!set) continue;
            }
            pen_dot<HIRES>(d, c, r, splatter);
        }
    }
}

// The commands, each in the form of one pass.

template <bool HIRES>
void set_visual(picture_decoder& d) {
    int v;
    if (!any_byte(d, v)) return;
    d.visual_colour = uint8_t(v & 0x0F);
    d.visual_on = true;
}

template <bool HIRES>
void visual_off(picture_decoder& d) {
    d.visual_on = false;
}

template <bool HIRES>
void set_priority(picture_decoder& d) {
    int v;
    if (!any_byte(d, v)) return;
    d.priority_colour = uint8_t(v & 0x0F);
    d.priority_on = true;
}

template <bool HIRES>
void priority_off(picture_decoder& d) {
    d.priority_on = false;
}

// The start point of a line command is taken whatever its bytes' values.
template <bool HIRES>
bool start_point(picture_decoder& d, int& x, int& y) {
    if (!any_byte(d, x) || !any_byte(d, y)) return false;
    x = scale_x<HIRES>(x);
    plot<HIRES>(d, x, y);
    return true;
}

// Corner lines: alternately vertical and horizontal moves.
template <bool HIRES>
void corner_line(picture_decoder& d, bool vertical) {
    int x, y, value;
    if (!start_point<HIRES>(d, x, y)) return;
    while (next_argument(d, value)) {
        if (vertical) {
            line<HIRES>(d, x, y, x, value);
            y = value;
        } else {
            line<HIRES>(d, x, y, scale_x<HIRES>(value), y);
            x = scale_x<HIRES>(value);
        }
        vertical = !vertical;
    }
}

template <bool HIRES>
void y_corner(picture_decoder& d) {
    corner_line<HIRES>(d, true);
}

template <bool HIRES>
void x_corner(picture_decoder& d) {
    corner_line<HIRES>(d, false);
}

template <bool HIRES>
void absolute_line(picture_decoder& d) {
    int x, y, nx, ny;
    if (!start_point<HIRES>(d, x, y)) return;
    while (next_argument(d, nx) && next_argument(d, ny)) {
        nx = scale_x<HIRES>(nx);
        line<HIRES>(d, x, y, nx, ny);
        x = nx;
        y = ny;
    }
}

// Each byte moves by dx in bits 4-6 (bit 7 the sign) and dy in bits 0-2
// (bit 3 the sign).
template <bool HIRES>
void relative_line(picture_decoder& d) {
    int x, y, b;
    if (!start_point<HIRES>(d, x, y)) return;
    while (next_argument(d, b)) {
        const int dx = (b >> 4) & 7, dy = b & 7;
        const int nx = x + scale_x<HIRES>(b & 0x80 ? -dx : dx);
        const int ny = y + (b & 0x08 ? -dy : dy);
        line<HIRES>(d, x, y, nx, ny);
        x = nx;
        y = ny;
    }
}

template <bool HIRES>
void flood_fill(picture_decoder& d) {
    int x, y;
    while (next_argument(d, x) && next_argument(d, y)) fill<HIRES>(d, x, y);
}

template <bool HIRES>
void set_pen(picture_decoder& d) {
    int s;
    if (any_byte(d, s)) d.pen_style = uint8_t(s);
}

template <bool HIRES>
void plot_with_pen(picture_decoder& d) {
    int p, x, y;
    for (;;) {
        if (d.pen_style & PEN_SPLATTER) {
            if (!next_argument(d, p)) return;
            d.pattern_number = uint8_t(p / 2);
        }
        if (!next_argument(d, x) || !next_argument(d, y)) return;
        pen_plot<HIRES>(d, x, y);
    }
}

using command_form = void (*)(picture_decoder&);

struct picture_command {
    command_form pic_form;
    command_form hires_form;
};

// The commands 0xF0..0xFA in code order.
constexpr std::array<picture_command, LAST_COMMAND - FIRST_COMMAND + 1> PICTURE_COMMANDS = {{
    {set_visual<false>, set_visual<true>},        // 0xF0 visual colour, visual on
    {visual_off<false>, visual_off<true>},        // 0xF1 visual off
    {set_priority<false>, set_priority<true>},    // 0xF2 priority colour, priority on
    {priority_off<false>, priority_off<true>},    // 0xF3 priority off
    {y_corner<false>, y_corner<true>},            // 0xF4 corner line, vertical first
    {x_corner<false>, x_corner<true>},            // 0xF5 corner line, horizontal first
    {absolute_line<false>, absolute_line<true>},  // 0xF6 absolute line
    {relative_line<false>, relative_line<true>},  // 0xF7 relative line
    {flood_fill<false>, flood_fill<true>},        // 0xF8 flood fill
    {set_pen<false>, set_pen<true>},              // 0xF9 pen style
    {plot_with_pen<false>, plot_with_pen<true>},  // 0xFA pen plots
}};

void reset_decoder(picture_decoder& d, int number, byte_view data) {
    d = picture_decoder{};
    d.number = number;
    d.data = data;
    d.fill.stack.reserve(MAX_STACK_SEGS);
    d.fill.stack.push_back(std::make_unique<fill_segment>());
    d.fill.first = d.fill.top = d.fill.stack[0]->data();
}

// Runs every command twice, first into pic_buffer, then from the same
// arguments into hires_buffer. Any byte other than a command ends the picture.
void decode_picture(picture_decoder& d, int number, byte_view data) {
    reset_decoder(d, number, data);
    while (d.position < d.data.size()) {
        const size_t command = d.position++;
        const uint8_t code = uint8_t(d.data.u8(command));
        if (code < FIRST_COMMAND || code > LAST_COMMAND) break;
        const picture_command& row = PICTURE_COMMANDS[code - FIRST_COMMAND];
        d.command_offset = command;
        row.pic_form(d);
        d.position = command + 1;
        row.hires_form(d);
    }
    d.fill = fill_stack{};
}

}  // namespace

void set_hires_fill_mode(hires_fill_mode mode) { fill_mode = mode; }

int draw_picture(int n, int clear) {
    n &= 255;
    const resource_buffer& data = state.pictures[size_t(n)].data;
    if (!(state.dir_pic[size_t(n)].entry_flags & ENTRY_LOADED) || data.size() < RESOURCE_PADDING) {
        console_print("draw_picture: picture %d is not loaded\n", n);
        return STATUS_RESOURCE;
    }
    if (clear) {
        state.pic_buffer.fill(CLEARED_BYTE);
        state.hires_buffer.fill(CLEARED_BYTE);
    }
    picture_decoder decoder;
    decode_picture(decoder, n, resource_data(data));
    fix_hires_picture();
    return STATUS_OK;
}

// Two hi-res pixels per game pixel. Past the end of the buffers, the
// missing neighbours count as cleared bytes, so the last pixel of the
// picture is mended like every other. Written without branches, so the
// loop below runs many pixels at once.
uint8_t fixed_pixel(uint8_t h, uint8_t h_next, uint8_t l, uint8_t l_next) {
    const bool white = colour_of(h) == WHITE && colour_of(l) != WHITE;
    const uint8_t replacement = colour_of(h_next) != WHITE ? h_next : l;
    h = white ? replacement : h;
    const bool cleared = priority_of(h) == FILLABLE_PRIORITY && priority_of(l) != FILLABLE_PRIORITY &&
                         priority_of(l_next) != FILLABLE_PRIORITY;
    return cleared ? uint8_t((h & 0x0F) | (l & 0xF0)) : h;
}

// Each row at once: its hi-res bytes with the byte after them (the first
// of the next row, not mended yet), and its game bytes doubled, followed by
// the game byte after the row's last, so the game byte after pixel i's own
// is two places on.
void fix_hires_picture() {
    std::array<uint8_t, HIRES_WIDTH + 1> pixels;
    std::array<uint8_t, HIRES_WIDTH + 2> game;
    for (int y = 0; y < ROWS; ++y) {
        uint8_t* row = state.hires_buffer.data() + y * HIRES_WIDTH;
        const uint8_t* pic = state.pic_buffer.data() + y * LORES_WIDTH;
        const bool last_row = y == ROWS - 1;
        std::copy_n(row, HIRES_WIDTH, pixels.data());
        pixels[HIRES_WIDTH] = last_row ? CLEARED_BYTE : row[HIRES_WIDTH];
        for (int x = 0; x < LORES_WIDTH; ++x) game[size_t(2 * x)] = game[size_t(2 * x + 1)] = pic[x];
        game[HIRES_WIDTH] = game[HIRES_WIDTH + 1] = last_row ? CLEARED_BYTE : pic[LORES_WIDTH];
        for (size_t i = 0; i < size_t(HIRES_WIDTH); ++i) row[i] = fixed_pixel(pixels[i], pixels[i + 1], game[i], game[i + 2]);
    }
}

void unload_picture(int n) {
    dir_entry& entry = state.dir_pic[size_t(n & 255)];
    if (!(entry.entry_flags & ENTRY_LOADED)) return;
    state.pictures[size_t(n & 255)].data = resource_buffer{};
    entry.entry_flags &= uint8_t(~ENTRY_LOADED);
}

}  // namespace korvel
