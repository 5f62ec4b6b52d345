// The pixel planes, the palette, the 8x8 font and the drawing primitives.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace korvel {

constexpr int FRAME_WIDTH = 320;
constexpr int FRAME_HEIGHT = 200;
constexpr int GAME_WIDTH = 160;
constexpr int GAME_HEIGHT = 168;
constexpr int HIRES_WIDTH = 320;

struct palette_entry {
    uint8_t r, g, b;  // 0..63
};

struct screen_rect {
    int x1, y1, x2, y2;
};

extern std::array<uint8_t, FRAME_WIDTH * FRAME_HEIGHT> frame_buffer;
extern std::array<uint8_t, FRAME_WIDTH * FRAME_HEIGHT> console_layer;
extern std::array<palette_entry, 32> palette;
extern int show_priority;
extern int console_height;
extern screen_rect dirty_rect;
extern int mouse_x, mouse_y;
extern int button_down;

int init_graphics();
void close_graphics();
void reset_screen_state();

void put_row(int x, int y, int len, const uint8_t* pixels);
void refresh_rect(int x1, int y1, int x2, int y2);
void refresh_game_rect(int x1, int y1, int x2, int y2);
void refresh_screen();
void flush_screen();
void clear_screen(int colour);
void clear_console_layer(int row);
void save_rect(int x1, int y1, int x2, int y2, uint8_t* buffer);
void restore_rect(int x1, int y1, int x2, int y2, const uint8_t* buffer);
void put_char(int layer, int x, int y, uint8_t code, int fg, int bg);
void put_cell_char(int column, int row, uint8_t code, int fg, int bg);
void fill_rect(int x1, int y1, int x2, int y2, int colour);
void draw_bevel(int x1, int y1, int x2, int y2, int c1, int c2);
void draw_box(int x1, int y1, int x2, int y2, int inset);
void draw_button(int x, int y, const std::string& label, bool focused, bool pressed);
int button_hit(int x, int y, const std::string& label);
void shake_screen(int count);
void put_game_row(int x, int y, int len, const uint8_t* source);
void put_hires_row(int x, int y, int len, const uint8_t* source);
void show_game_area();

}  // namespace korvel
