/*
 * Exercises the drop-down menus from building them to choosing an item. The tests add titles and
 * items, open the menu by switching the input mode to input_menu and polling, and then steer it
 * with keys or the pointer. Some tests call menu_key directly, while others go through poll_step
 * so that key delivery, mode changes and the game clock take part too. A choice shows up as the
 * fired mark in state.key_map_scan, indexed by the item's controller number. Items belong to the
 * menu added last, so the order of the set_menu and set_menu_item calls matters throughout.
 */
#include "input/input_mode.h"
#include "ui/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_clock.h"
#include "core/game_state.h"
#include "graphics/screen.h"
#include "graphics/text.h"
#include "graphics/text_cells.h"
#include "input/keys.h"
#include "core/pointer.h"
#include "ui/poll_step.h"
#include "logic/logic_fixture.h"

namespace korvel {
namespace {

constexpr int MENU_COLOUR = 7;

// Tests the text one cell at a time, each 8 pixels wide, as colour 0 on the menu grey. y is a
// pixel row, so text that is off by a single row fails.
bool text_shown(int x, int y, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (!cell_shows(x + 8 * int(i), y, text[i], 0, MENU_COLOUR)) return false;
    return true;
}

class Menu : public logic_test {
protected:
    void SetUp() override {
        logic_test::SetUp();
        // The menu opens only with flag 14 set; with it clear a poll hands the input straight
        // back, as a later test checks.
        set_flag(14, 1);
        // The clock has to run beforehand, or the tests could not tell that opening the menu stops
        // it and closing starts it again.
        state.clock_on = 1;
        state.input_mode = input_normal;
    }
    // File: Open(1) Save(2); Edit: Cut(3) Copy(4) Paste(5); Help: About(6).
    void build_three_menus() {
        set_menu("File");
        set_menu_item("Open", 1);
        set_menu_item("Save", 2);
        set_menu("Edit");
        set_menu_item("Cut", 3);
        set_menu_item("Copy", 4);
        set_menu_item("Paste", 5);
        set_menu("Help");
        set_menu_item("About", 6);
        remove_empty_menus();
    }
    // The first menu_key(0) is a poll without a key that opens the menu; the keys then go straight
    // to menu_key, bypassing the driver's queues and the clock. An empty list just opens the menu.
    // Calling this again while the menu is open carries on from the current place.
    void open_and_press(const std::vector<int>& keys) {
        set_input_mode(input_menu);
        menu_key(0);
        for (int key : keys) menu_key(key);
    }
    const menu& menu_at(int i) { return menus()[size_t(i)]; }
};

// Each title starts one blank column after the previous one: "Game" at 1 takes four columns, so
// "View" starts at 1 + 4 + 1 = 6 and "Help" at 11. Trailing spaces are cut, and a title made of
// spaces still adds a menu, with an empty title.
TEST_F(Menu, TitlesFollowEachOtherOnTheBar) {
    set_menu("Game");
    set_menu("View");
    set_menu("Help   ");
    ASSERT_EQ(menus().size(), 3u);
    EXPECT_EQ(menu_at(0).title_col, 1);
    EXPECT_EQ(menu_at(1).title_col, 6);
    EXPECT_EQ(menu_at(2).title_col, 11);
    EXPECT_EQ(menu_at(2).title, "Help");
    set_menu("   ");
    EXPECT_EQ(menu_at(3).title, "");
}

// A box normally starts one column left of its title, here at 19. With 30 columns of text it would
// reach 49, so it moves left to 38 - 30 = 8. The shorter second item must not shrink the width,
// which follows the longest item.
TEST_F(Menu, ABoxThatWouldPassColumn38MovesLeft) {
    set_menu("ABCDEFGHIJKLMNOPQR");  // the next title lands at column 20
    set_menu("X");
    ASSERT_EQ(menu_at(1).title_col, 20);
    set_menu_item(std::string(30, 'i'), 1);
    set_menu_item("short", 2);
    EXPECT_EQ(menu_at(1).box_col, 8);
    EXPECT_EQ(menu_at(1).width, 30);
    EXPECT_EQ(menu_at(1).item_count, 2);
    // A menu without items still has its usual place, one column left of title column 1.
    EXPECT_EQ(menu_at(0).box_col, 0);
}

TEST_F(Menu, OpeningDrawsTheBarTheFramedTitleAndTheBox) {
    build_three_menus();
    // The argument is a controller number, not a position: 4 is "Copy", the second item of Edit.
    set_item_enabled(4, 0);
    open_and_press({KEY_RIGHT});
    EXPECT_TRUE(menu_is_shown());
    EXPECT_TRUE(text_shown(8, 3, "File"));
    EXPECT_TRUE(text_shown(8 * 6, 3, "Edit"));
    EXPECT_TRUE(text_shown(8 * 11, 3, "Help"));
    const menu& edit = menu_at(1);
    // Edit's title is at column 6, so its box is at 5. The left edge is then 8 * 5 + 2 = 42, and
    // the item text starts one column further in, at 8 * 6 = 48.
    EXPECT_EQ(edit.box_col, 5);
    // Box (42, 12) - (8 * (5 + 5) + 13, 47) with its light top-left and dark bottom-right edge.
    EXPECT_EQ(test::frame_pixel(42, 30), 15);
    EXPECT_EQ(test::frame_pixel(93, 30), 8);
    EXPECT_EQ(test::frame_pixel(60, 47), 8);
    // One pixel right of the edge at 93 the background must be untouched.
    EXPECT_EQ(test::frame_pixel(94, 30), 0);
    // Every item in black on grey, the disabled Copy like the others.
    EXPECT_TRUE(text_shown(48, 16, "Cut"));
    // Item rows are 10 pixels apart, two more than a glyph is high: 16, 26, 36.
    EXPECT_TRUE(text_shown(48, 26, "Copy"));
    EXPECT_TRUE(text_shown(48, 36, "Paste"));
}

// One walk through the open menu: the keys pressed after opening, and the zero-based menu and item
// expected at the end.
struct move_case {
    const char* name;
    std::vector<int> keys;
    int menu, item;
};

class MenuMoves : public Menu, public ::testing::WithParamInterface<move_case> {};

// None of the walks may close the menu, so it must still be shown at the end.
TEST_P(MenuMoves, ArrowsMoveBetweenMenusAndItems) {
    build_three_menus();
    open_and_press(GetParam().keys);
    EXPECT_EQ(current_menu(), GetParam().menu);
    EXPECT_EQ(current_item(), GetParam().item);
    EXPECT_TRUE(menu_is_shown());
}

// Each walk starts at item 0 of File. Left and right go round the bar, so three times Right over
// three menus ends at 0 again. Up and down stop at the ends: Edit has three items, and the third
// Down leaves the item at 2.
INSTANTIATE_TEST_SUITE_P(Keys, MenuMoves,
                         ::testing::Values(move_case{"RightWrapsToTheFirst", {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT}, 0, 0},
                                           move_case{"LeftWrapsToTheLast", {KEY_LEFT}, 2, 0},
                                           move_case{"DownStopsAtTheLastItem", {KEY_RIGHT, KEY_DOWN, KEY_DOWN, KEY_DOWN}, 1, 2},
                                           move_case{"UpStopsAtTheFirstItem", {KEY_DOWN, KEY_UP, KEY_UP}, 0, 0},
                                           move_case{"ANewMenuStartsAtItem0", {KEY_DOWN, KEY_RIGHT}, 1, 0},
                                           move_case{"OtherKeysDoNothing", {KEY_DOWN, 'x', KEY_F1}, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Menu, EnterFiresTheItemsControllerAndCloses) {
    build_three_menus();
    // A key left over from before must not survive the menu, so both places that hold one are
    // filled here and must read 0 after Enter.
    state.pending_key = 'q';
    set_var(19, 'q');
    // Right goes to Edit and Down to its second item, "Copy", whose controller is 4.
    open_and_press({KEY_RIGHT, KEY_DOWN});
    EXPECT_EQ(state.clock_on, 0);
    menu_key(KEY_ENTER);
    EXPECT_EQ(state.key_map_scan[4].fired, 1);
    EXPECT_EQ(state.key_map_scan[4].code, 4);
    EXPECT_FALSE(menu_is_shown());
    EXPECT_EQ(state.input_mode, input_normal);
    EXPECT_EQ(state.clock_on, 1);
    EXPECT_EQ(state.pending_key, 0);
    EXPECT_EQ(get_var(19), 0);
    // The menu reopens where it was left.
    open_and_press({});
    EXPECT_EQ(current_menu(), 1);
    EXPECT_EQ(current_item(), 1);
}

// A restart unloads and loads the game: the menus and allow.menu start
// again, the player's place in the menu does not.
TEST_F(Menu, ARestartBuildsTheMenusAnewAndKeepsThePlayersPlace) {
    build_three_menus();
    // Escape closes the menu but leaves the place at Edit, item 1, which is what has to outlast
    // the rebuild.
    open_and_press({KEY_RIGHT, KEY_DOWN, KEY_ESCAPE});
    allow_menu(0);
    // free_menus and reset_menus together stand for the unload and load. Afterwards the list is
    // empty and the menu is allowed again, despite the allow_menu(0) above.
    free_menus();
    reset_menus();
    EXPECT_TRUE(menus().empty());
    EXPECT_TRUE(menu_enabled());
    build_three_menus();
    // The title column must start again too; had it carried on after "Help" at 11, "File" would
    // land at 16.
    EXPECT_EQ(menu_at(0).title_col, 1);
    open_and_press({});
    EXPECT_EQ(current_menu(), 1);
    EXPECT_EQ(current_item(), 1);
}

// Controller 2 is "Save", which Down reaches. Enter there neither fires nor gives the input back,
// unlike letting go of the pointer button on a disabled item, which closes the menu.
TEST_F(Menu, EnterOnADisabledItemLeavesTheMenuOpen) {
    build_three_menus();
    set_item_enabled(2, 0);
    open_and_press({KEY_DOWN, KEY_ENTER});
    EXPECT_TRUE(menu_is_shown());
    EXPECT_EQ(state.key_map_scan[2].fired, 0);
    EXPECT_EQ(state.input_mode, input_menu);
}

TEST_F(Menu, EscClosesWithoutFiring) {
    build_three_menus();
    open_and_press({KEY_ESCAPE});
    EXPECT_FALSE(menu_is_shown());
    EXPECT_EQ(state.input_mode, input_normal);
    // The whole table is searched, so a choice under an unexpected controller number would be
    // noticed as well.
    for (const auto& entry : state.key_map_scan) EXPECT_EQ(entry.fired, 0);
}

// F11's position line takes the top row, but not while the menu bar is
// there: it comes back once the menu closes.
TEST_F(Menu, ThePositionLineWaitsForTheMenuToClose) {
    build_three_menus();
    open_and_press({});
    // This key goes through the driver because poll_step is what switches the position line on;
    // the menu stays open meanwhile.
    driver->keys.push_back(KEY_POSITION_DISPLAY);
    poll_step();
    ASSERT_TRUE(show_position());
    // The titles are drawn at y 3 and so share pixels with text row 0. Drawing the position line
    // now would damage them.
    EXPECT_TRUE(text_shown(8, 3, "File"));
    draw_status_line();  // as the sprites' update does
    EXPECT_TRUE(text_shown(8, 3, "File"));
    menu_key(KEY_ESCAPE);
    EXPECT_FALSE(menu_is_shown());
    ASSERT_TRUE(status_line_text().has_value());
    EXPECT_TRUE(cell_shows(8 * 3, 0, '(', 0, 15));  // "  0(000) ..." in black on white
}

// set_item_enabled looks an item up by controller number and changes the first match in menu
// order, so "two" in the second menu stays enabled.
TEST_F(Menu, OnlyTheFirstItemOfASharedControllerChanges) {
    set_menu("A");
    set_menu_item("one", 9);
    set_menu("B");
    set_menu_item("two", 9);
    set_item_enabled(9, 0);
    EXPECT_EQ(menu_at(0).items[0].enabled, 0);
    EXPECT_EQ(menu_at(1).items[0].enabled, 1);
}

TEST_F(Menu, SubmitDropsEmptyMenusAndKeepsTheRestReachable) {
    set_menu("A");
    set_menu_item("a", 1);
    set_menu("Empty");
    set_menu("C");
    set_menu_item("c", 3);
    set_menu("Last");
    // Of four menus the two without items go, one from the middle and one from the end. C moves
    // from index 2 to 1, and its number has to follow.
    remove_empty_menus();
    ASSERT_EQ(menus().size(), 2u);
    EXPECT_EQ(menu_at(1).title, "C");
    EXPECT_EQ(menu_at(1).number, 1);
    open_and_press({KEY_RIGHT});
    EXPECT_EQ(current_menu(), 1);
    // The menu is still open on C, so this Right goes on from there and wraps to A. A stale count
    // or number would lead to a menu that is gone.
    open_and_press({KEY_RIGHT});
    EXPECT_EQ(current_menu(), 0);
}

class MenuPointer : public Menu {
protected:
    // The button held (down) or let go at (x, y), then one poll of the menu.
    void pointer(int x, int y, int down) {
        set_pointer(x, y);
        if (down) driver->button.press();
        else driver->button.release();
        menu_key(0);
    }
    // Pressed and let go at (x, y) between two polls, then one poll.
    void quick_click(int x, int y) {
        // By the time of the poll the button is already up again, so looking at its present state
        // alone would miss the click.
        set_pointer(x, y);
        driver->button.press();
        driver->button.release();
        menu_key(0);
    }
};

TEST_F(MenuPointer, DraggingToAnItemAndReleasingChoosesIt) {
    build_three_menus();
    set_input_mode(input_menu);
    // Each title column is 8 pixels wide; 8 * 11 + 4 is the middle of the "H". Pressing on a title
    // opens its menu with no item chosen yet, which is item -1.
    pointer(8 * 11 + 4, 2, 1);  // press on "Help"
    EXPECT_EQ(current_menu(), 2);
    EXPECT_EQ(current_item(), -1);
    pointer(8 * 11 + 4, 17, 1);  // drag onto "About"
    EXPECT_EQ(current_item(), 0);
    pointer(8 * 11 + 4, 17, 0);
    EXPECT_EQ(state.key_map_scan[6].fired, 1);
    EXPECT_FALSE(menu_is_shown());
}

// Letting go on the title turns the pressed menu into one that can be used by keys: it stays open,
// with the first item current.
TEST_F(MenuPointer, ReleasingOnTheBarKeepsTheMenuOpen) {
    build_three_menus();
    set_input_mode(input_menu);
    pointer(8 * 6 + 4, 2, 1);  // press on "Edit"
    pointer(8 * 6 + 4, 2, 0);
    EXPECT_TRUE(menu_is_shown());
    EXPECT_EQ(current_menu(), 1);
    EXPECT_EQ(current_item(), 0);
}

TEST_F(MenuPointer, ReleasingOutsideTheItemsClosesWithoutAChoice) {
    build_three_menus();
    set_item_enabled(1, 0);
    set_input_mode(input_menu);
    // x 12 lies in column 1, on the "F" of "File".
    pointer(12, 2, 1);
    pointer(250, 120, 0);  // far from every item
    EXPECT_FALSE(menu_is_shown());
    set_input_mode(input_menu);
    pointer(12, 2, 1);
    // y 17 is within the first item's row, whose text starts at 16. The release closes the menu
    // here, but the disabled "Open" must not fire.
    pointer(12, 17, 0);  // on "Open", which is disabled
    EXPECT_FALSE(menu_is_shown());
    for (const auto& entry : state.key_map_scan) EXPECT_EQ(entry.fired, 0);
}

struct click_case {
    const char* name;
    int x, y;            // where the quick click lands
    int menu, item;      // where the menu is after the next poll
    bool open;           // whether it is still open then
    int fired;           // the controller chosen, or 0
};

// Adds the click table to the pointer helpers, so each case can use quick_click.
class MenuQuickClick : public MenuPointer, public ::testing::WithParamInterface<click_case> {};

// The menu is open on File; one quick click, then a poll with nothing new.
TEST_P(MenuQuickClick, ActsAsAPressAndARelease) {
    const click_case& c = GetParam();
    build_three_menus();
    open_and_press({});
    quick_click(c.x, c.y);
    // The extra poll shows that the click is used up: it must not act a second time on the menu it
    // has just opened.
    menu_key(0);
    EXPECT_EQ(current_menu(), c.menu) << c.name;
    EXPECT_EQ(current_item(), c.item) << c.name;
    EXPECT_EQ(menu_is_shown(), c.open) << c.name;
    // Controllers 1 to 6 cover the items of the three menus. A case with fired 0 matches none of
    // them, so all six must then be unmarked.
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(state.key_map_scan[size_t(n)].fired, n == c.fired ? 1 : 0) << c.name << n;
}

// The point (12, 27) is in the second row of File's box, "Save", so controller 2 fires. The
// current item then stays 1 although the menu is closed. A click beside the items leaves the place
// at 0, 0.
INSTANTIATE_TEST_SUITE_P(Clicks, MenuQuickClick,
                         ::testing::Values(click_case{"OnATitleOpensThatMenu", 8 * 11 + 4, 2, 2, 0, true, 0},
                                           click_case{"OnAnItemChoosesIt", 12, 27, 0, 1, false, 2},
                                           click_case{"BesideTheItemsCloses", 250, 120, 0, 0, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuPointer, AQuickClickOnTheBarThenOnAnItemChoosesIt) {
    build_three_menus();
    set_pointer(8 * 6 + 4, 2);  // on "Edit"
    // The click comes from the driver while the game still has the input, so it takes one poll to
    // switch the mode and a second to open the menu on the title that was clicked.
    driver->keys_at_ticks = {KEY_MOUSE_LEFT};
    poll_step();  // the click reaches the game: the menu takes the input
    EXPECT_EQ(state.input_mode, input_menu);
    poll_step();
    EXPECT_TRUE(menu_is_shown());
    EXPECT_EQ(current_menu(), 1);
    set_pointer(8 * 6 + 4, 36);  // on "Paste"
    driver->keys_at_ticks = {KEY_MOUSE_LEFT};
    poll_step();
    poll_step();
    EXPECT_EQ(state.key_map_scan[5].fired, 1);
    EXPECT_FALSE(menu_is_shown());
    EXPECT_EQ(state.input_mode, input_normal);
}

TEST_F(MenuPointer, AnOldClickInTheRoomDoesNotReachAMenuOpenedLater) {
    build_three_menus();
    set_pointer(12, 27);  // where "Save" will be
    // The click is three polls old when the menu opens. If it were kept, it would land on "Save"
    // and fire controller 2.
    driver->keys_at_ticks = {KEY_MOUSE_LEFT, 0, 0};
    for (int i = 0; i < 3; ++i) poll_step();
    set_input_mode(input_menu);
    poll_step();
    poll_step();
    EXPECT_TRUE(menu_is_shown());
    EXPECT_EQ(state.key_map_scan[2].fired, 0);
}

TEST_F(Menu, TheClockStandsWhileTheMenuIsOpen) {
    build_three_menus();
    set_var(11, 5);
    set_input_mode(input_menu);
    poll_step();  // its tick still counts; then the menu opens and stops the clock
    EXPECT_TRUE(menu_is_shown());
    // Taken after the opening poll, because that poll's own tick still counts.
    const uint32_t opened_at = tick_count();
    driver->keys_at_ticks = {0, KEY_DOWN};
    // At 20 ticks a second these 60 polls would be three seconds. Variable 11 is checked along
    // with the tick count, and the Down key arriving on the second poll shows that the menu still
    // gets its input.
    for (int i = 0; i < 60; ++i) EXPECT_EQ(poll_step(), 0);
    EXPECT_EQ(get_var(11), 5);
    EXPECT_EQ(tick_count(), opened_at);
    EXPECT_EQ(current_item(), 1);
    driver->keys = {KEY_ESCAPE};
    poll_step();
    EXPECT_EQ(state.clock_on, 1);
    EXPECT_EQ(poll_step(), 1);
    // The closing poll adds no tick of its own; the one after it is the first to count.
    EXPECT_EQ(tick_count(), opened_at + 1);
}

// The refused menu costs one poll without a game cycle, which returns 0. The clock is never left
// stopped, so the next poll runs a cycle as usual.
TEST_F(Menu, WithFlag14ClearTheInputGoesBackAtOnce) {
    build_three_menus();
    set_flag(14, 0);
    set_input_mode(input_menu);
    EXPECT_EQ(poll_step(), 0);
    EXPECT_EQ(state.input_mode, input_normal);
    EXPECT_FALSE(menu_is_shown());
    EXPECT_EQ(state.clock_on, 1);
    EXPECT_EQ(poll_step(), 1);
}

TEST_F(Menu, MenusPastTheTwelfthAreDroppedWithTheirItems) {
    for (int i = 0; i < MAX_MENUS; ++i) {
        set_menu("M");
        set_menu_item("m", i);
    }
    set_menu("Extra");
    // This item follows a refused title. It must not slip into the twelfth menu, whose item count
    // stays 1.
    set_menu_item("x", 200);
    ASSERT_EQ(menus().size(), size_t(MAX_MENUS));
    EXPECT_EQ(menus().back().item_count, 1);
    EXPECT_TRUE(console_has("set.menu: the bar holds 12 menus; \"Extra\""));
}

TEST_F(Menu, BadItemsAreDroppedOrKeptInsideTheFrame) {
    set_menu_item("orphan", 1);
    EXPECT_TRUE(console_has("set.menu.item: \"orphan\" comes before any set.menu"));
    EXPECT_TRUE(menus().empty());
    set_menu("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    set_menu("T");
    // Controller numbers must lie in 0..255; an item outside that range is reported and not added.
    set_menu_item("x", 300);
    EXPECT_TRUE(console_has("set.menu.item: controller 300 is not one of 0..255"));
    EXPECT_EQ(menus().back().item_count, 0);
    // Each length is over the limit of 38. At box column 0 a width of 38 puts the right edge at 8
    // * 38 + 13 = 317, while 39 would give 325, past the 320 pixel frame.
    for (int length : {39, 40, 60}) {
        set_menu_item(std::string(size_t(length), 'w'), 1);
        const menu& m = menus().back();
        EXPECT_GE(8 * m.box_col + 2, 0) << length;
        EXPECT_LE(8 * (m.box_col + m.width) + 13, FRAME_WIDTH - 1) << length;
    }
    EXPECT_TRUE(console_has("is longer than 38 characters"));
    set_input_mode(input_menu);
    menu_key(KEY_RIGHT);
    EXPECT_EQ(driver->bad_rows, 0);
}

TEST_F(Menu, ScriptsBuildTheMenuAndSeeTheChosenController) {
    // The numbers after set.menu and the first ones after set.menu.item are message numbers; 7 and
    // 8 are controllers. "Empty" gets no item, so submit.menu removes it and one menu is left.
    install_logic(0,
                  "set.menu 1 set.menu.item 2 7 set.menu.item 3 8 set.menu 4 submit.menu disable.item 8\n"
                  "message 1 \"Game\" message 2 \"Hello\" message 3 \"Bye\" message 4 \"Empty\"");
    run_logic(0);
    ASSERT_EQ(menus().size(), 1u);
    EXPECT_EQ(menu_at(0).items[1].enabled, 0);
    run_script(1, "menu.input");
    EXPECT_EQ(state.input_mode, input_menu);
    // One key is taken per poll. Down reaches the disabled "Bye", where both Enters do nothing; Up
    // goes back to "Hello", and the last Enter fires controller 7.
    driver->keys = {KEY_DOWN, KEY_ENTER, KEY_ENTER, KEY_UP, KEY_ENTER};
    for (int i = 0; i < 5; ++i) poll_step();
    EXPECT_EQ(state.input_mode, input_normal);
    run_script(2, "if controller 7 { assignn 30 1 } if controller 8 { assignn 31 1 }");
    EXPECT_EQ(get_var(30), 1);
    EXPECT_EQ(get_var(31), 0);
}

TEST_F(Menu, InvalidMessagesAddNothing) {
    // Only message 1 exists. The failed set.menu 2 adds no menu, and the item with message 9
    // leaves "Game" empty; the script still runs on past both.
    run_script(0, "set.menu 2 set.menu 1 set.menu.item 9 1\nmessage 1 \"Game\"");
    ASSERT_EQ(menus().size(), 1u);
    EXPECT_EQ(menu_at(0).item_count, 0);
    EXPECT_TRUE(console_has("set.menu: logic 0 has no message 2"));
    EXPECT_TRUE(console_has("set.menu.item: logic 0 has no message 9"));
}

}  // namespace
}  // namespace korvel
