// The pixel planes, the palette, the 8x8 font and the drawing primitives.
//
// Drawing writes frame_buffer and calls refresh_rect (directly or through
// put_char, restore_rect, show_game_area, ...), which pushes the rows to the
// platform driver at once and grows the dirty rectangle; flush_screen then
// makes the whole accumulated rectangle visible with one show_rect.
//
// Every primitive clips to the 320x200 frame: a call that reaches outside it
// draws only the part inside, and no call writes outside a plane.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/screen_record.h"
#include "core/screen_size.h"
#include "graphics/font.h"

namespace korvel {

constexpr int PALETTE_SIZE = 32;
// Palette entries 16..31 are the dimmed copies of 0..15 shown under the console.
constexpr int DIMMED_COLOURS = 16;

struct palette_entry {
    uint8_t r, g, b;  // 0..63
    // How a component becomes 8 bits: false multiplies by 4 (Korvel's own
    // colours, as they have always been shown), true also repeats the top
    // two bits in the bottom ones, so 42, 21 and 63 become IBM's exact
    // 0xAA, 0x55 and 0xFF.
    bool repeat_top_bits = false;
};

struct rgb8 {
    uint8_t r, g, b;
};

// The 8-bit colour every display, window and image file shows for an entry.
constexpr rgb8 to_rgb8(const palette_entry& c) {
    auto expand = [&](uint8_t v) { return uint8_t(c.repeat_top_bits ? (v << 2 | v >> 4) : v * 4); };
    return {expand(c.r), expand(c.g), expand(c.b)};
}

std::array<uint8_t, FRAME_WIDTH * FRAME_HEIGHT>& frame_buffer();
// The place of frame pixel (x, y) in frame_buffer (and in the console layer).
inline size_t frame_index(int x, int y) { return size_t(y) * FRAME_WIDTH + size_t(x); }
// The console's plane; 0 is transparent.
std::array<uint8_t, FRAME_WIDTH * FRAME_HEIGHT>& console_layer();
// Per process: the display's colours (select_palette, init_graphics).
extern std::array<palette_entry, PALETTE_SIZE> palette;
// Whether the game area shows its priority nibbles instead of its colours.
int show_priority();
void set_show_priority(int on);
// Frame rows covered by the console overlay, from the top.
int console_height();
void set_console_height(int rows);

// The colours 0..15: "korvel" (Korvel's own, the default) or "ega" (IBM's
// EGA colours); false, changing nothing, for any other name. The dimmed
// half follows at init_graphics.
bool select_palette(const std::string& name);
// The name of the colours selected last: "korvel" or "ega".
const std::string& palette_name();
// The colours changed while the display is open (the settings screen): the
// dimmed half follows and the driver shows the frame in them at once;
// false, changing nothing, for a name select_palette does not know.
bool change_palette(const std::string& name);
// The character set the font's upper half is drawn in; code page 437 at
// program start.
void select_charset(charset set);
charset selected_charset();
// Computes the dimmed palette, then opens the display: STATUS_OK, the
// driver's failing status, or STATUS_DISPLAY when no driver is installed.
int init_graphics();
// Closes the display: its result, STATUS_FILE when the headless harness
// could not write its end-of-run files.
int close_graphics();
// One frame row segment to the driver, merged with the console overlay.
void put_row(int x, int y, int len, const uint8_t* pixels);
// The segment (inside the frame) as the screen shows it: pixels itself
// below the console, else a merged copy that the next call overwrites.
const uint8_t* shown_row(int x, int y, int len, const uint8_t* pixels);
// The whole 320x200 frame as the screen shows it, the console included.
std::vector<uint8_t> shown_screen();
void refresh_rect(int x1, int y1, int x2, int y2);
// Columns in game pixels, rows in frame rows.
void refresh_game_rect(int x1, int y1, int x2, int y2);
void refresh_screen();
// Widens the rectangle the next flush_screen shows, for rows already pushed
// to the driver by other means (the text of a window).
void grow_dirty_rect(const screen_rect& r);
// The rectangle the next flush_screen shows; empty when nothing changed.
const screen_rect& dirty_rect();
void flush_screen();
void clear_screen(int colour);
void clear_console_layer(int row);
// buffer holds (x2-x1+1) x (y2-y1+1) bytes, row after row; the bytes of
// pixels outside the frame are left alone (save) or ignored (restore).
void save_rect(int x1, int y1, int x2, int y2, uint8_t* buffer);
void restore_rect(int x1, int y1, int x2, int y2, const uint8_t* buffer);
// Layer 0 draws into the frame, any other into the console layer; the
// frame's 8x8 square at (x, y) is refreshed either way.
void put_char(int layer, int x, int y, uint8_t code, int fg, int bg);
void put_cell_char(int column, int row, uint8_t code, int fg, int bg);
void fill_rect(int x1, int y1, int x2, int y2, int colour);
void draw_bevel(int x1, int y1, int x2, int y2, int c1, int c2);
void draw_box(int x1, int y1, int x2, int y2, int inset);
void draw_button(int x, int y, const std::string& label, bool focused, bool pressed);
// Game-area rows into frame row y from column 2x: pic_buffer bytes as two
// pixels each, hires_buffer bytes as one.
void put_game_row(int x, int y, int len, const uint8_t* source);
void put_hires_row(int x, int y, int len, const uint8_t* source);
void show_game_area();
// The frame row of play-area row 0, which configure.screen moves; a play
// area below text row 25 starts off the frame.
int play_area_top();

}  // namespace korvel
