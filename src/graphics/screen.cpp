/*
 * Holds two indexed-colour planes of frame size, the game frame and the console, and mixes them
 * only as rows leave for the display, so the console never damages the picture beneath it. Drawing
 * calls write a plane; refresh_rect then sends rows through put_row and shown_row and widens the
 * dirty rectangle that flush_screen later hands to the driver. Game-area bytes carry a colour and
 * a priority nibble, and show_game_area picks one of them while copying rows into the frame.
 * Planes, overlay height, dirty rectangle and merge row live in the context's screen record, while
 * the palette is per process. The upper palette half is derived from the lower, so it must be
 * recomputed after the lower changes.
 */
#include "graphics/screen.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <vector>

#include "core/context.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/options.h"
#include "core/platform_driver.h"
#include "core/status.h"
#include "graphics/colours.h"
#include "graphics/font.h"

namespace korvel {

namespace {

using plane = std::array<uint8_t, FRAME_WIDTH * FRAME_HEIGHT>;

screen_record& rec() { return ctx().screen; }

constexpr int GLYPH_SIZE = 8;

// The fixed half of the palette; 16..31 are computed by init_graphics.
constexpr std::array<palette_entry, PALETTE_SIZE> BASE_PALETTE = {{
    {0, 0, 0},     // 0 black
    {0, 0, 63},    // 1 blue
    {0, 42, 0},    // 2 green
    {0, 42, 42},   // 3 cyan
    {51, 0, 0},    // 4 red
    {47, 28, 55},  // 5 magenta
    {35, 20, 0},   // 6 brown
    {47, 47, 47},  // 7 light grey
    {21, 21, 21},  // 8 dark grey
    {0, 47, 63},   // 9 light blue
    {0, 51, 21},   // 10 light green
    {21, 63, 63},  // 11 light cyan
    {63, 39, 35},  // 12 light red
    {63, 21, 63},  // 13 light magenta
    {59, 59, 0},   // 14 yellow
    {63, 63, 63},  // 15 white
}};

// The colours of IBM's EGA as its 6-bit components give them: thirds of
// full intensity (0x00, 0x2A, 0x15, 0x3F), brown with its green halved.
constexpr std::array<palette_entry, DIMMED_COLOURS> EGA_COLOURS = {{
    {0, 0, 0},     // 0 black
    {0, 0, 42},    // 1 blue
    {0, 42, 0},    // 2 green
    {0, 42, 42},   // 3 cyan
    {42, 0, 0},    // 4 red
    {42, 0, 42},   // 5 magenta
    {42, 21, 0},   // 6 brown
    {42, 42, 42},  // 7 light grey
    {21, 21, 21},  // 8 dark grey
    {21, 21, 63},  // 9 light blue
    {21, 63, 21},  // 10 light green
    {21, 63, 63},  // 11 light cyan
    {63, 21, 21},  // 12 light red
    {63, 21, 63},  // 13 light magenta
    {63, 63, 21},  // 14 yellow
    {63, 63, 63},  // 15 white
}};

// Squeezes 0..63 into 12..27: 0 gives 48 / 4 = 12 and 63 gives 111 / 4 = 27. Black therefore turns
// dark grey under the console while bright colours fall far back.
uint8_t dim_component(uint8_t c) { return uint8_t((c + 48) / 4); }

// The same colour from the dimmed half of the palette. A pixel already in the
// dimmed half stays where it is, so the driver never sees an index past 31.
uint8_t dimmed(uint8_t pixel) { return uint8_t(DIMMED_COLOURS | (pixel & 15)); }

bool in_frame(int x, int y) { return x >= 0 && x < FRAME_WIDTH && y >= 0 && y < FRAME_HEIGHT; }

// A rectangle wholly outside comes back inverted, not as an error: columns 330..340 become
// 330..319. Callers test is_empty before they index a plane with the result.
screen_rect clip_to_frame(int x1, int y1, int x2, int y2) {
    return {std::max(x1, 0), std::max(y1, 0), std::min(x2, FRAME_WIDTH - 1),
            std::min(y2, FRAME_HEIGHT - 1)};
}

bool is_empty(const screen_rect& r) { return r.x1 > r.x2 || r.y1 > r.y2; }

// Offset of frame pixel (x, y) in a buffer packed from the rectangle whose top
// left is (x1, y1) and whose rows are width bytes long.
ptrdiff_t packed_index(int x, int y, int x1, int y1, int width) {
    // Widened before the subtraction so that far-off corners do not overflow int. With the corner
    // at (-2, 5) and width 10, pixel (0, 6) lies at 1 * 10 + 2 = 12.
    return (ptrdiff_t(y) - y1) * width + (ptrdiff_t(x) - x1);
}

void plot(plane& target, int x, int y, int colour) {
    if (in_frame(x, y)) target[frame_index(x, y)] = uint8_t(colour);
}

// Passing y as both edges lets the clip reject a row above or below the frame too. Like
// frame_column_fill it writes the frame without refreshing, which is left to the caller.
void frame_row_fill(int x1, int x2, int y, int colour) {
    const screen_rect r = clip_to_frame(x1, y, x2, y);
    if (is_empty(r)) return;
    std::fill_n(&frame_buffer()[frame_index(r.x1, y)], r.x2 - r.x1 + 1, uint8_t(colour));
}

void frame_column_fill(int x, int y1, int y2, int colour) {
    if (x < 0 || x >= FRAME_WIDTH) return;
    for (int y = std::max(y1, 0); y <= std::min(y2, FRAME_HEIGHT - 1); ++y)
        frame_buffer()[frame_index(x, y)] = uint8_t(colour);
}

}  // namespace

plane& frame_buffer() { return rec().frame_buffer; }
plane& console_layer() { return rec().console_layer; }

// Per process: the display's colours, chosen at start-up or on the
// settings screen, and their name.
std::array<palette_entry, PALETTE_SIZE> palette = BASE_PALETTE;
std::string palette_chosen = "korvel";

// Choosing "korvel" replaces all 32 entries, leaving 16..31 zero, while "ega" replaces just 0..15.
// Either way the upper half does not match until dim_palette has run.
bool select_palette(const std::string& name) {
    if (name == "korvel") palette = BASE_PALETTE;
    else if (name == "ega") {
        std::copy(EGA_COLOURS.begin(), EGA_COLOURS.end(), palette.begin());
        // Set after the copy, which brings the flag in as false. A component of 21 then expands to
        // 84 | 1 = 85 instead of 84.
        for (int i = 0; i < DIMMED_COLOURS; ++i) palette[size_t(i)].repeat_top_bits = true;
    }
    else return false;
    palette_chosen = name;
    return true;
}

const std::string& palette_name() { return palette_chosen; }

namespace {

// Reads entries 0..15 and writes 16..31, so running it again changes nothing. The expansion flag
// is carried along so that both halves convert to 8 bits in the same way.
void dim_palette() {
    for (int i = 0; i < DIMMED_COLOURS; ++i) {
        const palette_entry& c = palette[i];
        palette[DIMMED_COLOURS + i] = {dim_component(c.r), dim_component(c.g), dim_component(c.b), c.repeat_top_bits};
    }
}

}  // namespace

bool change_palette(const std::string& name) {
    if (!select_palette(name)) return false;
    dim_palette();
    // Told last, when both halves are complete. Without a driver the new colours simply wait in
    // palette.
    if (platform_installed()) platform().colours_changed();
    return true;
}

void select_charset(charset set) { rec().text_charset = set; }

charset selected_charset() { return rec().text_charset; }

int init_graphics() {
    // Done before the driver opens, so that open_display finds all 32 colours ready.
    dim_palette();
    if (!platform_installed()) {
        console_print("init_graphics: no display driver to open\n");
        return STATUS_DISPLAY;
    }
    return platform().open_display();
}

// With no driver installed there is nothing to close, and that counts as success.
int close_graphics() { return platform_installed() ? platform().close_display() : STATUS_OK; }

// Clips the segment before shown_row, which indexes the console plane and merge_row without checks
// of its own.
void put_row(int x, int y, int len, const uint8_t* pixels) {
    if (!platform_installed() || y < 0 || y >= FRAME_HEIGHT || len < 1 || x >= FRAME_WIDTH) return;
    if (x < 0) {
        // Wholly left of the frame. Otherwise the hidden pixels are skipped: x = -3 with len = 10
        // sends 7 pixels, starting with pixels[3], at column 0.
        if (x <= -len) return;
        pixels += -x;
        len += x;
        x = 0;
    }
    len = std::min(len, FRAME_WIDTH - x);
    platform().write_row(x, y, len, shown_row(x, y, len, pixels));
}

const uint8_t* shown_row(int x, int y, int len, const uint8_t* pixels) {
    // The console's bottom rows cover the top of the screen; row 199 never shows.
    const int overlay = std::clamp(rec().overlay_rows, 0, FRAME_HEIGHT - 1);
    if (y >= overlay) return pixels;
    // The overlay slides down from the top like a blind. With 100 rows shown, frame row 0 takes
    // console row 99 and frame row 99 takes console row 198.
    const uint8_t* console_row = &console_layer()[frame_index(x, FRAME_HEIGHT - 1 - overlay + y)];
    // A nonzero console pixel wins; a zero one lets the frame pixel through in its dimmed colour.
    // pixels[0] belongs to column x, not to column 0.
    for (int i = 0; i < len; ++i)
        rec().merge_row[size_t(i)] = console_row[i] ? console_row[i] : dimmed(pixels[i]);
    return rec().merge_row.data();
}

// Each row is copied out before the next shown_row call, because rows under the console share
// merge_row.
std::vector<uint8_t> shown_screen() {
    std::vector<uint8_t> screen(frame_buffer().size());
    for (int y = 0; y < FRAME_HEIGHT; ++y)
        std::copy_n(shown_row(0, y, FRAME_WIDTH, &frame_buffer()[frame_index(0, y)]), FRAME_WIDTH,
                    &screen[frame_index(0, y)]);
    return screen;
}

void refresh_rect(int x1, int y1, int x2, int y2) {
    const screen_rect r = clip_to_frame(x1, y1, x2, y2);
    if (is_empty(r)) return;
    // The dirty rectangle grows even when no driver is installed; put_row then does nothing and
    // flush_screen still empties the rectangle.
    grow_dirty_rect(r);
    for (int y = r.y1; y <= r.y2; ++y)
        put_row(r.x1, y, r.x2 - r.x1 + 1, &frame_buffer()[frame_index(r.x1, y)]);
}

void refresh_game_rect(int x1, int y1, int x2, int y2) {
    // Keeps the doubling from overflowing; every game column fits the range.
    x1 = std::clamp(x1, -1, GAME_WIDTH);
    // The limits lie one column outside on either side, so a rectangle beyond the game area stays
    // empty after doubling. Game columns 10..12 become frame columns 20..25, hence the + 1 on the
    // right edge.
    x2 = std::clamp(x2, -1, GAME_WIDTH);
    refresh_rect(2 * x1, y1, 2 * x2 + 1, y2);
}

void refresh_screen() { refresh_rect(0, 0, FRAME_WIDTH - 1, FRAME_HEIGHT - 1); }

// Takes the union with the pending rectangle. r must not be empty, since an inverted one could
// still stretch an edge; refresh_rect checks this first.
void grow_dirty_rect(const screen_rect& r) {
    rec().dirty.x1 = std::min(rec().dirty.x1, r.x1);
    rec().dirty.y1 = std::min(rec().dirty.y1, r.y1);
    rec().dirty.x2 = std::max(rec().dirty.x2, r.x2);
    rec().dirty.y2 = std::max(rec().dirty.y2, r.y2);
}

const screen_rect& dirty_rect() { return rec().dirty; }

int show_priority() { return rec().priority_shown; }
// Affects the next copy of game rows; pixels already in the frame keep the nibble they were made
// from until show_game_area runs again.
void set_show_priority(int on) { rec().priority_shown = on; }
int console_height() { return rec().overlay_rows; }
// Stored as given, since shown_row clamps it on use. Nothing is redrawn here: rows covered or
// uncovered change on the display at their next refresh.
void set_console_height(int rows) { rec().overlay_rows = rows; }

void flush_screen() {
    if (!is_empty(rec().dirty) && platform_installed()) platform().show_rect(rec().dirty.x1, rec().dirty.y1, rec().dirty.x2, rec().dirty.y2);
    rec().dirty = EMPTY_RECT;
}

void clear_screen(int colour) {
    frame_buffer().fill(uint8_t(colour));
    refresh_screen();
}

void clear_console_layer(int row) {
    row = std::clamp(row, 0, FRAME_HEIGHT);
    // Clears from row to the bottom of the plane. Row 200 gives an empty range, and the display
    // keeps the old rows until they are refreshed.
    std::fill(console_layer().begin() + ptrdiff_t(frame_index(0, row)), console_layer().end(), uint8_t(0));
}

void save_rect(int x1, int y1, int x2, int y2, uint8_t* buffer) {
    const screen_rect r = clip_to_frame(x1, y1, x2, y2);
    if (is_empty(r)) return;
    // The unclipped width, so that the buffer layout depends on the caller's rectangle alone. For
    // columns -2..7 the width is 10 and frame column 0 lands at offset 2 of its row. restore_rect
    // computes the same offsets and must get the same coordinates.
    const int width = x2 - x1 + 1;
    for (int y = r.y1; y <= r.y2; ++y)
        std::copy_n(&frame_buffer()[frame_index(r.x1, y)], r.x2 - r.x1 + 1,
                    buffer + packed_index(r.x1, y, x1, y1, width));
}

void restore_rect(int x1, int y1, int x2, int y2, const uint8_t* buffer) {
    const screen_rect r = clip_to_frame(x1, y1, x2, y2);
    if (is_empty(r)) return;
    const int width = x2 - x1 + 1;
    for (int y = r.y1; y <= r.y2; ++y)
        std::copy_n(buffer + packed_index(r.x1, y, x1, y1, width), r.x2 - r.x1 + 1,
                    &frame_buffer()[frame_index(r.x1, y)]);
    refresh_rect(x1, y1, x2, y2);
}

// Bit 0x80 of a glyph row is the leftmost pixel. Clear bits are painted in bg, so the old
// character vanishes; in the console layer a bg of 0 makes them transparent.
void put_char(int layer, int x, int y, uint8_t code, int fg, int bg) {
    plane& target = layer == 0 ? frame_buffer() : console_layer();
    const glyph_rows& glyph = glyph_in(rec().text_charset, code);
    for (int row = 0; row < GLYPH_SIZE; ++row)
        for (int col = 0; col < GLYPH_SIZE; ++col)
            plot(target, x + col, y + row, (glyph[size_t(row)] & (0x80 >> col)) ? fg : bg);
    refresh_rect(x, y, x + GLYPH_SIZE - 1, y + GLYPH_SIZE - 1);
}

void put_cell_char(int column, int row, uint8_t code, int fg, int bg) {
    put_char(0, GLYPH_SIZE * column, GLYPH_SIZE * row, code, fg, bg);
}

// Writes the frame without refreshing; draw_box, for one, refreshes once after all its parts are
// drawn.
void fill_rect(int x1, int y1, int x2, int y2, int colour) {
    x1 = std::min(x1, FRAME_WIDTH - 1);
    x2 = std::min(x2, FRAME_WIDTH - 1);
    y1 = std::min(y1, FRAME_HEIGHT - 1);
    y2 = std::min(y2, FRAME_HEIGHT - 1);
    for (int y = std::max(y1, 0); y <= y2; ++y) frame_row_fill(x1, x2, y, colour);
}

// The columns come after the rows and so own the corners: top right gets c2 and bottom left gets
// c1.
void draw_bevel(int x1, int y1, int x2, int y2, int c1, int c2) {
    frame_row_fill(x1, x2, y1, c1);
    frame_row_fill(x1, x2, y2, c2);
    frame_column_fill(x1, y1, y2, c1);
    frame_column_fill(x2, y1, y2, c2);
}

void draw_box(int x1, int y1, int x2, int y2, int inset) {
    x1 += inset;
    y1 += inset;
    x2 -= inset;
    y2 -= inset;
    fill_rect(x1, y1, x2, y2, LIGHT_GREY);
    draw_bevel(x1, y1, x2, y2, WHITE, DARK_GREY);
    // The inner bevel swaps the two colours, so the middle looks sunk into the raised border.
    if (inset > 0) draw_bevel(x1 + 3, y1 + 3, x2 - 3, y2 - 3, DARK_GREY, WHITE);
    refresh_rect(x1, y1, x2, y2);
}

void draw_button(int x, int y, const std::string& label, bool focused, bool pressed) {
    // Two pixels past the label's cells plus one: a 4-letter label at x = 100 gives 134, a face
    // edge of 97..134 and a focus frame of 95..136.
    const int right = x + GLYPH_SIZE * int(label.size()) + 2;
    draw_bevel(x - 3, y - 3, right, y + 10, pressed ? DARK_GREY : WHITE, pressed ? WHITE : DARK_GREY);
    const int shift = pressed ? 1 : 0;
    for (size_t k = 0; k < label.size(); ++k)
        put_char(0, x + GLYPH_SIZE * int(k) + shift, y + shift, uint8_t(label[k]), BLACK, LIGHT_GREY);
    // Drawn in light grey when unfocused, which wipes out an earlier focus frame.
    draw_bevel(x - 5, y - 5, right + 2, y + 12, focused ? DARK_GREY : LIGHT_GREY, focused ? WHITE : LIGHT_GREY);
    refresh_rect(x - 5, y - 5, right + 2, y + 12);
}


namespace {

// The shown nibble of each game byte, rec().priority_shown decided once per row.
template <bool PRIORITY>
uint8_t shown_nibble(uint8_t byte) {
    // A byte of 0x4F shows as 4 with PRIORITY and as 15 without.
    return uint8_t(PRIORITY ? byte >> 4 : byte & 15);
}

template <bool PRIORITY>
void double_row(uint8_t* target, const uint8_t* source, int count) {
    for (int i = 0; i < count; ++i) target[2 * i] = target[2 * i + 1] = shown_nibble<PRIORITY>(source[i]);
}

// Sixteen bytes' nibbles at once.
using sixteen_bytes = uint8_t __attribute__((vector_size(16)));

template <bool PRIORITY>
void copy_sixteen(uint8_t* target, const uint8_t* source) {
    sixteen_bytes bytes;
    std::memcpy(&bytes, source, sizeof bytes);
    bytes = (PRIORITY ? bytes >> 4 : bytes) & 15;
    std::memcpy(target, &bytes, sizeof bytes);
}

// Rows are short: sixteen (or eight) bytes at a time, the last ones
// overlapping those before them instead of a byte-by-byte tail.
template <bool PRIORITY>
void copy_eight(uint8_t* target, const uint8_t* source) {
    uint64_t word;
    std::memcpy(&word, source, sizeof word);
    // The shift drags each byte's low bits into its neighbour, and the mask removes them. Bytes
    // 0x4F and 0x2A become 4 and 2 in either byte order.
    word = (PRIORITY ? word >> 4 : word) & 0x0F0F0F0F0F0F0F0FULL;
    std::memcpy(target, &word, sizeof word);
}

template <bool PRIORITY>
void copy_row(uint8_t* target, const uint8_t* source, int count) {
    // Too short for a block: one that ends at the row's end would start before its beginning.
    if (count < 8) {
        for (int i = 0; i < count; ++i) target[i] = shown_nibble<PRIORITY>(source[i]);
        return;
    }
    if (count < 16) {
        copy_eight<PRIORITY>(target, source);
        copy_eight<PRIORITY>(target + count - 8, source + count - 8);
        return;
    }
    // For 20 bytes the loop copies 0..15 and the closing block 4..19. The overlap gets equal
    // values twice, because both blocks read source and not target.
    for (int i = 0; i + 16 <= count; i += 16) copy_sixteen<PRIORITY>(target + i, source + i);
    copy_sixteen<PRIORITY>(target + count - 16, source + count - 16);
}

}  // namespace

void put_game_row(int x, int y, int len, const uint8_t* source) {
    // Bounding x first keeps the sums below from overflowing.
    if (y < 0 || y >= FRAME_HEIGHT || x < -GAME_WIDTH || x > GAME_WIDTH) return;
    // With x = -10 and len = 30, source bytes 10..29 fill frame columns 0..39.
    const int first = std::max(0, -x);
    const int end = std::min(len, GAME_WIDTH - x);
    if (end <= first) return;
    uint8_t* target = &frame_buffer()[frame_index(2 * (x + first), y)];
    if (rec().priority_shown) double_row<true>(target, source + first, end - first);
    else double_row<false>(target, source + first, end - first);
}

void put_hires_row(int x, int y, int len, const uint8_t* source) {
    if (y < 0 || y >= FRAME_HEIGHT || x < -HIRES_WIDTH || x > GAME_WIDTH) return;
    // x counts game pixels but len and first count hi-res ones, so x = -5 skips 10 source bytes.
    const int first = std::max(0, -2 * x);
    const int end = std::min(len, HIRES_WIDTH - 2 * x);
    if (end <= first) return;
    uint8_t* target = &frame_buffer()[frame_index(2 * x + first, y)];
    if (rec().priority_shown) copy_row<true>(target, source + first, end - first);
    else copy_row<false>(target, source + first, end - first);
}

void show_game_area() {
    // A play area starting below text row 4 hangs off the frame: its lower rows are dropped.
    const int top = play_area_top();
    for (int row = 0; row < GAME_HEIGHT; ++row) {
        if (options.hires_mode)
            put_hires_row(0, top + row, HIRES_WIDTH, &state.hires_buffer[size_t(row) * HIRES_WIDTH]);
        else
            put_game_row(0, top + row, GAME_WIDTH, &state.pic_buffer[size_t(row) * GAME_WIDTH]);
    }
    // Pushes the whole frame, yet the driver is not told to show it until flush_screen.
    refresh_screen();
}

int play_area_top() { return GLYPH_SIZE * std::clamp(state.play_area_row, 0, FRAME_HEIGHT / GLYPH_SIZE); }

}  // namespace korvel
