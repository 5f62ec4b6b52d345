#include "graphics/screen.h"

namespace korvel {
// Placeholder until the screen planes land.
std::array<uint8_t, FRAME_WIDTH * FRAME_HEIGHT> frame_buffer;
std::array<uint8_t, FRAME_WIDTH * FRAME_HEIGHT> console_layer;
std::array<palette_entry, 32> palette;
int show_priority = 0;
int console_height = 0;
screen_rect dirty_rect{};
int mouse_x = 0, mouse_y = 0;
int button_down = 0;
int init_graphics() { return 0; }
void close_graphics() {}
void reset_screen_state() {}
void put_row(int, int, int, const uint8_t*) {}
void refresh_rect(int, int, int, int) {}
void refresh_game_rect(int, int, int, int) {}
void refresh_screen() {}
void flush_screen() {}
void clear_screen(int) {}
void clear_console_layer(int) {}
void save_rect(int, int, int, int, uint8_t*) {}
void restore_rect(int, int, int, int, const uint8_t*) {}
void put_char(int, int, int, uint8_t, int, int) {}
void put_cell_char(int, int, uint8_t, int, int) {}
void fill_rect(int, int, int, int, int) {}
void draw_bevel(int, int, int, int, int, int) {}
void draw_box(int, int, int, int, int) {}
void draw_button(int, int, const std::string&, bool, bool) {}
int button_hit(int, int, const std::string&) { return 0; }
void shake_screen(int) {}
void put_game_row(int, int, int, const uint8_t*) {}
void put_hires_row(int, int, int, const uint8_t*) {}
void show_game_area() {}
}  // namespace korvel
