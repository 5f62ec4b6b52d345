/*
 * Checks how cels and objects get into the two picture buffers and out again. Each buffer byte
 * holds a priority or control value in its upper four bits and a colour in the lower four;
 * hires_buffer has two bytes across for each one of pic_buffer. draw_cel does the priority test
 * for one cel, draw_all_sprites builds the static and updating lists and draws them, and
 * erase_all_sprites puts the picture back and empties the lists. add_to_picture paints a view into
 * the picture for good, so it has to work around the sprites that are up.
 */
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "console/console.h"
#include "core/game_state.h"
#include "core/options.h"
#include "graphics/screen.h"
#include "graphics/text.h"
#include "graphics/view.h"
#include "input/keys.h"
#include "logic/executor.h"
#include "logic/logic_fixture.h"
#include "objects/sprites.h"
#include "savegame/replay_list.h"
#include "support/fresh_start.h"
#include "support/pixels.h"
#include "support/recording_driver.h"
#include "support/view_builder.h"
#include "ui/poll_step.h"

namespace korvel {
namespace {

using test::view_plan;

// Sets a pic_buffer pixel and the two hires_buffer pixels over it.
void put_both(int x, int y, uint8_t byte) {
    // Column 50 here is columns 100 and 101 there.
    test::pic_pixel(x, y) = byte;
    test::hires_pixel(2 * x, y) = test::hires_pixel(2 * x + 1, y) = byte;
}

// One pixel of each colour, for cels made by hand.
constexpr std::array<uint8_t, 16> COLOURS = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// The cel only refers to its pixel, so it points into the constant table, which outlives it.
// Height comes before width in a view_cel.
view_cel one_pixel(uint8_t colour) { return view_cel{1, 1, 0, 0, 0, std::span(COLOURS).subspan(colour, 1)}; }

// Begins each test with plain ground of priority 4 and colour 15 in both buffers and the picture
// shown. The number of a view is also its colour, so the lower four bits of a pixel tell which
// view was drawn last.
class Sprites : public ::testing::Test {
protected:
    void SetUp() override {
        start_fresh();
        driver = &install_recording_driver();
        options.hires_mode = 1;
        state.picture_shown = 1;
        state.pic_buffer.fill(0x4F);
        state.hires_buffer.fill(0x4F);
        // view c: one solid 2x2 cel of colour c, for c = 1..6
        for (int c = 1; c <= 6; ++c) {
            const std::string row(2, "0123456789abcdef"[c]);
            ASSERT_EQ(test::install_view(c, test::build_view({{test::pixel_cel({row, row}, 0)}, {{0}}, ""})), 0);
        }
    }

    // An animated, drawn object showing view `view` with its baseline at y.
    anim_object& place(int number, int view, int x, int y, int priority, bool updating = true) {
        anim_object& o = state.anim_objects[size_t(number)];
        o.number = uint8_t(number);
        // The priority is marked as fixed so that the one a test passes is used and not one
        // derived from the row.
        o.flags = OBJ_ANIMATED | OBJ_DRAWN | OBJ_FIXED_PRIORITY | (updating ? OBJ_UPDATING : 0);
        o.x = int16_t(x);
        o.y = int16_t(y);
        set_view(o, view);
        // Written once more after set_view, so the object stands where the test asked even if
        // choosing the view shifted it.
        o.x = int16_t(x);
        o.y = int16_t(y);
        o.priority = uint8_t(priority);
        return o;
    }

    // Reduces a list to object numbers in drawing order; an object further back in it covers those
    // before it.
    std::vector<int> order(const std::vector<sprite_node>& list) {
        std::vector<int> numbers;
        for (const sprite_node& node : list) numbers.push_back(node.object->number);
        return numbers;
    }

