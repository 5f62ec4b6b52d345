// Text on the cell grid and the status line.
#include "graphics/text.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "core/context.h"
#include "core/game_state.h"
#include "core/pointer.h"
#include "core/reserved.h"
#include "graphics/colours.h"
#include "graphics/screen.h"

namespace korvel {

namespace {

// Status text and the position switch belong to the context, not to the process.
text_record& texts() { return ctx().text; }

constexpr int CELL = 8;
constexpr int SCREEN_COLUMNS = FRAME_WIDTH / CELL;
constexpr int LAST_TEXT_Y = FRAME_HEIGHT - CELL;  // 192: the top of text row 24
constexpr int CONSOLE_LINE_HEIGHT = 10;
constexpr int STATUS_LENGTH = 40;
// A mode 0 text is shown down to this many pixel rows below its last cells.
constexpr int FLUSH_MARGIN = 2;

// Codes 1..3 are not line ends and are drawn as glyphs; 0 ends the whole text in the callers.
bool line_end_code(uint8_t code) { return code >= 4 && code <= 31; }

// The pixels covered by the characters a put_text drew.
struct drawn_area {
    // While false the corners mean nothing, and put_text skips the flush.
    bool any = false;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;

    void add(int x, int y) {
        x1 = any ? std::min(x1, x) : x;
        y1 = any ? std::min(y1, y) : y;
        x2 = any ? std::max(x2, x + CELL - 1) : x + CELL - 1;
        y2 = any ? std::max(y2, y + CELL - 1) : y + CELL - 1;
        any = true;
    }
};

// Characters that would not lie wholly inside the frame are dropped.
void draw_text_char(int layer, int x, int y, uint8_t code, int fg, int bg, drawn_area& area) {
    // put_char alone would clip such a character pixel by pixel. Dropped ones also stay out of the
    // area to be shown.
    if (x < 0 || x > FRAME_WIDTH - CELL || y < 0 || y > LAST_TEXT_Y) return;
    put_char(layer, x, y, code, fg, bg);
    area.add(x, y);
}

void draw_lines(int layer, std::string_view text, int x_offset, int x, int y, int width, int fg, int bg,
                drawn_area& area) {
    int k = 0, j = 0;
    for (size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
        const uint8_t code = uint8_t(text[i]);
        if (line_end_code(code)) {
            ++j;
            k = 0;
            continue;
        }
        // The offset moves the first line alone; later lines start at x.
        const int line_x = j == 0 ? x + x_offset : x;
        // In a text narrower than the screen the last column takes up its character without
        // drawing it: width 10 shows 9 of each 10.
        const bool last_column_blank = k == width - 1 && width != SCREEN_COLUMNS;
        if (!last_column_blank) draw_text_char(layer, line_x + CELL * k, y + CELL * j, code, fg, bg, area);
        // A full line wraps by itself unless a line end follows, which will move down anyway.
        // Wrapping here as well would leave an empty line between them.
        if (++k == width && (i + 1 >= text.size() || !line_end_code(uint8_t(text[i + 1])))) {
            ++j;
            k = 0;
        }
    }
}

// put_char has already pushed the rows, so this widens the rectangle by the margin and shows it,
// along with any earlier changes still waiting.
void show_drawn(const drawn_area& area) {
    grow_dirty_rect({area.x1, area.y1, area.x2, std::min(area.y2 + FLUSH_MARGIN, FRAME_HEIGHT - 1)});
    flush_screen();
}

}  // namespace

void put_text(int mode, std::string_view text, int x_offset, int x, int y, int width, int fg, int bg) {
    const int layer = mode == TEXT_CONSOLE ? 1 : 0;
    drawn_area area;
    // Handled apart because draw_lines would treat the single column as the blank last one and
    // draw nothing.
    if (width == 1) {
        if (!text.empty() && text[0] != '\0')
            draw_text_char(layer, x + x_offset, y, uint8_t(text[0]), fg, bg, area);
    } else {
        draw_lines(layer, text, x_offset, x, y, width, fg, bg, area);
    }
    if (mode == TEXT_FRAME && area.any) show_drawn(area);
}

void put_text_px(std::string_view text, int x_offset, int x, int y, int width, int fg, int bg) {
    put_text(TEXT_FRAME, format_text(text), x_offset, x, y, width, fg, bg);
}

void put_text_at(std::string_view text, int column_offset, int column, int row, int width, int fg, int bg) {
    put_text(TEXT_FRAME, format_text(text), CELL * column_offset, CELL * column, CELL * row, width, fg, bg);
}

void put_console_text(std::string_view text, int column, int console_line, int width, int fg, int bg) {
    put_text(TEXT_CONSOLE, text, 0, CELL * column, CONSOLE_LINE_HEIGHT * console_line, width, fg, bg);
}

void print_status(const char* format, ...) {
    char line[STATUS_LENGTH + 1];
    va_list args;
    va_start(args, format);
    // Cuts anything longer than 40 characters, so the line cannot run past its row.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    texts().status_text = line;
    put_text_at(line, 0, 0, state.status_row, STATUS_LENGTH, BLACK, WHITE);
}

void draw_status_line() {
    // The menu bar has the top row while the menu has the input.
    if (state.input_mode == input_menu) return;
    if (texts().position_shown) {
        const anim_object& ego = state.anim_objects[EGO];
        // Pointer rows 8..175 map to 0..167; 999 stands for a pointer outside them.
        const int my = pointer().y >= 8 && pointer().y <= 175 ? pointer().y - 8 : 999;
        print_status("%3d(%03d) %3d,%3d(%3d,%3d)               ", get_var(VAR_ROOM), get_var(VAR_PREVIOUS_ROOM), ego.x, ego.y,
                     pointer().x / 2, my);
    } else if (!state.status_line_on) {
        // Row 0 whatever the status row is, as the games expect.
        clear_lines(0, 0, BLACK);
        // clear_lines changes just the frame, so the row must be pushed separately.
        refresh_lines(0, 0);
        texts().status_text.reset();
    } else {
        char score[STATUS_LENGTH + 1];
        std::snprintf(score, sizeof score, " Score:%i of %-3i", get_var(VAR_SCORE), get_var(VAR_MAX_SCORE));
        // The padding brings the line to the full 40 columns and "on " is as long as "off", so no
        // old characters remain.
        print_status("%-17s             Sound:%s ", score, get_flag(FLAG_SOUND_ON) ? "on " : "off");
    }
}

void clear_lines(int top, int bottom, int colour) {
    // fill_rect caps its top edge at row 199, so without this return text row 25 would paint the
    // last pixel row.
    if (CELL * top >= FRAME_HEIGHT) return;  // rows below the screen
    fill_rect(0, CELL * top, FRAME_WIDTH - 1, CELL * bottom + CELL - 1, colour);
}

void refresh_lines(int top, int bottom) {
    refresh_rect(0, CELL * top, FRAME_WIDTH - 1, CELL * bottom + CELL - 1);
}

int show_position() { return texts().position_shown; }
// Takes effect at the next draw_status_line, where it goes before the status_line_on switch.
void set_show_position(int on) { texts().position_shown = on; }

// Empty after start_game_text and while the status line is drawn as off.
std::optional<std::string> status_line_text() { return texts().status_text; }

void start_game_text() { texts().status_text.reset(); }

}  // namespace korvel
