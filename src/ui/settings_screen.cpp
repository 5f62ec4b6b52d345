/*
 * Shows settings as rows and lets keys and clicks step their values until the screen is closed.
 * run_settings_screen keeps a screen_state over the caller's rows and hands control to
 * wait_in_dialog, whose first callback feeds take_key and whose second redraws when the changed
 * mark is set. A new value goes through step_value to the row's apply at once, so closing the
 * screen undoes nothing.
 */
#include "ui/settings_screen.h"

#include <algorithm>

#include "core/pointer.h"
#include "graphics/screen.h"
#include "input/keys.h"
#include "ui/dialog_parts.h"

namespace korvel {

namespace {

// The screen, in frame pixels: the title, a row a setting (its label, its
// value and when a change takes effect), the keys below.
constexpr screen_rect SCREEN = {8, 36, 311, 167};
constexpr int TITLE_X = 16, TITLE_Y = 44;
constexpr int ROW_X = 16, ROWS_Y = 62, ROW_PITCH = 10;
constexpr size_t LABEL_COLUMNS = 12, VALUE_COLUMNS = 12, WHEN_COLUMNS = 11;
constexpr size_t ROW_COLUMNS = LABEL_COLUMNS + VALUE_COLUMNS + WHEN_COLUMNS;
constexpr char TITLE[] = "Korvel's settings";
constexpr char HELP[] = "Up/Down choose, Left/Right change";
constexpr char HELP_2[] = "Enter next value, Esc close";

// Cutting and filling to the same width keeps the columns under each other whatever the length of
// the text.
std::string padded(const std::string& text, size_t columns) {
    std::string shown = printable(text, columns);
    shown.resize(columns, ' ');
    return shown;
}

struct screen_state {
    std::vector<settings_row>& rows;
    int row = 0;
    bool closed = false;
    bool changed = true;
};

int help_y(const screen_state& s) { return ROWS_Y + ROW_PITCH * int(s.rows.size()) + 6; }

void draw_rows(screen_state& s) {
    for (size_t i = 0; i < s.rows.size(); ++i) {
        const settings_row& r = s.rows[i];
        const bool chosen = int(i) == s.row;
        // A row without values says in their place why.
        const std::string value = r.values.empty() ? "" : padded(r.values[size_t(r.chosen)], VALUE_COLUMNS);
        // With no value the when text starts right after the label, so it has 35 - 12 = 23 columns
        // instead of 11.
        text_at(ROW_X, ROWS_Y + ROW_PITCH * int(i), padded(r.label, LABEL_COLUMNS) + value + r.when, ROW_COLUMNS,
                chosen ? DIALOG_CHOSEN_FG : DIALOG_TEXT_FG, chosen ? DIALOG_CHOSEN_BG : DIALOG_TEXT_BG);
    }
    refresh_rect(SCREEN.x1, SCREEN.y1, SCREEN.x2, SCREEN.y2);
    s.changed = false;
}

void draw_frame(const screen_state& s) {
    draw_box(SCREEN.x1, SCREEN.y1, SCREEN.x2, SCREEN.y2, DIALOG_BOX_INSET);
    text_at(TITLE_X, TITLE_Y, TITLE, sizeof TITLE - 1, DIALOG_TEXT_FG, DIALOG_TEXT_BG);
    text_at(ROW_X, help_y(s), HELP, sizeof HELP - 1, DIALOG_TEXT_FG, DIALOG_TEXT_BG);
    text_at(ROW_X, help_y(s) + ROW_PITCH, HELP_2, sizeof HELP_2 - 1, DIALOG_TEXT_FG, DIALOG_TEXT_BG);
}

// Steps the chosen row's value; Enter goes round, the arrows stop at the ends.
void step_value(screen_state& s, int by, bool round) {
    settings_row& r = s.rows[size_t(s.row)];
    const int count = int(r.values.size());
    if (count == 0) return;
    // Adding count keeps the sum from going negative before the remainder. With three values and
    // the last one chosen, Enter gives (2 + 1 + 3) % 3 = 0, while Right is clamped back to 2 and
    // so does not reach apply.
    const int next = round ? (r.chosen + by + count) % count : std::clamp(r.chosen + by, 0, count - 1);
    if (next == r.chosen) return;
    r.chosen = next;
    if (r.apply) r.when = r.apply(next);
}

int row_at_pointer(const screen_state& s) {
    const pointer_position& p = pointer();
    // The test against ROWS_Y has to come before the division, which rounds towards zero: y 55
    // would give (55 - 62) / 10 = 0, the first row.
    if (p.x < ROW_X || p.x >= ROW_X + DIALOG_CELL * int(ROW_COLUMNS) || p.y < ROWS_Y) return -1;
    const int row = (p.y - ROWS_Y) / ROW_PITCH;
    return row < int(s.rows.size()) ? row : -1;
}

void take_key(screen_state& s, int key) {
    const int rows = int(s.rows.size());
    switch (key) {
    case KEY_UP: s.row = (s.row + rows - 1) % rows; break;
    case KEY_DOWN: s.row = (s.row + 1) % rows; break;
    case KEY_HOME: s.row = 0; break;
    case KEY_END: s.row = rows - 1; break;
    case KEY_LEFT: step_value(s, -1, false); break;
    case KEY_RIGHT: step_value(s, 1, false); break;
    case KEY_ENTER: step_value(s, 1, true); break;
    case KEY_ESCAPE:
    case KEY_SETTINGS: s.closed = true; return;
    case KEY_MOUSE_LEFT: {
        const int row = row_at_pointer(s);
        if (row < 0) return;
        // The old row is compared before it is replaced, so a click on another row only moves the
        // highlight.
        if (row == s.row) step_value(s, 1, true);
        s.row = row;
        break;
    }
    default: return;
    }
    s.changed = true;
}

}  // namespace

void run_settings_screen(std::vector<settings_row>& rows) {
    // take_key takes remainders by the number of rows, so an empty list must not get that far.
    if (rows.empty()) return;
    screen_state s{rows};
    const covered_area covered(SCREEN);
    draw_frame(s);
    draw_rows(s);
    wait_in_dialog(
        [&](int key) {
            take_key(s, key);
            return s.closed;
        },
        [&] {
            if (s.changed) draw_rows(s);
        });
}

}  // namespace korvel