    recording_driver* driver = nullptr;
};

// The pixel at row 100 of column 50 holds `here`; rows below hold control
// value 2 down to row 110, which holds `below` (or control to the bottom).
struct depth_case {
    const char* name;
    int here;
    int below;  // -1: control lines to the bottom row
    // The priority the cel is drawn with. nibble_after is what the pixel's upper four bits must
    // hold afterwards, whether or not it was drawn.
    int priority;
    bool drawn;
    int nibble_after;
};

class ControlLineDepth : public Sprites, public ::testing::WithParamInterface<depth_case> {};

TEST_P(ControlLineDepth, DecidesWhetherThePixelIsDrawn) {
    const depth_case& c = GetParam();
    put_both(50, 100, uint8_t(c.here << 4 | 7));
    // Rows 101 to 109 are always control value 2, so a search for the depth has to pass over them
    // before it meets `below` in row 110.
    for (int row = 101; row < GAME_HEIGHT; ++row) put_both(50, row, row < 110 || c.below < 0 ? 0x27 : uint8_t(c.below << 4));
    const view_cel cel = one_pixel(0xE);
    // draw_cel returns true when no pixel was drawn, hence the negation.
    EXPECT_EQ(draw_cel(50, 100, c.priority, &cel), !c.drawn);
    const uint8_t want = uint8_t(c.nibble_after << 4 | (c.drawn ? 0xE : 7));
    EXPECT_EQ(test::pic_pixel(50, 100), want);
    EXPECT_EQ(test::hires_pixel(100, 100), want);
    EXPECT_EQ(test::hires_pixel(101, 100), want);
}

// In the first two cases the pixel is control value 1 and the first real priority under it is 6.
// Priority 5 is hidden; priority 6 is drawn and leaves 0x1E, since a control line keeps its value.
// On ordinary ground the drawn pixel takes the new priority: 4 becomes 12, giving 0xCE.
INSTANTIATE_TEST_SUITE_P(Cases, ControlLineDepth,
                         ::testing::Values(depth_case{"ControlOverDeeperPicture", 1, 6, 5, false, 1},
                                           depth_case{"ControlKeepsItsNibble", 1, 6, 6, true, 1},
                                           depth_case{"ControlToTheBottomIsDepth4", 1, -1, 4, true, 1},
                                           depth_case{"BelowDepth4IsHidden", 2, -1, 3, false, 2},
                                           depth_case{"EqualPriorityDraws", 7, 5, 7, true, 7},
                                           depth_case{"LowerPriorityIsHidden", 9, 5, 8, false, 9},
                                           depth_case{"DrawnPixelsTakeThePriority", 4, 5, 12, true, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

// The priority test of one buffer byte, as the rule states it: below a
// control line the depth is the first real priority under it in its column.
uint8_t after_plot(const uint8_t* buffer, int stride, int column, int row, int priority, uint8_t colour) {
    // A slow, plain model of draw_cel for one opaque pixel, used to work out the expected bytes.
    // It reads one column of one buffer, so the stride is the width of that buffer.
    const uint8_t byte = buffer[row * stride + column];
    int depth = byte >> 4;
    if (depth < 3) {
        // Stands when control values reach down to the bottom row.
        depth = 4;
        for (int r = row + 1; r < GAME_HEIGHT; ++r)
            if (buffer[r * stride + column] >> 4 >= 3) {
                depth = buffer[r * stride + column] >> 4;
                break;
            }
    }
    // Only a lower priority is hidden; an equal one draws.
    if (priority < depth) return byte;
    return uint8_t(((byte >> 4) < 3 ? byte & 0xF0 : (priority & 15) << 4) | colour);
}

// A wide cel over rows of mixed depths, with and without control lines in
// either buffer (a hires pair may hold a line its pic_buffer pixel lacks):
// every byte of both buffers follows its own priority test.
TEST_F(Sprites, EveryByteOfARowFollowsItsOwnDepth) {
    const std::string cel_row = "5.5555.5555555555555555555555.55";  // '.' transparent
    struct row_case {
        const char* name;
        int pic_control_at, hires_control_at;  // -1: none
    };
    const row_case rows[] = {{"no control line", -1, -1}, {"control in pic_buffer", 9, -1},
                             {"control in one byte of a hires pair", -1, 21}};
    for (const row_case& r : rows) {
        // The depths below run from 3 to 15, so priority 0 is hidden everywhere and 15 is drawn
        // everywhere.
        for (const int priority : {0, 3, 7, 12, 15}) {
            const int x = 30, y = 60;
            for (int row = 0; row < GAME_HEIGHT; ++row)
                for (int column = 0; column < GAME_WIDTH; ++column) {
                    // Depths change from column to column and never fall in the control range, so
                    // the control lines in the row are just those put there below. The right byte
                    // of a hires pair uses another factor than the left, which makes the two
                    // halves differ in depth.
                    const uint8_t depth = uint8_t(((column * 7 + row) % 13 + 3) << 4 | (column & 15));
                    test::pic_pixel(column, row) = depth;
                    test::hires_pixel(2 * column, row) = depth;
                    test::hires_pixel(2 * column + 1, row) = uint8_t(((column * 5 + row) % 13 + 3) << 4);
                }
            if (r.pic_control_at >= 0) test::pic_pixel(x + r.pic_control_at, y) = 0x1A;
            // Only the right byte of the pair at column 51, which is hires column 103, becomes a
            // control line; its neighbour and the pic_buffer pixel stay ordinary.
            if (r.hires_control_at >= 0) test::hires_pixel(2 * (x + r.hires_control_at) + 1, y) = 0x2B;
            // Copies from before the drawing: the model needs the old bytes, and draw_cel changes
            // them in place.
            const std::vector<uint8_t> pic_before(state.pic_buffer.begin(), state.pic_buffer.end());
            const std::vector<uint8_t> hires_before(state.hires_buffer.begin(), state.hires_buffer.end());
            std::vector<uint8_t> pixels;
            for (const char c : cel_row) pixels.push_back(c == '.' ? 0 : 5);
            const view_cel cel{1, uint8_t(pixels.size()), 0, 0, 0, pixels};
            bool any = false;
            draw_cel(x, y, priority, &cel);
            for (int i = 0; i < int(pixels.size()); ++i) {
                const int column = x + i;
                const bool opaque = pixels[size_t(i)] != 0;
                const uint8_t pic_want =
                    opaque ? after_plot(pic_before.data(), GAME_WIDTH, column, y, priority, 5) : pic_before[y * GAME_WIDTH + column];
                any |= opaque && pic_want != pic_before[y * GAME_WIDTH + column];
                EXPECT_EQ(test::pic_pixel(column, y), pic_want) << r.name << ", priority " << priority << ", column " << i;
                // The two bytes of a pair are judged apart, so one may be drawn while the other
                // stays hidden.
                for (const int half : {0, 1}) {
                    const int wide = 2 * column + half;
                    const uint8_t hires_want = opaque ? after_plot(hires_before.data(), HIRES_WIDTH, wide, y, priority, 5)
                                                      : hires_before[y * HIRES_WIDTH + wide];
                    EXPECT_EQ(test::hires_pixel(wide, y), hires_want)
                        << r.name << ", priority " << priority << ", hires column " << wide;
                }
            }
            // Guards against a test that passes because nothing was drawn. Priority 3 is the
            // lowest that can show: at column 49, (49 x 7 + 60) % 13 is 0, which gives depth 3,
            // and the cel is opaque there.
            EXPECT_EQ(priority >= 3, any) << r.name << ", priority " << priority;
        }
    }
}

TEST_F(Sprites, DrawCelSkipsTransparentPixelsAndStopsAtTheEdges) {
    const std::array<uint8_t, 4> pixels = {3, 0, 3, 3}, wide_pixels = {3, 3, 3, 3};
    const view_cel cel{1, 4, 0, 0, 0, pixels};  // 4 wide, 1 high: "3033"
    const view_cel wide{1, 4, 0, 0, 0, wide_pixels};
    EXPECT_FALSE(draw_cel(10, 20, 15, &cel));
    EXPECT_EQ(test::pic_pixel(10, 20), 0xF3);
    EXPECT_EQ(test::pic_pixel(11, 20), 0x4F);
    EXPECT_EQ(test::pic_pixel(13, 20), 0xF3);
    // at column 158 only two columns fit; nothing wraps onto the next row
    draw_cel(158, 30, 15, &wide);
    // Column 0 of row 31 is the byte right after column 159 of row 30, so a cel that is not cut at
    // the edge would show up there.
    EXPECT_EQ(test::pic_pixel(159, 30), 0xF3);
    EXPECT_EQ(test::pic_pixel(0, 31), 0x4F);
    EXPECT_EQ(test::hires_pixel(319, 30), 0xF3);
    EXPECT_EQ(test::hires_pixel(0, 31), 0x4F);
    // a corner outside the play area is clamped into it
    draw_cel(-5, 200, 15, &cel);
    // Column -5 becomes 0 and row 200 becomes 167, the bottom row.
    EXPECT_EQ(test::pic_pixel(0, 167), 0xF3);
    EXPECT_TRUE(draw_cel(0, 0, 15, nullptr));
}

// Long transparent runs are passed over several pixels at once: every
// opaque pixel after them is still drawn, in both buffers, and a cel with
// no columns draws nothing.
TEST_F(Sprites, DrawCelDrawsEveryPixelAroundLongTransparentRuns) {
    // Transparent runs at the front, in the middle and at the end, a solid stretch between two
    // runs, and single pixels in turn.
    const std::string rows[] = {"3........3", "..........3.......3", "3................", "........33333333.........3",
                                "3.3.3.3.3.3.3.3.3.3.3.3"};
    for (const std::string& row : rows) {
        // The rows are drawn at the same place, so the pixels of the row before must go first.
        state.pic_buffer.fill(0x4F);
        state.hires_buffer.fill(0x4F);
        std::vector<uint8_t> pixels;
        for (const char c : row) pixels.push_back(c == '.' ? 0 : 3);
        const view_cel cel{1, uint8_t(pixels.size()), 0, 0, 0, pixels};
        EXPECT_FALSE(draw_cel(20, 50, 15, &cel)) << row;
        for (size_t i = 0; i < row.size(); ++i) {
            const uint8_t want = row[i] == '.' ? 0x4F : 0xF3;
            EXPECT_EQ(test::pic_pixel(20 + int(i), 50), want) << row << " column " << i;
            EXPECT_EQ(test::hires_pixel(40 + 2 * int(i), 50), want) << row << " column " << i;
            EXPECT_EQ(test::hires_pixel(41 + 2 * int(i), 50), want) << row << " column " << i;
        }
    }
    // Three rows high but without any column: true, as nothing was drawn.
    const view_cel no_columns{3, 0, 0, 0, 0, {}};
    EXPECT_TRUE(draw_cel(20, 50, 15, &no_columns));
}

TEST_F(Sprites, EqualBaselinesDrawTheLaterObjectFirst) {
    place(2, 2, 10, 100, 8);
    place(5, 5, 11, 100, 8);
    place(7, 1, 40, 90, 8);
    draw_all_sprites();
    // Object 7 has the higher baseline, at row 90, and comes first. Objects 5 and 2 share row 100,
    // so 5 goes before 2, and 2 wins column 11 where they overlap.
    EXPECT_EQ(order(updating_list()), (std::vector<int>{7, 5, 2}));
    EXPECT_EQ(test::pic_pixel(11, 100), 0x82);  // object 2 lies on top of object 5
    EXPECT_EQ(test::pic_pixel(12, 100), 0x85);
    // The object points at its own node in the list, here the second.
    EXPECT_EQ(state.anim_objects[5].sprite, &updating_list()[1]);
}

TEST_F(Sprites, StaticObjectsAreSortedByTheirPriorityBand) {
    place(1, 1, 10, 100, 9, false);
    place(2, 2, 20, 100, 0, false);
    place(3, 3, 30, 100, 5, false);
    place(4, 4, 40, 100, 5);  // updating: on the other list
    draw_all_sprites();
    // The baselines are equal, so only the priorities 0, 5 and 9 can give this order.
    EXPECT_EQ(order(static_list()), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(order(updating_list()), (std::vector<int>{4}));
    // The sprites come off before the table changes, so the next drawing sorts them afresh.
    erase_all_sprites();
    // with a priority table: the lowest row whose band is below the priority,
    // or 12 x priority - 12 when there is none
    state.priority_base_set = 1;
    state.priority_table.fill(15);
    state.priority_table[20] = 8;  // priority 9 finds row 20, priority 5 none (48)
    draw_all_sprites();
    // Object 2 has priority 0 and finds no row, which gives 12 x 0 - 12 = -12. Objects 1 and 3
    // stand at 20 and 48.
    EXPECT_EQ(order(static_list()), (std::vector<int>{2, 1, 3}));
    erase_all_sprites();
    state.priority_table[48] = 4;  // both find row 48: the later object first
    draw_all_sprites();
    EXPECT_EQ(order(static_list()), (std::vector<int>{2, 3, 1}));
}

TEST_F(Sprites, Flag1TellsWhetherEgoIsHidden) {
    // Covers the whole of ego's 2x2 cel with priority 15, against which its own 5 is hidden.
    for (int x = 60; x < 62; ++x)
        for (int y = 99; y <= 100; ++y) put_both(x, y, 0xF0);
    place(0, 1, 60, 100, 5);
    draw_all_sprites();
    EXPECT_EQ(get_flag(1), 1);
    erase_all_sprites();
    // Ego now spans columns 61 and 62. Column 62 is ground of priority 4, so a part of it shows
    // and the flag goes off.
    state.anim_objects[0].x = 61;  // one column in the open
    draw_all_sprites();
    EXPECT_EQ(get_flag(1), 0);
}

TEST_F(Sprites, EraseRestoresBothBuffersExactly) {
    // Patterns in which neighbouring bytes differ, so a row put back one byte off is noticed. The
    // values start at 0x40 and contain no control line, and the two lengths differ so that the
    // buffers do not repeat alike.
    for (size_t i = 0; i < state.pic_buffer.size(); ++i) state.pic_buffer[i] = uint8_t(0x40 + i % 191);
    for (size_t i = 0; i < state.hires_buffer.size(); ++i) state.hires_buffer[i] = uint8_t(0x40 + i % 187);
    const auto pic_before = state.pic_buffer;
    const auto hires_before = state.hires_buffer;
    place(1, 1, 20, 50, 15, false);
    // Shares column 21 with the static object. What is saved under this one includes that object's
    // pixels, so the sprites have to come off in the reverse order of drawing.
    place(2, 2, 21, 50, 15);        // over the static one
    place(3, 3, 20, 50, 15).x = 159;  // half off the right edge
    place(4, 4, 30, 168, 15);       // half below the bottom
    draw_all_sprites();
    // Makes sure there is something to undo, or the comparison after the erase would prove
    // nothing.
    EXPECT_NE(state.pic_buffer, pic_before);
    EXPECT_NE(state.hires_buffer, hires_before);
    EXPECT_EQ(test::pic_pixel(159, 50), 0xF3);
    EXPECT_EQ(test::pic_pixel(31, 167), 0xF4);
    state.play_area_row = 1;
    erase_all_sprites();
    EXPECT_EQ(state.pic_buffer, pic_before);
    EXPECT_EQ(state.hires_buffer, hires_before);
    EXPECT_TRUE(updating_list().empty());
    EXPECT_TRUE(static_list().empty());
    EXPECT_EQ(state.anim_objects[2].sprite, nullptr);
    // the restored rows went into the frame at the play area's rows
    EXPECT_EQ(test::frame_pixel(42, 8 + 50), test::hires_pixel(42, 50) & 15);
    EXPECT_EQ(test::frame_pixel(43, 8 + 49), test::hires_pixel(43, 49) & 15);
}

TEST_F(Sprites, ShowPlayRectCopiesTheRectangleWhenThePictureIsShown) {
    state.play_area_row = 1;
    put_both(10, 20, 0x43);
    // Gives the right half of the pair another colour, to show that both hires pixels are copied
    // and not one of them doubled.
    test::hires_pixel(21, 20) = 0x45;
    state.picture_shown = 0;
    // With no picture shown the call must leave the frame and the driver alone.
    show_play_rect(10, 20, 10, 20);
    EXPECT_EQ(driver->rows_written, 0);
    EXPECT_EQ(test::frame_pixel(20, 28), 0);
    state.picture_shown = 1;
    show_play_rect(10, 20, 10, 20);
    EXPECT_EQ(test::frame_pixel(20, 28), 3);
    EXPECT_EQ(test::frame_pixel(21, 28), 5);
    // One play area pixel becomes two across, 20 and 21. The play area begins one text row of 8
    // pixels down, so row 20 is row 28 of the frame.
    EXPECT_EQ(dirty_rect().x1, 20);
    EXPECT_EQ(dirty_rect().y1, 28);
    EXPECT_EQ(dirty_rect().x2, 21);
    EXPECT_EQ(dirty_rect().y2, 28);
    options.hires_mode = 0;
    show_play_rect(-20, 150, 500, 400);  // clamped to the play area
    // Row 28 lies above the rectangle, which starts at row 150 of the play area, so the earlier
    // colour is still there.
    EXPECT_EQ(test::frame_pixel(21, 28), 5);
    EXPECT_EQ(dirty_rect().y2, 8 + 167);
    EXPECT_EQ(driver->bad_rows, 0);
}

struct still_case {
    const char* name;
    // An object takes its step when the count equals the step time. dx is how far it stands from
    // its previous place.
    int step_time, step_count, dx;
    bool still;
    bool prev_follows;
};

class ShowSprites : public Sprites, public ::testing::WithParamInterface<still_case> {};

// Only an object whose turn it was is judged. With step time 3 and count 1 it is neither marked as
// still nor given a new previous place, although it stands four columns further on.
TEST_P(ShowSprites, MarkObjectsThatSteppedWithoutMoving) {
    const still_case& c = GetParam();
    anim_object& o = place(1, 1, 30, 60, 15);
    o.prev_x = 30;
    o.prev_y = 60;
    o.x = int16_t(30 + c.dx);
    o.step_time = uint8_t(c.step_time);
    o.step_count = uint8_t(c.step_count);
    draw_all_sprites();
    show_all_sprites();
    EXPECT_EQ(bool(o.flags & OBJ_STILL), c.still);
    EXPECT_EQ(o.prev_x, c.prev_follows ? o.x : 30);
    EXPECT_EQ(o.prev_cel_data, o.cel_data);
    // the shown rectangle covers the old and the new place
    EXPECT_LE(dirty_rect().x1, 60);
    // The cel is two wide, so its right column is x + 1, and the right half of that is 2 * (x + 1)
    // + 1: 71 for an object moved to column 34.
    EXPECT_GE(dirty_rect().x2, 2 * (o.x + 1) + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShowSprites,
                         ::testing::Values(still_case{"SteppedInPlace", 1, 1, 0, true, false},
                                           still_case{"SteppedAndMoved", 1, 1, 4, false, true},
                                           still_case{"NotItsTurn", 3, 1, 4, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Switching to the other list takes effect at once, without another draw_all_sprites, and the
// sprite must still be in the picture after both switches.
TEST_F(Sprites, StartAndStopUpdateMoveTheObjectBetweenLists) {
    anim_object& o = place(1, 1, 30, 60, 15, false);
    draw_all_sprites();
    start_update(o);
    EXPECT_EQ(order(updating_list()), (std::vector<int>{1}));
    EXPECT_TRUE(static_list().empty());
    stop_update(o);
    EXPECT_EQ(order(static_list()), (std::vector<int>{1}));
    EXPECT_TRUE(updating_list().empty());
    EXPECT_EQ(test::pic_pixel(30, 60), 0xF1);
}

TEST_F(Sprites, PriorityViewKeyRedrawsTheSpritesInPriorities) {
    place(1, 1, 30, 60, 9);
    draw_all_sprites();
    driver->keys = {KEY_PRIORITY_VIEW};
    poll_step();
    EXPECT_EQ(show_priority(), 1);
    EXPECT_EQ(order(updating_list()), (std::vector<int>{1}));
    // The frame now shows priorities as colours: 9 for the sprite, and 4 for the ground one column
    // to its left.
    EXPECT_EQ(test::frame_pixel(60, 60), 9);
    EXPECT_EQ(test::frame_pixel(58, 60), 4);
}

// view 7: one 3x2 cel, colour 9 with a transparent corner
class AddToPicture : public Sprites {
protected:
    void SetUp() override {
        // Goes first, because it starts from a fresh state and the view has to be loaded into
        // that.
        Sprites::SetUp();
        ASSERT_EQ(test::install_view(7, test::build_view({{test::pixel_cel({"999", "99."}, 0)}, {{0}}, ""})), 0);
    }
};

// Unlike draw_cel, add_to_picture returns true when it has painted. The cel is two rows high with
// its base at row 50, so its top row is 49.
TEST_F(AddToPicture, PriorityZeroMeans8AndMargin4DrawsNoBox) {
    EXPECT_TRUE(add_to_picture(7, 0, 0, 20, 50, 0, 4));
    EXPECT_EQ(test::pic_pixel(20, 49), 0x89);
    EXPECT_EQ(test::pic_pixel(22, 50), 0x4F);  // the transparent corner
    EXPECT_EQ(test::pic_pixel(20, 48), 0x4F);  // no box above the cel
    EXPECT_TRUE(replay_list().empty());  // the command records it
}

TEST_F(AddToPicture, DrawsTheControlBoxFromTheBandTopToTheBase) {
    // Lies on the top edge of the box, where the box would otherwise write its own value of 2.
    put_both(21, 48, 0x1F);  // a control line on the box stays
    add_to_picture(7, 0, 0, 20, 50, 9, 2);
    // band top 48 (50 / 12 * 12); box columns 20 and 22, rows 48 and 50
    for (int row = 48; row <= 50; ++row) {
        EXPECT_EQ(test::pic_pixel(20, row) >> 4, 2) << row;
        EXPECT_EQ(test::pic_pixel(22, row) >> 4, 2) << row;
        EXPECT_EQ(test::hires_pixel(44, row) >> 4, 2) << row;
        EXPECT_EQ(test::hires_pixel(45, row) >> 4, 2) << row;
    }
    EXPECT_EQ(test::pic_pixel(21, 48), 0x1F);
    EXPECT_EQ(test::pic_pixel(21, 50), 0x29);  // the cel's colour stays under the box
    EXPECT_EQ(test::pic_pixel(21, 49), 0x99);  // inside the box
    EXPECT_EQ(test::pic_pixel(19, 49), 0x4F);
    EXPECT_EQ(test::pic_pixel(23, 49), 0x4F);
    EXPECT_EQ(test::pic_pixel(21, 47), 0x4F);
}

// The left edge goes from -5 to 0 with the width unchanged, so the cel fills columns 0 to 2 and is
// not cut off.
TEST_F(AddToPicture, ACelLeftOfThePlayAreaIsMovedIn) {
    add_to_picture(7, 0, 0, -5, 50, 8, 4);
    EXPECT_EQ(test::pic_pixel(0, 49), 0x89);
    EXPECT_EQ(test::pic_pixel(2, 49), 0x89);
    EXPECT_EQ(test::pic_pixel(3, 49), 0x4F);
}

TEST_F(AddToPicture, SpritesComeOffAndBackAround) {
    place(1, 1, 20, 50, 15);
    draw_all_sprites();
    // The sprite has to be off while the view is painted. Otherwise a later erase would put back
    // the background saved before the view came, and the view would be lost under it.
    add_to_picture(7, 0, 0, 20, 50, 8, 4);
    EXPECT_EQ(test::pic_pixel(20, 50), 0xF1);  // the sprite is on top again
    erase_all_sprites();
    EXPECT_EQ(test::pic_pixel(20, 50), 0x89);  // and the view is in the picture below it
}

// A view, a loop or a cel that does not exist gives false and a console line naming the missing
// one, before any pixel has changed.
TEST_F(AddToPicture, MissingViewsLoopsAndCelsPaintNothing) {
    const auto before = state.pic_buffer;
    EXPECT_FALSE(add_to_picture(9, 0, 0, 20, 50, 8, 0));
    EXPECT_FALSE(add_to_picture(7, 1, 0, 20, 50, 8, 0));
    EXPECT_FALSE(add_to_picture(7, 0, 1, 20, 50, 8, 0));
    EXPECT_EQ(state.pic_buffer, before);
    EXPECT_TRUE(console_has("add.to.pic: view 9 is not loaded")) << console_history();
    EXPECT_TRUE(console_has("add.to.pic: view 7 has no loop 1"));
    EXPECT_TRUE(console_has("add.to.pic: loop 0 of view 7 has no cel 1"));
}

TEST_F(AddToPicture, TheCommandsPassTheirArguments) {
    // The .v form takes the numbers of variables 40 to 46 and must read their values: priority 10
    // at column 100, row 80 paints 0xA9.
    run_script(1,
               "add.to.pic 7 0 0 30 60 0 4 "
               "assignn 40 7 assignn 41 0 assignn 42 0 assignn 43 100 assignn 44 80 assignn 45 10 assignn 46 4 "
               "add.to.pic.v 40 41 42 43 44 45 46 return");
    EXPECT_EQ(test::pic_pixel(30, 59), 0x89);
    EXPECT_EQ(test::pic_pixel(100, 79), 0xA9);
    ASSERT_EQ(replay_list().size(), 2u);
    EXPECT_EQ(replay_list()[0].kind, REPLAY_ADD_TO_PIC);
    // The priority is recorded as 0, the way the script gave it, although the pixels were painted
    // with 8.
    EXPECT_EQ(replay_list()[0].values, (std::array<int16_t, 7>{7, 0, 0, 30, 60, 0, 4}));
    EXPECT_EQ(replay_list()[1].values, (std::array<int16_t, 7>{7, 0, 0, 100, 80, 10, 4}));
}

TEST_F(AddToPicture, AMissingCelIsNotRecorded) {
    // A missing view first, then a view that is loaded but has no cel 1. Neither may leave an
    // entry, since nothing was painted that a replay could repeat.
    run_script(1, "add.to.pic 9 0 0 20 50 8 0 add.to.pic 7 0 1 20 50 8 0 return");
    EXPECT_TRUE(replay_list().empty());
}

}  // namespace
}  // namespace korvel
