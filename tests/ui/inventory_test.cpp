/*
 * Runs the inventory screen against scripted keys and checks both the pictures the recording
 * driver was shown and the value left in variable 25. A test loads an encoded item list, queues
 * keys in keys_at_ticks and calls inventory_screen, which returns once a key closes it; the queue
 * therefore has to be filled first and end in a closing key. Flag 13 decides between a plain list,
 * which leaves variable 25 alone, and a choice, which stores an item number or 255 there. The last
 * tests reach the list through a script command and show an object's view with its text.
 */
#include "support/view_builder.h"
#include "ui/inventory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/pointer.h"
#include "graphics/screen.h"
#include "graphics/text_cells.h"
#include "input/keys.h"
#include "logic/logic_fixture.h"
#include "resources/objects_file.h"
#include "support/fresh_start.h"
#include "support/game_folder.h"
#include "ui/message_window.h"

namespace korvel {
namespace {

constexpr int BLACK = 0;
constexpr int WHITE = 15;

// Carried: key (0), rope (2), coin (3), map (4), gem (5); slots 0..4.
const test::item_list FIVE_CARRIED = {{"key", 255}, {"lamp", 3}, {"rope", 255}, {"coin", 255},
                                      {"map", 255}, {"gem", 255}, {"?", 0}};

class Inventory : public logic_test {
protected:
    void load_items(const test::item_list& items) {
        const test::bytes file = test::encode_objects(items);
        ASSERT_EQ(decode_objects(file.data(), file.size()), 0);
    }
    // The item table and the flags are global, so they are reset for whatever test runs next.
    void TearDown() override { start_fresh(); }

