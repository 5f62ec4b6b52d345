/*
 * Drives the graphics calls against a recording driver and checks where their pixels end up.
 * Drawing calls write into one of two planes, the frame buffer or the console layer; a refresh
 * merges both into the driver's back buffer and widens dirty_rect; flush_screen then hands that
 * rectangle to the driver, which logs it in shown. The tests look at these stages separately:
 * frame_pixel for the plane, driver->pixel and rows_written for the refresh, shown for the flush.
 * Planes, palette, console height and dirty_rect are shared state, so the fixture resets before
 * and after a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <vector>

#include "console/console.h"
#include "core/context.h"
#include "core/game_state.h"
#include "core/options.h"
#include "core/pointer.h"
#include "core/status.h"
#include "graphics/font.h"
#include "graphics/screen.h"
#include "support/fresh_start.h"
#include "support/pixels.h"
#include "support/recording_driver.h"

namespace korvel {
namespace {

using test::frame_pixel;
using test::pixel_at;

// Compares field by field, so an empty rectangle matches only one with the same four values, not
// just another empty one.
bool same_rect(const screen_rect& a, const screen_rect& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

class Screen : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset has to come first: start_fresh leaves no driver installed, so in the other
        // order the screen code would not be calling the driver that the tests inspect.
        start_fresh();
        driver = &install_recording_driver();
    }
    void TearDown() override { start_fresh(); }

    // Tests preset results such as open_result through this before a call, and read the counters
    // and the back buffer through it afterwards.
    recording_driver* driver = nullptr;
};

TEST_F(Screen, InitGraphicsDimsThePaletteAndOpensTheDisplay) {
    EXPECT_EQ(init_graphics(), 0);
    EXPECT_EQ(driver->opened, 1);
    // Magenta (47, 28, 55) dimmed: each component (c + 48) / 4.
    EXPECT_EQ(palette[21].r, 23);
    EXPECT_EQ(palette[21].g, 19);
    EXPECT_EQ(palette[21].b, 25);
    // Entries 16 to 31 are the dimmed twins of 0 to 15. With components in 0..63 the formula stays
    // between (0 + 48) / 4 = 12 and (63 + 48) / 4 = 27, and integer division turns 95 / 4 for the
    // red of magenta into 23.
    for (int i = 16; i < 32; ++i) {
        for (uint8_t c : {palette[i].r, palette[i].g, palette[i].b}) {
            EXPECT_GE(c, 12);
            EXPECT_LE(c, 27);
        }
    }
    close_graphics();
    EXPECT_EQ(driver->closed, 1);
}

TEST_F(Screen, InitGraphicsReportsAFailedOpen) {
    // The driver's own code must come back unchanged, not turned into a general failure status.
    driver->open_result = 3;
    EXPECT_EQ(init_graphics(), 3);
}

TEST_F(Screen, InitGraphicsWithoutADriverCannotOpenTheDisplay) {
    start_fresh();  // no driver installed
    EXPECT_EQ(init_graphics(), STATUS_DISPLAY);
    EXPECT_NE(console_history().find("init_graphics: no display driver to open\n"), std::string::npos)
        << console_history();
}

// One frame row and the console row that covers it. The mapping is console_row = 199 - height +
// frame_row, valid while frame_row is below height.
struct merge_case {
    int height;
    int frame_row;
    int console_row;  // -1: the frame pixel passes unchanged
};

class ConsoleMerge : public Screen, public ::testing::WithParamInterface<merge_case> {};

TEST_P(ConsoleMerge, TopRowsShowTheConsolesBottomRows) {
    const merge_case c = GetParam();
    // One console column carries its row number + 1; the rest is transparent.
    for (int y = 0; y < FRAME_HEIGHT; ++y) pixel_at(console_layer(), 105, y) = uint8_t(y + 1);
    // The colours tell the outcomes apart: 7 is the bare frame, 7 + 16 = 23 is the frame dimmed
    // under a transparent console pixel, and y + 1 is the console itself. The + 1 matters because
    // colour 0 is the transparent one, so row 0 could not be told from an empty pixel.
    std::fill(frame_buffer().begin(), frame_buffer().end(), uint8_t(7));
    set_console_height(c.height);
    // The height must be set before the refresh, since the merge happens while rows are copied to
    // the back buffer. Column 99 lies just left of the segment and keeps the back buffer's 0,
    // although the frame holds 7 there.
    refresh_rect(100, c.frame_row, 109, c.frame_row);
    if (c.console_row < 0) {
        EXPECT_EQ(driver->pixel(105, c.frame_row), 7);
        EXPECT_EQ(driver->pixel(104, c.frame_row), 7);
    } else {
        EXPECT_EQ(driver->pixel(105, c.frame_row), c.console_row + 1);
        EXPECT_EQ(driver->pixel(104, c.frame_row), 7 + 16);
    }
    EXPECT_EQ(driver->pixel(99, c.frame_row), 0);  // outside the refreshed segment
}

// Both edges of the covered area are sampled. At height 150, row 0 shows 199 - 150 = 49, row 149
// shows 198 and row 150 is uncovered; at height 15, rows 0 and 14 show 184 and 198.
INSTANTIATE_TEST_SUITE_P(Rows, ConsoleMerge,
                         ::testing::Values(merge_case{0, 0, -1}, merge_case{150, 0, 49},
                                           merge_case{150, 149, 198}, merge_case{150, 150, -1},
                                           merge_case{15, 0, 184}, merge_case{15, 14, 198}));

// The mapping ends at row 198 for the last covered frame row, whatever the height. Row 199 gets
// its own colour here, and the others an opaque 1, so that a single leaked pixel would be counted.
TEST_F(Screen, ConsoleRow199IsNeverShown) {
    for (int y = 0; y < FRAME_HEIGHT; ++y) std::fill_n(&pixel_at(console_layer(), 0, y), FRAME_WIDTH, uint8_t(y == 199 ? 99 : 1));
    set_console_height(150);
    refresh_screen();
    EXPECT_EQ(std::count(driver->back_buffer.begin(), driver->back_buffer.end(), 99), 0);
}

TEST_F(Screen, TransparentConsolePixelShowsTheDimmedColour) {
    // The console layer is still zero after the reset, so it is transparent here, and frame colour
    // 5 comes out as 5 + 16 = 21.
    frame_pixel(10, 0) = 5;
    set_console_height(150);
    refresh_rect(10, 0, 10, 0);
    EXPECT_EQ(driver->pixel(10, 0), 21);
}

TEST_F(Screen, FlushWithNothingRefreshedCallsNoDriverOperation) {
    flush_screen();
    EXPECT_EQ(driver->rows_written, 0);
    EXPECT_TRUE(driver->shown.empty());
}

// Refreshes between two flushes merge into one bounding box, here from (0, 0) to (120, 60), even
// though the two rectangles do not touch. The flush also empties the box, which is why the second
// one adds nothing to shown.
TEST_F(Screen, FlushShowsTheUnionOfTheRefreshesOnce) {
    refresh_rect(0, 0, 10, 10);
    refresh_rect(100, 50, 120, 60);
    EXPECT_TRUE(driver->shown.empty());  // nothing visible before the flush
    flush_screen();
    ASSERT_EQ(driver->shown.size(), 1u);
    EXPECT_TRUE(same_rect(driver->shown[0].rect, {0, 0, 120, 60}));
    flush_screen();
    EXPECT_EQ(driver->shown.size(), 1u);
}

// A game column is two frame pixels wide, so x runs from 10 * 2 = 20 to 19 * 2 + 1 = 39. Rows are
// not scaled: 20 to 29 gives ten driver rows.
TEST_F(Screen, RefreshGameRectDoublesTheColumns) {
    refresh_game_rect(10, 20, 19, 29);
    EXPECT_TRUE(same_rect(dirty_rect(), {20, 20, 39, 29}));
    EXPECT_EQ(driver->rows_written, 10);
}

TEST_F(Screen, ClearScreenFillsAndRefreshesEverything) {
    clear_screen(3);
    EXPECT_EQ(std::count(frame_buffer().begin(), frame_buffer().end(), 3), FRAME_WIDTH * FRAME_HEIGHT);
    // The planes can be compared directly because the console height is 0 after the reset, so no
    // row is dimmed or covered.
    EXPECT_EQ(driver->back_buffer, frame_buffer());
    EXPECT_TRUE(same_rect(dirty_rect(), {0, 0, 319, 199}));
}

TEST_F(Screen, ClearConsoleLayerKeepsTheRowsAbove) {
    std::fill(console_layer().begin(), console_layer().end(), uint8_t(9));
    // The argument is the first row to clear. The last pixel of row 99 and the first of row 100
    // are neighbours in the plane, so they catch an error of a single pixel.
    clear_console_layer(100);
    EXPECT_EQ(pixel_at(console_layer(), 319, 99), 9);
    EXPECT_EQ(pixel_at(console_layer(), 0, 100), 0);
    EXPECT_EQ(pixel_at(console_layer(), 319, 199), 0);
}

TEST_F(Screen, FillRectClampsTheUpperBounds) {
    fill_rect(300, 190, 400, 250, 9);
    for (int y = 0; y < FRAME_HEIGHT; ++y)
        for (int x = 0; x < FRAME_WIDTH; ++x)
            ASSERT_EQ(frame_pixel(x, y), (x >= 300 && y >= 190) ? 9 : 0) << x << "," << y;
    EXPECT_EQ(driver->rows_written, 0);  // no refresh
}

TEST_F(Screen, DrawBevelCornersTakeTheSecondColourTopRightFirstColourBottomLeft) {
    // The first colour goes to the top and left edges, the second to the bottom and right. The two
    // corners where the colours meet depend on which edge wins, so they are pinned along with the
    // edge middles and the untouched inside.
    draw_bevel(0, 0, 9, 9, 15, 8);
    EXPECT_EQ(frame_pixel(0, 0), 15);
    EXPECT_EQ(frame_pixel(9, 0), 8);
    EXPECT_EQ(frame_pixel(0, 9), 15);
    EXPECT_EQ(frame_pixel(9, 9), 8);
    EXPECT_EQ(frame_pixel(5, 0), 15);
    EXPECT_EQ(frame_pixel(5, 9), 8);
    EXPECT_EQ(frame_pixel(5, 5), 0);
    EXPECT_EQ(driver->rows_written, 0);
}

TEST_F(Screen, DrawBoxLeavesTheInsetBandAlone) {
    std::fill(frame_buffer().begin(), frame_buffer().end(), uint8_t(1));
    // The inset of 2 moves the outer bevel to 12..98 by 12..58. The inner bevel lies 3 further in,
    // at 15..95 by 15..55, with the two colours swapped. The band stays out of the dirty rectangle
    // too.
    draw_box(10, 10, 100, 60, 2);
    EXPECT_EQ(frame_pixel(11, 11), 1);    // band
    EXPECT_EQ(frame_pixel(12, 12), 15);   // outer bevel
    EXPECT_EQ(frame_pixel(98, 58), 8);
    EXPECT_EQ(frame_pixel(15, 15), 8);    // inner bevel, 3 further in
    EXPECT_EQ(frame_pixel(95, 55), 15);
    EXPECT_EQ(frame_pixel(50, 30), 7);    // grey inside
    EXPECT_TRUE(same_rect(dirty_rect(), {12, 12, 98, 58}));
}

TEST_F(Screen, PutCellCharDrawsAndRefreshesExactlyItsCell) {
    // Cells are 8 pixels square, so column 39, row 24 starts at (312, 192) and ends exactly at the
    // last frame pixel.
    put_cell_char(39, 24, 'A', 15, 1);
    for (int y = 0; y < FRAME_HEIGHT; ++y)
        for (int x = 0; x < FRAME_WIDTH; ++x) {
            const bool in_cell = x >= 312 && y >= 192;
            // Glyph rows keep their leftmost pixel in the top bit, so 0x80 is shifted right by the
            // column within the cell.
            const bool set = in_cell && (font_8x8['A'][y - 192] & (0x80 >> (x - 312)));
            ASSERT_EQ(frame_pixel(x, y), in_cell ? (set ? 15 : 1) : 0) << x << "," << y;
        }
    EXPECT_TRUE(same_rect(dirty_rect(), {312, 192, 319, 199}));
    EXPECT_EQ(driver->rows_written, 8);
    EXPECT_EQ(driver->pixel(313, 192), 15);  // top row of "A" is 0x7C
}

TEST_F(Screen, PutCharOnTheConsoleLayerRefreshesTheFrame) {
    set_console_height(150);
    // The first argument picks the plane: 1 writes to the console layer and leaves the frame
    // buffer alone.
    put_char(1, 0, 141, 'A', 15, 0);
    EXPECT_EQ(pixel_at(console_layer(), 1, 141), 15);
    EXPECT_EQ(frame_pixel(1, 141), 0);
    // Console row 141 shows at frame row 141 - 49 = 92, which was not refreshed.
    EXPECT_TRUE(same_rect(dirty_rect(), {0, 141, 7, 148}));
}

struct game_area_case {
    int priority;
    int hires;
    int expected;
};

class GameArea : public Screen, public ::testing::WithParamInterface<game_area_case> {};

TEST_P(GameArea, ShowsColourOrPriorityNibble) {
    const game_area_case c = GetParam();
    // The byte holds two values: the low nibble 0xF is colour 15 and the high nibble 4 is the
    // priority. Both buffers get it, so the expected values do not depend on the resolution.
    state.pic_buffer.fill(0x4F);
    state.hires_buffer.fill(0x4F);
    // Counted in text rows of 8 pixels, so the play area starts at frame row 8 and its 168 rows
    // end at 175.
    state.play_area_row = 1;
    set_show_priority(c.priority);
    options.hires_mode = c.hires;
    show_game_area();
    EXPECT_EQ(frame_pixel(0, 8), c.expected);
    EXPECT_EQ(frame_pixel(1, 8), c.expected);
    EXPECT_EQ(frame_pixel(319, 175), c.expected);
    EXPECT_EQ(frame_pixel(0, 7), 0);    // above the play area
    EXPECT_EQ(frame_pixel(0, 176), 0);  // below it
    EXPECT_TRUE(same_rect(dirty_rect(), {0, 0, 319, 199}));
}

INSTANTIATE_TEST_SUITE_P(Modes, GameArea,
                         ::testing::Values(game_area_case{0, 0, 15}, game_area_case{1, 0, 4},
                                           game_area_case{0, 1, 15}, game_area_case{1, 1, 4}));

TEST_F(Screen, GameRowsDoubleAndHiresRowsDoNot) {
    const uint8_t source[] = {0x01, 0x02};
    // In both calls x is a game column, so 5 means frame pixel 10. The game row then writes each
    // byte twice, up to pixel 13, while the hires row writes it once and ends at 11.
    put_game_row(5, 0, 2, source);
    put_hires_row(5, 1, 2, source);
    const int game_row[] = {frame_pixel(10, 0), frame_pixel(11, 0), frame_pixel(12, 0), frame_pixel(13, 0)};
    EXPECT_EQ(std::vector<int>(std::begin(game_row), std::end(game_row)), (std::vector<int>{1, 1, 2, 2}));
    EXPECT_EQ(frame_pixel(10, 1), 1);
    EXPECT_EQ(frame_pixel(11, 1), 2);
    EXPECT_EQ(frame_pixel(12, 1), 0);
}

TEST_F(Screen, SaveAndRestoreRectRoundTrip) {
    // 31 does not divide the row length, so the pattern shifts from row to row and a wrong row
    // offset shows. The two compared corners hold 24 and 11, which differ from the 0 they are
    // overwritten with.
    for (int i = 0; i < FRAME_WIDTH * FRAME_HEIGHT; ++i) frame_buffer()[size_t(i)] = uint8_t(i % 31);
    const auto before = frame_buffer();
    std::vector<uint8_t> saved(10 * 5);
    // Both corners are inclusive: 5..14 by 5..9 is 10 * 5 = 50 bytes, stored row by row, so the
    // last corner is saved[49].
    save_rect(5, 5, 14, 9, saved.data());
    EXPECT_EQ(saved[0], frame_pixel(5, 5));
    EXPECT_EQ(saved[49], frame_pixel(14, 9));
    fill_rect(0, 0, 319, 199, 0);
    restore_rect(5, 5, 14, 9, saved.data());
    EXPECT_EQ(frame_pixel(5, 5), pixel_at(before, 5, 5));
    EXPECT_EQ(frame_pixel(14, 9), pixel_at(before, 14, 9));
    EXPECT_EQ(frame_pixel(15, 9), 0);
    EXPECT_TRUE(same_rect(dirty_rect(), {5, 5, 14, 9}));
}

// Expected colours at opposite corners of the two bevels around the label. Pressing swaps the
// inner pair and moves the label one pixel right and down; focus is what makes the outer pair
// differ from the grey 7.
struct button_case {
    bool focused, pressed;
    int inner_top_left, inner_bottom_right, outer_top_left, outer_bottom_right;
    int label_shift;
};

class Button : public Screen, public ::testing::WithParamInterface<button_case> {};

TEST_P(Button, BevelsAndLabelFollowTheState) {
    const button_case c = GetParam();
    std::fill(frame_buffer().begin(), frame_buffer().end(), uint8_t(7));
    // The two letters cover 100..115 by 50..57. The inner bevel lies 3 pixels outside that, at
    // 97..118 by 47..60, and the outer one 5 pixels outside, at 95..120 by 45..62, which is also
    // the dirty rectangle.
    draw_button(100, 50, "OK", c.focused, c.pressed);
    EXPECT_EQ(frame_pixel(97, 47), c.inner_top_left);
    EXPECT_EQ(frame_pixel(118, 60), c.inner_bottom_right);
    EXPECT_EQ(frame_pixel(95, 45), c.outer_top_left);
    EXPECT_EQ(frame_pixel(120, 62), c.outer_bottom_right);
    // The first set pixel of "O" (top row 0x7C) is column 1 of its cell.
    EXPECT_EQ(frame_pixel(101 + c.label_shift, 50 + c.label_shift), 0);
    EXPECT_TRUE(same_rect(dirty_rect(), {95, 45, 120, 62}));
}

INSTANTIATE_TEST_SUITE_P(States, Button,
                         ::testing::Values(button_case{false, false, 15, 8, 7, 7, 0},
                                           button_case{true, false, 15, 8, 8, 15, 0},
                                           button_case{true, true, 8, 15, 8, 15, 1}));

// Changes each piece of state first, so that a value the reset misses stays visible. Palette entry
// 5 returns to the undimmed 47, while its twin 21 is 0 until init_graphics runs again.
TEST_F(Screen, ResetRestoresTheStartValues) {
    init_graphics();
    frame_buffer().fill(3);
    console_layer().fill(3);
    set_show_priority(1);
    set_console_height(150);
    refresh_rect(0, 0, 1, 1);
    start_fresh_context();
    select_palette("korvel");
    EXPECT_EQ(std::count(frame_buffer().begin(), frame_buffer().end(), 0), FRAME_WIDTH * FRAME_HEIGHT);
    EXPECT_EQ(std::count(console_layer().begin(), console_layer().end(), 0), FRAME_WIDTH * FRAME_HEIGHT);
    EXPECT_EQ(palette[21].r, 0);
    EXPECT_EQ(palette[5].r, 47);
    EXPECT_EQ(show_priority() + console_height(), 0);
    // The refresh made before the reset was never flushed, so an empty shown proves that the
    // pending rectangle was dropped.
    flush_screen();
    EXPECT_TRUE(driver->shown.empty());
}

// Calls that reach outside the frame draw only the part inside it, and the
// driver only ever sees rows inside the frame.
struct clip_case {
    const char* name;
    std::function<void()> call;
    int x, y;      // a pixel the call draws
    int colour;    // its colour
    screen_rect dirty;  // dirty_rect afterwards (empty when nothing refreshes)
};

// The empty dirty rectangle. Taking the minimum with INT_MAX and the maximum with 0 gives back the
// first rectangle added, so a union needs no special case for it.
constexpr screen_rect NOTHING = {INT_MAX, INT_MAX, 0, 0};

const uint8_t GAME_ROW[GAME_WIDTH] = {0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C, 0x0C};
const uint8_t HIRES_ROW[HIRES_WIDTH] = {0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x0D};

// The sampled pixel is mostly the last one that survives the cut. A game row at -2 loses two of
// its 8 bytes and the other six fill pixels 0..11; a hires row at -2 starts at pixel -4 and ends
// at 3. The button at (0, 0) reaches 5 pixels past its 16 by 8 label, so its outer bevel ends at
// (20, 12).
const clip_case CLIP_CASES[] = {
    {"char off the bottom right", [] { put_char(0, 316, 196, 127, 14, 0); }, 319, 199, 14,
     {316, 196, 319, 199}},
    {"char off the top left", [] { put_char(0, -4, -4, 127, 14, 0); }, 0, 0, 14, {0, 0, 3, 3}},
    {"char wholly outside", [] { put_char(0, 400, 300, 127, 14, 0); }, 0, 0, 0, NOTHING},
    {"console char off the edge", [] { put_char(1, 318, 198, 127, 14, 0); }, 319, 199, 0,
     {318, 198, 319, 199}},
    {"cell beyond the grid", [] { put_cell_char(40, 25, 127, 14, 0); }, 0, 0, 0, NOTHING},
    {"fill with negative corner", [] { fill_rect(-10, -10, 5, 5, 14); }, 0, 0, 14, NOTHING},
    {"fill wholly right of the frame", [] { fill_rect(400, 0, 500, 3, 14); }, 319, 3, 14, NOTHING},
    {"bevel around the frame", [] { draw_bevel(-5, -5, 400, 300, 14, 13); }, 0, 0, 0, NOTHING},
    {"bevel on the frame edge", [] { draw_bevel(-5, 0, 319, 300, 14, 13); }, 319, 0, 13, NOTHING},
    {"box bigger than the frame", [] { draw_box(-20, -20, 400, 300, 0); }, 0, 0, 7,
     {0, 0, 319, 199}},
    {"button at the corner", [] { draw_button(0, 0, "OK", true, false); }, 0, 12, 15,
     {0, 0, 20, 12}},
    {"refresh beyond every side", [] { refresh_rect(-100, -100, 1000, 1000); }, 0, 0, 0,
     {0, 0, 319, 199}},
    {"game rect beyond the area", [] { refresh_game_rect(-5, 190, 170, 250); }, 0, 0, 0,
     {0, 190, 319, 199}},
    {"game row starting left of the frame", [] { put_game_row(-2, 0, 8, GAME_ROW); }, 11, 0, 12,
     NOTHING},
    {"game row running off the right", [] { put_game_row(156, 0, 8, GAME_ROW); }, 319, 0, 12,
     NOTHING},
    {"game row below the frame", [] { put_game_row(0, 200, 8, GAME_ROW); }, 0, 199, 0, NOTHING},
    {"hires row running off the right", [] { put_hires_row(158, 0, 8, HIRES_ROW); }, 319, 0, 13,
     NOTHING},
    {"hires row starting left of the frame", [] { put_hires_row(-2, 5, 8, HIRES_ROW); }, 3, 5, 13,
     NOTHING},
};

class Clipping : public Screen, public ::testing::WithParamInterface<clip_case> {};

TEST_P(Clipping, DrawsOnlyInsideTheFrame) {
    const clip_case& c = GetParam();
    c.call();
    EXPECT_EQ(frame_pixel(c.x, c.y), c.colour);
    EXPECT_TRUE(same_rect(dirty_rect(), c.dirty))
        << dirty_rect().x1 << "," << dirty_rect().y1 << "," << dirty_rect().x2 << "," << dirty_rect().y2;
    // The recording driver counts rows handed to it outside the frame, which the pixel checks
    // alone would not reveal.
    EXPECT_EQ(driver->bad_rows, 0);
}

// GoogleTest accepts only letters, digits and underscores in these names and refuses duplicates,
// so a new case needs a unique name without punctuation.
INSTANTIATE_TEST_SUITE_P(Calls, Clipping, ::testing::ValuesIn(CLIP_CASES),
                         [](const ::testing::TestParamInfo<clip_case>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST_F(Screen, RowSegmentHangingOffBothEndsIsCut) {
    std::vector<uint8_t> wide(400);
    for (size_t i = 0; i < wide.size(); ++i) wide[i] = uint8_t(i % 200);
    // The segment covers x -40 to 359, so the source pointer must advance with the cut: pixel 0
    // takes byte 40 and pixel 319 takes byte 359, which holds 159.
    put_row(-40, 0, 400, wide.data());
    EXPECT_EQ(driver->rows_written, 1);
    EXPECT_EQ(driver->bad_rows, 0);
    EXPECT_EQ(driver->pixel(0, 0), 40);
    EXPECT_EQ(driver->pixel(319, 0), 359 % 200);
    // Above, below, starting just past the right edge, and ending at x = -1: nothing is left of
    // these rows, so the driver must not be called even with a length of zero.
    put_row(0, -1, 10, wide.data());
    put_row(0, 200, 10, wide.data());
    put_row(320, 0, 10, wide.data());
    put_row(-10, 0, 10, wide.data());
    EXPECT_EQ(driver->rows_written, 1);
}

TEST_F(Screen, SaveAndRestoreClipKeepTheBufferLayout) {
    frame_pixel(0, 0) = 11;
    std::vector<uint8_t> saved(6 * 6, 0xAA);
    // Clipping must not pack the buffer. The stride stays 6, the full width of -2..3, so (0, 0) is
    // at 2 * 6 + 2 = 14 and bytes for pixels off the frame are left as they were.
    save_rect(-2, -2, 3, 3, saved.data());
    EXPECT_EQ(saved[0], 0xAA);            // (-2, -2) is off the frame
    EXPECT_EQ(saved[2 * 6 + 2], 11);      // (0, 0)
    frame_pixel(0, 0) = 0;
    restore_rect(-2, -2, 3, 3, saved.data());
    EXPECT_EQ(frame_pixel(0, 0), 11);
    EXPECT_TRUE(same_rect(dirty_rect(), {0, 0, 3, 3}));
    EXPECT_EQ(driver->bad_rows, 0);
}

TEST_F(Screen, PlayAreaBelowRowFourDropsTheRowsOffTheFrame) {
    // Colours run from 1 to 15 and skip 0, so a row that was not drawn cannot pass for a drawn
    // one. Row 159 gets 159 % 15 + 1 = 10.
    for (int row = 0; row < GAME_HEIGHT; ++row)
        std::fill_n(&test::pic_pixel(0, row), GAME_WIDTH, uint8_t(row % 15 + 1));
    // The area now starts at frame row 5 * 8 = 40, which leaves space for 160 of its rows; the
    // rest must be dropped, not written past the buffer.
    state.play_area_row = 5;
    show_game_area();
    EXPECT_EQ(frame_pixel(0, 39), 0);
    EXPECT_EQ(frame_pixel(0, 40), 1);                 // game row 0
    EXPECT_EQ(frame_pixel(319, 199), 159 % 15 + 1);   // game row 159, the last that fits
    EXPECT_EQ(driver->bad_rows, 0);
}

}  // namespace
}  // namespace korvel
