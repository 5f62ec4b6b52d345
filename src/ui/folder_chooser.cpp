/*
 * Keeps a list of rows and a highlight in one folder_chooser, which the key and click handlers
 * change and draw_chooser paints anew. enter_folder and enter_library rebuild the rows for the two
 * views; activate, go_up and switch_view move between places by calling them, and keep_visible
 * brings the highlight and the scroll position back into range. run_folder_chooser ties this
 * together: a key goes to chooser_key, the window is redrawn, and the wait ends once the result is
 * no longer CHOOSER_OPEN. While a title is being typed, keys go to the text entry instead of the
 * list.
 */
#include "ui/folder_chooser.h"

#include <algorithm>
#include <filesystem>
#include <strings.h>

#include "core/log.h"
#include "core/platform_driver.h"
#include "core/pointer.h"
#include "core/settings.h"
#include "graphics/colours.h"
#include "graphics/screen.h"
#include "graphics/text.h"
#include "input/keys.h"
#include "input/wait.h"
#include "resources/demo_game.h"
#include "resources/file_lookup.h"
#include "resources/game_archive.h"
#include "resources/game_library.h"
#include "resources/identify.h"
#include "ui/buttons.h"

namespace korvel {

namespace {

namespace fs = std::filesystem;

constexpr int CELL = 8;
constexpr int LIST_X = 8;
constexpr int LIST_Y = 24;
constexpr int LIST_COLUMNS = 37;
// The rows end at 24 + 8 x 17 = 160 and their box at 164, so this line is clear of both. More
// visible rows would need the status line and the buttons moved down.
constexpr int STATUS_Y = 168;
constexpr int BUTTON_Y = 184;
constexpr int OK_X = 208;
constexpr int CANCEL_X = 248;
constexpr int LIBRARY_X = 8;
const std::string OK_LABEL = "OK";
const std::string CANCEL_LABEL = "Cancel";
const std::string LIBRARY_LABEL = "Library";
const std::string FOLDERS_LABEL = "Folders";

// Names may hold anything; the window shows printable characters only, cut
// to the columns there are ("..." marks the cut).
std::string shown_name(const std::string& name, size_t columns, bool keep_end) {
    std::string text;
    // Bytes outside printable ASCII become '?' one by one, so a character of several bytes shows
    // as several marks.
    for (const char c : name) text += (c >= 32 && c < 127) ? c : '?';
    if (text.size() <= columns) return text;
    // columns must be at least 3, or the unsigned subtraction wraps. With 38 columns a path of 50
    // characters shows "..." and its last 35, which keeps the innermost folder readable.
    return keep_end ? "..." + text.substr(text.size() - (columns - 3)) : text.substr(0, columns - 3) + "...";
}

void draw_line(const std::string& text, int x, int y, int fg, int bg) {
    put_text(TEXT_FRAME_NO_FLUSH, text, 0, x, y, FRAME_WIDTH / CELL, fg, bg);
}

// A row with its own path (the demo game) lies outside the folder shown; the name of another row
// is taken as a place below chooser.folder, in both views.
std::string path_of(const folder_chooser& chooser, const chooser_row& row) {
    if (!row.path.empty()) return row.path;
    return (fs::path(chooser.folder) / row.name).string();
}

void add_demo_row(folder_chooser& chooser) {
    if (!chooser.demo.empty()) chooser.rows.push_back({DEMO_TITLE, true, false, DEMO_TITLE, chooser.demo});
}

// Callers may move selected past either end and leave the correction to this. With 17 rows shown,
// top 0 and selected 20, top becomes 4 and rows 4..20 show. An empty list gives selected 0, which
// is no valid index, so users of the row test for emptiness first.
void keep_visible(folder_chooser& chooser) {
    const int last = std::max(0, int(chooser.rows.size()) - 1);
    chooser.selected = std::clamp(chooser.selected, 0, last);
    if (chooser.selected < chooser.top) chooser.top = chooser.selected;
    if (chooser.selected >= chooser.top + CHOOSER_VISIBLE_ROWS)
        chooser.top = chooser.selected - CHOOSER_VISIBLE_ROWS + 1;
}

// The folder shown becomes the library, remembered for the next start;
// the library goes back to its folder.
void switch_view(folder_chooser& chooser) {
    if (chooser.library) {
        enter_folder(chooser, chooser.folder);
        return;
    }
    // Stored before the listing is made, so the choice is remembered even when the library reports
    // a problem.
    write_setting("Library", chooser.folder);
    enter_library(chooser, chooser.folder);
}

void go_up(folder_chooser& chooser) {
    const fs::path here(chooser.folder);
    // In the library, up means back to the folder view of the same folder. Otherwise the name of
    // the folder being left is passed along so that its row is highlighted: from /games/one the
    // list of /games opens on "one". The root has no relative path and stays put.
    if (chooser.library) switch_view(chooser);
    else if (here.has_relative_path()) enter_folder(chooser, here.parent_path().string(), here.filename().string());
}

chooser_result activate(folder_chooser& chooser, std::string& chosen) {
    if (chooser.rows.empty()) return CHOOSER_OPEN;
    const chooser_row& row = chooser.rows[size_t(chooser.selected)];
    if (row.name == "..") {
        go_up(chooser);
    } else if (row.has_game) {
        // A folder holding a game is chosen here, not opened; the Right key is the way into it.
        chosen = path_of(chooser, row);
        return CHOOSER_CHOSEN;
    } else {
        // path_of makes a new string before the call, which matters because enter_folder clears
        // the rows and leaves the reference row dangling. It must not be used after this.
        enter_folder(chooser, path_of(chooser, row));
    }
    return CHOOSER_OPEN;
}

bool selected_has_game(const folder_chooser& chooser) {
    return !chooser.rows.empty() && chooser.rows[size_t(chooser.selected)].has_game;
}

chooser_result click(folder_chooser& chooser, std::string& chosen) {
    if (button_hit(OK_X, BUTTON_Y, OK_LABEL)) {
        // Unlike Enter, the OK button does not open a folder without a game; it does nothing
        // there.
        if (!selected_has_game(chooser)) return CHOOSER_OPEN;
        chosen = path_of(chooser, chooser.rows[size_t(chooser.selected)]);
        return CHOOSER_CHOSEN;
    }
    if (button_hit(CANCEL_X, BUTTON_Y, CANCEL_LABEL)) return CHOOSER_CANCELLED;
    // The label must be the one draw_chooser puts on the button, because button_hit takes the
    // width from it.
    if (button_hit(LIBRARY_X, BUTTON_Y, chooser.library ? FOLDERS_LABEL : LIBRARY_LABEL)) {
        switch_view(chooser);
        return CHOOSER_OPEN;
    }
    // This keeps the difference below from going negative. With top 4, a click at y 45 gives 4 +
    // (45 - 24) / 8 = row 6. The x position is not tested.
    if (pointer().y < LIST_Y || pointer().y >= LIST_Y + CELL * CHOOSER_VISIBLE_ROWS) return CHOOSER_OPEN;
    const int row = chooser.top + (pointer().y - LIST_Y) / CELL;
    // A short list leaves blank lines below its last row; a click there changes nothing.
    if (row >= int(chooser.rows.size())) return CHOOSER_OPEN;
    if (row == chooser.selected) return activate(chooser, chosen);
    chooser.selected = row;
    return CHOOSER_OPEN;
}

// The title offered for a rename: the one shown, without what cannot be typed.
std::string offered_title(const std::string& title) {
    std::string offered;
    for (const char c : title)
        if (title_character(uint8_t(c))) offered += c;
    return offered.substr(0, LISTED_TITLE_MAX);
}

void start_rename(folder_chooser& chooser) {
    if (!chooser.library || chooser.rows.empty()) return;
    chooser.renaming = text_entry{offered_title(chooser.rows[size_t(chooser.selected)].title), LISTED_TITLE_MAX,
                                  [](int key) { return title_character(key); }};
}

// The library listed again with the new title, the renamed game still highlighted.
void finish_rename(folder_chooser& chooser) {
    // The title is copied out first, as the reset destroys the entry that holds it.
    const std::string title = chooser.renaming->text;
    chooser.renaming.reset();
    // The place is a copy, since enter_library replaces the rows. It also identifies the game
    // afterwards, when a new title may have given it another index.
    const std::string place = chooser.rows[size_t(chooser.selected)].name;
    std::string problem;
    if (!rename_library_game(chooser.folder, place, title, problem)) {
        console_print("library: \"%s\" cannot be renamed: %s\n", place.c_str(), problem.c_str());
        // The typed title is gone by now and the list is unchanged; the message stays until
        // chooser_key clears it at the next key.
        chooser.refused = "Not renamed: " + problem;
        return;
    }
    enter_library(chooser, chooser.folder);
    for (size_t i = 0; i < chooser.rows.size(); ++i)
        if (chooser.rows[i].name == place) chooser.selected = int(i);
    keep_visible(chooser);
}

void rename_key(folder_chooser& chooser, int key) {
    // Enter on a title that comes out empty matches neither branch, so the entry stays open.
    const entry_step step = take_entry_key(*chooser.renaming, key);
    if (step == entry_step::cancelled) chooser.renaming.reset();
    else if (step == entry_step::done && !listed_title_text(chooser.renaming->text).empty()) finish_rename(chooser);
}

}  // namespace

void enter_folder(folder_chooser& chooser, const std::string& folder, const std::string& select) {
    std::error_code error;
    // folder may be chooser.folder itself, as switch_view passes it, so it must be read before
    // that member is assigned and not used after.
    fs::path where = fs::absolute(folder, error).lexically_normal();
    // A trailing slash leaves an empty file name: "/games/one/" becomes "/games/one", so that
    // go_up finds a name to highlight. The root is left as it is.
    if (where.has_relative_path() && where.filename().empty()) where = where.parent_path();
    chooser.folder = where.string();
    chooser.rows.clear();
    chooser.library = false;
    chooser.note.clear();
    // The demo game and ".." go in before the sorted names and are not part of the sort, so they
    // stay on top.
    add_demo_row(chooser);
    if (where.has_relative_path()) chooser.rows.push_back({"..", false, false, "", ""});
    std::vector<chooser_row> found;
    // Each subfolder and zip archive is looked into as the library does, up
    // to its bound, so a folder of any size opens in bounded time; folders
    // past it are still listed, unmarked.
    size_t looked = 0;
    bool bounded = false;
    // Called once for each candidate. With a bound of n, the first n calls return true; the next
    // sets bounded and returns false, and as looked stays at n, so do the later ones.
    const auto look = [&] {
        bounded = looked == LIBRARY_FOLDERS_MAX;
        looked += bounded ? 0 : 1;
        return !bounded;
    };
    // A folder the player may not read is said so, not shown as empty.
    fs::directory_iterator entries(where, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        // A separate error code, so that an entry whose type cannot be read does not end the loop.
        std::error_code type_error;
        if (name.empty() || name[0] == '.') continue;
        const std::string path = entries->path().string();
        // look() comes before the costly test, so nothing is opened past the bound. A folder is
        // then listed without its mark, but an archive is left out, because archive rows stand for
        // games.
        if (entries->is_directory(type_error))
            found.push_back({name, look() && has_words_tok(path) == 1, false, "", ""});
        else if (has_zip_suffix(name) && look() && archive_holds_game(path))
            found.push_back({name, true, true, "", ""});
    }
    // Entries read before the error are still listed. A listing error takes the note ahead of the
    // bound message.
    if (error) {
        chooser.note = "cannot list: " + error.message();
        console_print("folder chooser: cannot list \"%s\": %s\n", chooser.folder.c_str(), error.message().c_str());
    } else if (bounded) {
        // The line under the list is 38 columns; the console says it whole.
        const std::string bound = std::to_string(LIBRARY_FOLDERS_MAX);
        chooser.note = "Only the first " + bound + " looked into.";
        console_print("folder chooser: \"%s\": more than %s folders and zip archives; the rest are not looked into\n",
                      chooser.folder.c_str(), bound.c_str());
    }
    // Names that differ only in case compare equal, and their order among themselves is not fixed.
    std::sort(found.begin(), found.end(), [](const chooser_row& a, const chooser_row& b) {
        return strcasecmp(a.name.c_str(), b.name.c_str()) < 0;
    });
    chooser.rows.insert(chooser.rows.end(), found.begin(), found.end());
    chooser.selected = 0;
    chooser.top = 0;
    // Rows with their own path are passed over, so a demo title cannot be mistaken for a subfolder
    // of that name. Without a match the first row stays highlighted.
    for (size_t i = 0; i < chooser.rows.size(); ++i)
        if (chooser.rows[i].path.empty() && chooser.rows[i].name == select) chooser.selected = int(i);
    // The highlighted row may lie below the first 17 while top is still 0.
    keep_visible(chooser);
}

void enter_library(folder_chooser& chooser, const std::string& folder) {
    std::error_code error;
    // As in enter_folder, folder may be chooser.folder, and is read in full before the assignment.
    chooser.folder = fs::absolute(folder, error).lexically_normal().string();
    // "/games/" becomes "/games"; the size test keeps the root from becoming empty.
    if (chooser.folder.size() > 1 && chooser.folder.back() == '/') chooser.folder.pop_back();
    chooser.library = true;
    library_listing listing = list_library(chooser.folder);
    chooser.note = listing.problem;
    if (!chooser.note.empty()) console_print("library: \"%s\": %s\n", chooser.folder.c_str(), chooser.note.c_str());
    chooser.rows.clear();
    // name receives the place below the library, which path_of joins to the folder and
    // finish_rename uses as the key; the title is for display. The strings can be moved out
    // because listing is local.
    for (library_game& game : listing.games)
        chooser.rows.push_back({std::move(game.place), true, false, std::move(game.title), ""});
    chooser.selected = 0;
    chooser.top = 0;
}

folder_chooser open_chooser(const std::string& last, const std::string& library) {
    folder_chooser chooser;
    chooser.demo = demo_folder();
    std::error_code error;
    if (!library.empty()) {
        if (fs::is_directory(library, error)) {
            enter_library(chooser, library);
            return chooser;
        }
        console_print("library: \"%s\" no longer exists; the folders are shown instead\n", library.c_str());
    }
    const fs::path path = fs::path(last).lexically_normal();
    // The root is excluded because it has no parent in which it could be highlighted.
    if (!last.empty() && (fs::is_directory(path, error) || is_zip_file(last)) && path.has_relative_path()) {
        // Without this, "/games/one/" would have an empty file name and nothing to select; with
        // it, /games is listed with "one" highlighted.
        const fs::path folder = path.filename().empty() ? path.parent_path() : path;
        enter_folder(chooser, fs::absolute(folder, error).parent_path().string(), folder.filename().string());
    } else {
        enter_folder(chooser, ".");
    }
    return chooser;
}

chooser_result chooser_key(folder_chooser& chooser, int key, std::string& chosen) {
    // Cleared before the key is handled, so a refusal set during this very key survives to be
    // drawn.
    chooser.refused.clear();
    // During a rename the keys, clicks and Esc included, go to the entry, so Esc ends the typing
    // and not the chooser.
    if (chooser.renaming) {
        rename_key(chooser, key);
        return CHOOSER_OPEN;
    }
    switch (key) {
    // The moves are not checked here; keep_visible clamps them below. End in an empty list gives
    // -1, which becomes 0.
    case KEY_UP: --chooser.selected; break;
    case KEY_DOWN: ++chooser.selected; break;
    case KEY_PGUP: chooser.selected -= CHOOSER_VISIBLE_ROWS; break;
    case KEY_PGDN: chooser.selected += CHOOSER_VISIBLE_ROWS; break;
    case KEY_HOME: chooser.selected = 0; break;
    case KEY_END: chooser.selected = int(chooser.rows.size()) - 1; break;
    case KEY_ENTER: return activate(chooser, chosen);
    case KEY_ESCAPE: return CHOOSER_CANCELLED;
    case KEY_LEFT:
    case KEY_BACKSPACE: go_up(chooser); break;
    case KEY_TAB: switch_view(chooser); break;
    case KEY_RIGHT:
        if (!chooser.rows.empty() && !chooser.library) {
            const chooser_row& row = chooser.rows[size_t(chooser.selected)];
            // Right opens a folder even when it holds a game. Archives and the demo row are no
            // folders to browse and are left alone.
            if (row.name == "..") go_up(chooser);
            else if (!row.archive && row.path.empty()) enter_folder(chooser, path_of(chooser, row));
        }
        break;
    case KEY_F2: start_rename(chooser); break;
    case KEY_MOUSE_LEFT: return click(chooser, chosen);
    default: break;
    }
    keep_visible(chooser);
    return CHOOSER_OPEN;
}

namespace {

// What the line under the list says about the selected row.
std::string status_text(const folder_chooser& chooser) {
    // The order is the priority: typing hides a refusal, and a refusal hides the text for the row.
    if (chooser.renaming) return "Enter keeps the name, Esc cancels.";
    if (!chooser.refused.empty()) return chooser.refused;
    if (chooser.library) {
        if (chooser.rows.empty()) return chooser.note.empty() ? "No games in this library." : chooser.note;
        return chooser.rows[size_t(chooser.selected)].name;
    }
    // The note shows only while the highlighted row is no game; a game's own line replaces it.
    if (!selected_has_game(chooser)) return chooser.note.empty() ? "No words.tok there: not a game." : chooser.note;
    return chooser.rows[size_t(chooser.selected)].archive ? "A zipped game: OK or Enter plays it."
                                                           : "A game: OK or Enter plays it.";
}

// The title being typed, in a box over the middle of the list.
void draw_rename(const text_entry& entry) {
    const int top = LIST_Y + CELL * 6;
    draw_box(LIST_X, top - 5, FRAME_WIDTH - 1 - LIST_X, top + CELL * 3 + 4, 0);
    draw_line("Name of this game:", LIST_X + CELL, top, BLACK, LIGHT_GREY);
    std::string line = entry.text + "_";
    // One more than the longest title, so the cursor still fits after it and the field keeps its
    // width.
    line.resize(LISTED_TITLE_MAX + 1, ' ');
    draw_line(line, LIST_X + CELL, top + CELL * 2, WHITE, BLUE);
}

}  // namespace

void draw_chooser(const folder_chooser& chooser) {
    fill_rect(0, 0, FRAME_WIDTH - 1, FRAME_HEIGHT - 1, BLACK);
    draw_line(chooser.library ? "Select a game of the library:" : "Select AGI game folder:", CELL, 0, WHITE, BLACK);
    draw_line(shown_name(chooser.folder, FRAME_WIDTH / CELL - 2, true), CELL, CELL, LIGHT_GREY, BLACK);
    draw_box(2, LIST_Y - 5, FRAME_WIDTH - 3, LIST_Y + CELL * CHOOSER_VISIBLE_ROWS + 4, 0);
    // With 20 rows and top 10 the end is min(20, 27) = 20, so the loop stays inside rows.
    const int end = std::min(int(chooser.rows.size()), chooser.top + CHOOSER_VISIBLE_ROWS);
    for (int i = chooser.top; i < end; ++i) {
        const chooser_row& row = chooser.rows[size_t(i)];
        const bool selected = i == chooser.selected;
        // The mark takes two columns, so the name gets two fewer and the line stays within
        // LIST_COLUMNS.
        const std::string text =
            (row.has_game ? "* " : "  ") + shown_name(chooser.library ? row.title : row.name, LIST_COLUMNS - 2, false);
        const int y = LIST_Y + CELL * (i - chooser.top);
        if (selected) fill_rect(LIST_X - 2, y, LIST_X + CELL * LIST_COLUMNS + 1, y + CELL - 1, BLUE);
        draw_line(text, LIST_X, y, selected ? WHITE : (row.has_game ? GREEN : BLACK), selected ? BLUE : LIGHT_GREY);
    }
    const bool ok = selected_has_game(chooser);
    draw_line(shown_name(status_text(chooser), FRAME_WIDTH / CELL - 2, true), CELL, STATUS_Y, ok ? WHITE : DARK_GREY,
              BLACK);
    draw_button(LIBRARY_X, BUTTON_Y, chooser.library ? FOLDERS_LABEL : LIBRARY_LABEL, false, false);
    draw_button(OK_X, BUTTON_Y, OK_LABEL, ok, false);
    // Draws the letters again in grey over the finished button, so OK looks disabled whenever a
    // click on it would do nothing.
    if (!ok)
        for (size_t k = 0; k < OK_LABEL.size(); ++k)
            put_char(0, OK_X + CELL * int(k), BUTTON_Y, uint8_t(OK_LABEL[k]), DARK_GREY, LIGHT_GREY);
    draw_button(CANCEL_X, BUTTON_Y, CANCEL_LABEL, false, false);
    if (chooser.renaming) draw_rename(*chooser.renaming);
    // The drawing above works on the frame without flushing, so the window changes in one go here.
    refresh_screen();
    flush_screen();
}

std::string run_folder_chooser() {
    folder_chooser chooser = open_chooser(read_setting("LastFolder"), read_setting("Library"));
    std::string chosen;
    chooser_result result = CHOOSER_OPEN;
    tell_console_chooser_shown(true);
    draw_chooser(chooser);
    wait_until_taken({
        .take_key =
            [&](int key, bool console_took) {
                // Returning false keeps the wait going without touching the chooser.
                if (key == 0 || console_took) return false;
                result = chooser_key(chooser, key, chosen);
                draw_chooser(chooser);
                return result != CHOOSER_OPEN;
            },
    });
    tell_console_chooser_shown(false);
    // chosen is assigned only together with CHOOSER_CHOSEN, so it is still empty after a cancel.
    write_setting("LastFolder", chosen);
    clear_screen(0);
    flush_screen();
    return chosen;
}

}  // namespace korvel
