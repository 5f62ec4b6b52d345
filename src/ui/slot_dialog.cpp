/*
 * Runs two boxes that hold the player until they are answered: one picks a saved game from a list,
 * the other reads a line of text. In run_slot_dialog each key goes through take_key, which alters
 * dialog_state; the wait ends once a row is chosen or the dialog is cancelled, and draw_dialog
 * repaints when the changed mark is set. ask_description works the same way, with take_entry_key
 * doing the editing. Deleting is left to the request's remove callback.
 */
#include "ui/slot_dialog.h"

#include <algorithm>
#include <ctime>

#include "core/pointer.h"
#include "graphics/colours.h"
#include "graphics/screen.h"
#include "graphics/text.h"
#include "graphics/thumbnail.h"
#include "input/keyboard.h"
#include "input/keys.h"
#include "ui/dialog_parts.h"
#include "ui/message_window.h"
#include "ui/text_entry.h"

namespace korvel {

namespace {

constexpr int CELL = DIALOG_CELL;
constexpr int BOX_INSET = DIALOG_BOX_INSET;
constexpr int TEXT_FG = DIALOG_TEXT_FG, TEXT_BG = DIALOG_TEXT_BG;
constexpr int CHOSEN_FG = DIALOG_CHOSEN_FG, CHOSEN_BG = DIALOG_CHOSEN_BG;

// The dialog, in frame pixels: the list on the left, the highlighted slot's
// picture and time on the right, its whole description and the keys below.
constexpr screen_rect DIALOG = {8, 4, 311, 195};
constexpr int TITLE_X = 16, TITLE_Y = 12;
constexpr int LIST_X = 16, LIST_Y = 28, LIST_COLUMNS = 22;
constexpr int PICTURE_X = 202, PICTURE_Y = 28, PICTURE_WIDTH = 96, PICTURE_HEIGHT = 60;
constexpr int DATE_Y = PICTURE_Y + PICTURE_HEIGHT + 8, TIME_Y = DATE_Y + 10;
constexpr int PANEL_COLUMNS = PICTURE_WIDTH / CELL;
constexpr int DESCRIPTION_Y = 152, HELP_Y = 172;
constexpr char HELP[] = "Enter choose, Esc cancel, Del delete";
constexpr char DELETE_QUESTION[] = "Delete this saved game?";

// The description line's own box, centred over the dialog.
constexpr screen_rect LINE_BOX = {24, 70, 295, 121};
constexpr int LINE_X = 40, LINE_TITLE_Y = 82, LINE_Y = 100;

// A time that localtime cannot convert gives an empty text, so the panel shows no date for it.
std::string local_time(int64_t when, const char* format) {
    const std::time_t t = std::time_t(when);
    const std::tm* local = std::localtime(&t);
    char text[32] = "";
    if (local != nullptr) std::strftime(text, sizeof text, format, local);
    return text;
}

// A missing or broken picture leaves the frame empty.
void draw_picture(const save_slot& slot) {
    // Both corners of fill_rect belong to the area, so the black one reaches a pixel beyond the
    // picture on every side and the grey one, x 202 to 297, covers it exactly.
    fill_rect(PICTURE_X - 1, PICTURE_Y - 1, PICTURE_X + PICTURE_WIDTH, PICTURE_Y + PICTURE_HEIGHT, BLACK);
    fill_rect(PICTURE_X, PICTURE_Y, PICTURE_X + PICTURE_WIDTH - 1, PICTURE_Y + PICTURE_HEIGHT - 1, DARK_GREY);
    const std::optional<thumbnail_pixels> picture =
        slot.used && !slot.thumbnail.empty() ? read_thumbnail(slot.thumbnail) : std::nullopt;
    if (picture) {
        for (int y = 0; y < PICTURE_HEIGHT; ++y)
            for (int x = 0; x < PICTURE_WIDTH; ++x) {
                // Scales by picking one thumbnail pixel for each picture pixel. Multiplying before
                // dividing keeps the fraction: y 30 of 60 lands at half of THUMBNAIL_HEIGHT, where
                // 30 / 60 alone would be 0.
                const int from = (y * THUMBNAIL_HEIGHT / PICTURE_HEIGHT) * THUMBNAIL_WIDTH + x * THUMBNAIL_WIDTH / PICTURE_WIDTH;
                fill_rect(PICTURE_X + x, PICTURE_Y + y, PICTURE_X + x, PICTURE_Y + y, (*picture)[size_t(from)]);
            }
    }
    refresh_rect(PICTURE_X - 1, PICTURE_Y - 1, PICTURE_X + PICTURE_WIDTH, PICTURE_Y + PICTURE_HEIGHT);
}

struct dialog_state {
    slot_dialog_request request;
    int row = 0;
    std::optional<int> chosen;
    bool cancelled = false;
    bool changed = true;
    // -1 matches no row, so the first draw_dialog is sure to paint the picture.
    int shown_picture_row = -1;
};

void draw_dialog(dialog_state& d) {
    const std::vector<save_slot>& slots = d.request.slots;
    for (size_t i = 0; i < slots.size(); ++i) {
        const bool chosen = int(i) == d.row;
        text_at(LIST_X, LIST_Y + CELL * int(i), slot_label(slots[i]), LIST_COLUMNS, chosen ? CHOSEN_FG : TEXT_FG,
                chosen ? CHOSEN_BG : TEXT_BG);
    }
    const save_slot& slot = slots[size_t(d.row)];
    // Reading and scaling the picture is skipped while the same row stays highlighted, so code
    // that changes a slot in place must reset shown_picture_row.
    if (d.shown_picture_row != d.row) draw_picture(slot);
    d.shown_picture_row = d.row;
    text_at(PICTURE_X, DATE_Y, slot.used ? local_time(slot.saved_at, "%Y-%m-%d") : "", PANEL_COLUMNS, TEXT_FG, TEXT_BG);
    text_at(PICTURE_X, TIME_Y, slot.used ? local_time(slot.saved_at, "%H:%M:%S") : "", PANEL_COLUMNS, TEXT_FG, TEXT_BG);
    text_at(LIST_X, DESCRIPTION_Y, slot.used ? slot.description : "", MAX_DESCRIPTION, TEXT_FG, TEXT_BG);
    refresh_rect(DIALOG.x1, DIALOG.y1, DIALOG.x2, DIALOG.y2);
    d.changed = false;
}

void draw_frame(const dialog_state& d) {
    draw_box(DIALOG.x1, DIALOG.y1, DIALOG.x2, DIALOG.y2, BOX_INSET);
    text_at(TITLE_X, TITLE_Y, d.request.title, 36, TEXT_FG, TEXT_BG);
    text_at(LIST_X, HELP_Y, HELP, sizeof HELP - 1, TEXT_FG, TEXT_BG);
}

// Every key but y and Y counts as no, Esc and Enter included.
bool ask_to_delete() {
    open_window(DELETE_QUESTION, -1, -1, -1);
    const int key = wait_any_key();
    close_window();
    return key == 'y' || key == 'Y';
}

int row_at_pointer(const dialog_state& d) {
    const pointer_position& p = pointer();
    if (p.x < LIST_X || p.x >= LIST_X + CELL * LIST_COLUMNS || p.y < LIST_Y) return -1;
    const int row = (p.y - LIST_Y) / CELL;
    return row < int(d.request.slots.size()) ? row : -1;
}

void choose(dialog_state& d, int row) {
    // Refusing an unused row leaves chosen empty, so the dialog simply stays open.
    if (d.request.slots[size_t(row)].used || d.request.empty_rows_choosable) d.chosen = row;
}

void take_key(dialog_state& d, int key) {
    const int rows = int(d.request.slots.size());
    switch (key) {
    case KEY_UP: d.row = (d.row + rows - 1) % rows; break;
    case KEY_DOWN: d.row = (d.row + 1) % rows; break;
    case KEY_HOME: d.row = 0; break;
    case KEY_END: d.row = rows - 1; break;
    case KEY_ENTER: choose(d, d.row); return;
    case KEY_ESCAPE: d.cancelled = true; return;
    case KEY_DELETE: {
        save_slot& slot = d.request.slots[size_t(d.row)];
        // An empty remove would throw when called, so a request without one makes Delete do
        // nothing.
        if (!slot.used || slot.number == OLDER_SLOT || !d.request.remove) return;
        // slot refers into the list, so the row that remove returns takes the old one's place and
        // the number of rows stays the same.
        if (ask_to_delete()) slot = d.request.remove(slot);
        // The highlight has not moved, but the picture that belongs to it may be gone, so this
        // makes draw_dialog paint it anew.
        d.shown_picture_row = -1;
        break;
    }
    case KEY_MOUSE_LEFT: {
        const int row = row_at_pointer(d);
        if (row < 0) return;
        if (row == d.row) {
            choose(d, row);
            return;
        }
        d.row = row;
        break;
    }
    default: return;
    }
    d.changed = true;
}

}  // namespace

std::optional<int> run_slot_dialog(slot_dialog_request request) {
    // Without rows there is nothing to highlight, and the clamp below would get an upper bound of
    // -1, under its lower one.
    if (request.slots.empty()) return std::nullopt;
    dialog_state d;
    d.request = std::move(request);
    d.row = std::clamp(d.request.start_row, 0, int(d.request.slots.size()) - 1);
    const covered_area covered(DIALOG);
    draw_frame(d);
    draw_dialog(d);
    wait_in_dialog(
        [&](int key) {
            take_key(d, key);
            return d.chosen.has_value() || d.cancelled;
        },
        [&] {
            if (d.changed) draw_dialog(d);
        });
    // Esc leaves this empty; otherwise it is an index into the slots passed in, not a save_slot
    // number.
    return d.chosen;
}

namespace {

// A description may hold any byte the keyboard gives but the codes below a blank and DEL.
bool description_character(int key) { return key >= ' ' && key <= 0xFF && key != 0x7F; }

}  // namespace

std::optional<std::string> ask_description(const std::string& title, const std::string& offered) {
    text_entry entry{offered.substr(0, MAX_DESCRIPTION), MAX_DESCRIPTION, description_character};
    const std::string& text = entry.text;
    bool done = false, cancelled = false, changed = true;
    const covered_area covered(LINE_BOX);
    draw_box(LINE_BOX.x1, LINE_BOX.y1, LINE_BOX.x2, LINE_BOX.y2, BOX_INSET);
    text_at(LINE_X, LINE_TITLE_Y, title, MAX_DESCRIPTION + 1, TEXT_FG, TEXT_BG);
    const auto draw_line = [&] {
        // The underscore marks the end of the text and needs one column beyond MAX_DESCRIPTION.
        text_at(LINE_X, LINE_Y, printable(text, MAX_DESCRIPTION) + "_", MAX_DESCRIPTION + 1, CHOSEN_FG, CHOSEN_BG);
        refresh_rect(LINE_BOX.x1, LINE_BOX.y1, LINE_BOX.x2, LINE_BOX.y2);
        changed = false;
    };
    draw_line();
    wait_in_dialog(
        [&](int key) {
            const entry_step step = take_entry_key(entry, key);
            if (step == entry_step::ignored) return false;
            done = step == entry_step::done;
            cancelled = step == entry_step::cancelled;
            changed = true;
            return done || cancelled;
        },
        [&] {
            if (changed) draw_line();
        });
    if (cancelled) return std::nullopt;
    // An erased line accepted with Enter comes back as an empty string, which callers can tell
    // from the nullopt of Esc.
    return text;
}

std::string slot_label(const save_slot& slot) {
    // The number is tested before used, so the autosave row keeps its name even when nothing is
    // saved there.
    if (slot.number == AUTOSAVE_SLOT) return "Autosave";
    if (slot.number == OLDER_SLOT) return "older saved game";
    if (!slot.used) return "(empty)";
    return slot.unreadable ? "(cannot be read)" : slot.description;
}

}  // namespace korvel