    // The last picture shown while the inventory screen was up.
    const recording_driver::image& inventory_picture() {
        // The search runs backwards because later pictures hold the newest selection, and those
        // shown after closing are the game screen again. The Y that begins the title in column 11
        // tells the two apart.
        for (auto it = driver->shown.rbegin(); it != driver->shown.rend(); ++it)
            if (glyph_at(it->back, 8 * 11, 0, 'Y', BLACK, WHITE)) return it->back;
        // ADD_FAILURE does not end the test, so a valid picture still has to be returned.
        ADD_FAILURE() << "the inventory screen was never shown";
        return driver->back_buffer;
    }
    bool shows(const recording_driver::image& picture, int column, int row, const std::string& text, int fg,
               int bg) {
        for (size_t i = 0; i < text.size(); ++i)
            if (!glyph_at(picture, 8 * (column + int(i)), 8 * row, uint8_t(text[i]), fg, bg)) return false;
        return true;
    }
};

TEST_F(Inventory, ListsCarriedItemsInTwoColumnsUntilAKey) {
    load_items(FIVE_CARRIED);
    set_var(25, 77);
    state.text_fg = 3;
    state.text_bg = 4;
    state.input_line_drawn = 1;
    // The 0 closes nothing; with flag 13 clear, an ordinary key such as 'a' does.
    driver->keys_at_ticks = {0, 'a'};
    inventory_screen();
    const auto& picture = inventory_picture();
    EXPECT_TRUE(shows(picture, 11, 0, "You are carrying:", BLACK, WHITE));
    EXPECT_TRUE(shows(picture, 1, 2, "key", BLACK, WHITE));
    // Names on the right start at column 39 minus their length: 39 - 4 = 35 for rope and 39 - 3 =
    // 36 for map.
    EXPECT_TRUE(shows(picture, 35, 2, "rope", BLACK, WHITE));  // ends in column 38
    EXPECT_TRUE(shows(picture, 1, 3, "coin", BLACK, WHITE));
    EXPECT_TRUE(shows(picture, 36, 3, "map", BLACK, WHITE));
    EXPECT_TRUE(shows(picture, 1, 4, "gem", BLACK, WHITE));
    EXPECT_TRUE(shows(picture, 4, 24, "Press a key to return to the game", BLACK, WHITE));
    EXPECT_FALSE(shows(picture, 1, 2, "lamp", BLACK, WHITE));
    EXPECT_EQ(get_var(25), 77);
    EXPECT_EQ(state.text_fg, 3);
    EXPECT_EQ(state.text_bg, 4);
    // The list covered the input line, so that line must count as not drawn, whereas the text
    // colours come back as they were.
    EXPECT_EQ(state.input_line_drawn, 0);
    EXPECT_EQ(test::frame_pixel(0, 100), 0);  // the game screen is back
}

TEST_F(Inventory, ChoosingHighlightsTheSlotAndShowsItsFooter) {
    load_items(FIVE_CARRIED);
    set_flag(13, 1);
    driver->keys_at_ticks = {0, KEY_RIGHT, KEY_ESCAPE};
    inventory_screen();
    EXPECT_TRUE(shows(inventory_picture(), 2, 24, "Press ENTER to select, ESC to cancel", BLACK, WHITE));
    // Both conditions have to hold in one picture: rope inverted and key back to normal, so the
    // highlight moved rather than spread.
    bool rope_highlighted = false;
    for (const auto& shown : driver->shown)
        rope_highlighted = rope_highlighted || (shows(shown.back, 35, 2, "rope", WHITE, BLACK) &&
                                                shows(shown.back, 1, 2, "key", BLACK, WHITE));
    EXPECT_TRUE(rope_highlighted);
    EXPECT_EQ(get_var(25), 255);
}

// The chosen value is an item number, not a slot. The lamp is not carried, so slots 0 to 4 stand
// for items 0, 2, 3, 4 and 5.
struct choice_case {
    const char* name;
    std::vector<int> keys;
    int pointer_x, pointer_y;
    int chosen;  // variable 25
};

class InventoryChoice : public Inventory, public ::testing::WithParamInterface<choice_case> {};

TEST_P(InventoryChoice, KeysAndClicksPickAnItem) {
    load_items(FIVE_CARRIED);
    set_flag(13, 1);
    // KEY_MOUSE_LEFT carries no position; the place of the click is taken from the pointer, set
    // beforehand.
    set_pointer(GetParam().pointer_x, GetParam().pointer_y);
    driver->keys_at_ticks = {0};
    for (int key : GetParam().keys) driver->keys_at_ticks.push_back(key);
    inventory_screen();
    EXPECT_EQ(get_var(25), GetParam().chosen);
}

// Slots run left to right, then down, so Left and Right move by 1, Up and Down by 2, and a move to
// a slot that does not exist is ignored. Right, Down, Down goes from 0 to 1 to 3 and stays, as
// there is no slot 5, giving item 4. The click at (203, 26) is column 25, row 3: the right half of
// the second list row, slot 3, again item 4. Clicks at y 12 and y 100 fall in rows 1 and 12,
// outside list rows 2 to 4.
INSTANTIATE_TEST_SUITE_P(
    Keys, InventoryChoice,
    ::testing::Values(choice_case{"EnterTakesTheFirstSlot", {KEY_ENTER}, 0, 0, 0},
                      choice_case{"RightGoesToTheOddSlot", {KEY_RIGHT, KEY_ENTER}, 0, 0, 2},
                      choice_case{"DownTwiceReachesSlot4", {KEY_DOWN, KEY_DOWN, KEY_ENTER}, 0, 0, 5},
                      choice_case{"RightOnTheLoneSlotStays", {KEY_DOWN, KEY_DOWN, KEY_RIGHT, KEY_ENTER}, 0, 0, 5},
                      choice_case{"UpFromSlot4GoesToSlot2", {KEY_DOWN, KEY_DOWN, KEY_UP, KEY_ENTER}, 0, 0, 3},
                      choice_case{"DownFromSlot3Stays", {KEY_RIGHT, KEY_DOWN, KEY_DOWN, KEY_ENTER}, 0, 0, 4},
                      choice_case{"LeftFromAnOddSlot", {KEY_RIGHT, KEY_LEFT, KEY_ENTER}, 0, 0, 0},
                      choice_case{"OtherKeysDoNothing", {'x', KEY_F1, KEY_ENTER}, 0, 0, 0},
                      choice_case{"EscapeGives255", {KEY_DOWN, KEY_ESCAPE}, 0, 0, 255},
                      choice_case{"ClickOnRow3Column25", {KEY_MOUSE_LEFT}, 8 * 25 + 3, 8 * 3 + 2, 4},
                      choice_case{"ClickOnTheTitleDoesNothing", {KEY_MOUSE_LEFT, KEY_ENTER}, 100, 12, 0},
                      choice_case{"ClickBelowTheListDoesNothing", {KEY_MOUSE_LEFT, KEY_ESCAPE}, 20, 100, 255}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Inventory, NothingCarried) {
    load_items({{"key", 1}, {"lamp", 2}});
    set_flag(13, 1);
    set_var(25, 9);
    // Down has no slot to go to and Enter no item to take; variable 25 still changes, from 9 to 0.
    driver->keys_at_ticks = {0, KEY_DOWN, KEY_ENTER};
    inventory_screen();
    EXPECT_TRUE(shows(inventory_picture(), 16, 3, "nothing", BLACK, WHITE));
    EXPECT_EQ(get_var(25), 0);
}

TEST_F(Inventory, LongNamesAndLongListsStayInsideTheFrame) {
    test::item_list items;
    // All 60 items are carried, so slot and item numbers agree. Item 1 has 45 letters and would
    // start at 39 - 45 = -6, so it has to begin in column 0 and be cut to 39 letters, without
    // running on into row 3.
    for (int i = 0; i < 60; ++i) items.push_back({i == 1 ? std::string(45, 'n') : "item" + std::to_string(i), 255});
    load_items(items);
    set_flag(13, 1);
    driver->keys_at_ticks = {0};
    // Each Down adds 2, so 25 of them lead from slot 0 to slot 50, in row 2 + 25 = 27. It can be
    // chosen even though the screen ends at row 24.
    for (int i = 0; i < 25; ++i) driver->keys_at_ticks.push_back(KEY_DOWN);  // to slot 50, below row 24
    driver->keys_at_ticks.push_back(KEY_ENTER);
    inventory_screen();
    EXPECT_EQ(get_var(25), 50);
    const auto& picture = inventory_picture();
    EXPECT_TRUE(shows(picture, 0, 2, std::string(39, 'n'), BLACK, WHITE));
    EXPECT_FALSE(glyph_at(picture, 0, 8 * 3, 'n', BLACK, WHITE));
    EXPECT_EQ(driver->bad_rows, 0);
}

TEST_F(Inventory, TheStatusCommandShowsWhatTheScriptsGaveThePlayer) {
    load_items({{"key", 1}, {"lamp", 2}, {"rope", 3}});
    // The loaded list puts rope in room 3, so it appears only if this move is seen. As the sole
    // carried item it takes slot 0, at column 1 of row 2.
    set_item_room(2, ITEM_CARRIED);
    driver->keys_at_ticks = {0, 'a'};
    run_script(0, "status");
    const auto& picture = inventory_picture();
    EXPECT_TRUE(shows(picture, 1, 2, "rope", BLACK, WHITE));
    EXPECT_FALSE(shows(picture, 16, 3, "nothing", BLACK, WHITE));
}

TEST_F(Inventory, ShowObjectViewLeavesThePictureAsItWas) {
    ASSERT_EQ(test::install_view(8, test::build_view({{test::pixel_cel({"12", "34"}, 0)}, {{0}}, "A small box."})),
              0);
    // These copies are taken before the call, since both buffers must match them again once Enter
    // has closed the window.
    const auto pic_before = state.pic_buffer;
    const auto hires_before = state.hires_buffer;
    driver->keys_at_ticks = {KEY_ENTER};
    show_object_view(8);
    ASSERT_EQ(message_history().size(), 1u);
    EXPECT_EQ(message_history()[0], "A small box.");
    EXPECT_EQ(state.window_on, 0);
    EXPECT_EQ(state.pic_buffer, pic_before);
    EXPECT_EQ(state.hires_buffer, hires_before);
}

}  // namespace
}  // namespace korvel
