#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "driver/game_state.h"
#include "driver/program.h"
#include "driver/status.h"
#include "graphics/view.h"
#include "support/view_builder.h"

namespace korvel {
namespace {

using test::bytes;
using test::cel_plan;
using test::view_plan;

// The cel's pixels as rows of hex digits, for readable comparisons.
std::vector<std::string> rows_of(const view_cel& cel) {
    std::vector<std::string> rows;
    for (int r = 0; r < cel.cel_height; ++r) {
        std::string row;
        for (int c = 0; c < cel.cel_width; ++c) row += "0123456789abcdef"[cel.pixels[size_t(r * cel.cel_width + c)]];
        rows.push_back(row);
    }
    return rows;
}

bool console_has(const std::string& text) { return console_history().find(text) != std::string::npos; }

class Views : public ::testing::Test {
protected:
    void SetUp() override { reset_process_state(); }
    const agi_view& view(int n) { return state.views[size_t(n)]; }
};

TEST_F(Views, ExpandsRunsRowByRowLeavingTheRestTransparent) {
    ASSERT_EQ(test::install_view(1, test::build_view({{{3, 2, 0x05, {0x42, 0x00, 0x12, 0x31, 0x00}}}, {{0}}, ""})),
              STATUS_OK);
    ASSERT_EQ(view(1).loop_count, 1);
    const view_cel& cel = view(1).loops[0].cels[0];
    EXPECT_EQ(cel.transparent_colour, 5);
    EXPECT_EQ(rows_of(cel), (std::vector<std::string>{"445", "113"}));
    EXPECT_TRUE(console_history().empty()) << console_history();
}

struct mirror_case {
    uint8_t header;
    bool flipped_in_loop0;
    bool flipped_in_loop1;
};

class MirroredCels : public Views, public ::testing::WithParamInterface<mirror_case> {};

// One stored cel shown by loops 0 and 1: a mirrored cel is flipped in every
// loop but the one it names, an unmirrored one never.
TEST_P(MirroredCels, AreFlippedOnlyOutsideTheirOwnLoop) {
    const mirror_case& c = GetParam();
    view_plan plan{{test::pixel_cel({"123", "45."}, c.header)}, {{0}, {0}}, ""};
    ASSERT_EQ(test::install_view(2, test::build_view(plan)), STATUS_OK);
    const std::vector<std::string> plain = {"123", "452"}, flipped = {"321", "254"};
    EXPECT_EQ(rows_of(view(2).loops[0].cels[0]), c.flipped_in_loop0 ? flipped : plain);
    EXPECT_EQ(rows_of(view(2).loops[1].cels[0]), c.flipped_in_loop1 ? flipped : plain);
}

INSTANTIATE_TEST_SUITE_P(Headers, MirroredCels,
                         ::testing::Values(mirror_case{0x92, true, false},   // owner loop 1
                                           mirror_case{0x82, false, true},   // owner loop 0
                                           mirror_case{0x12, false, false},  // bit 7 clear
                                           mirror_case{0x02, false, false}));

TEST_F(Views, KeepsTheDescription) {
    view_plan plan{{test::pixel_cel({"1"}, 0)}, {{0}}, "A rusty key."};
    test::install_view(3, test::build_view(plan));
    EXPECT_EQ(view(3).description, "A rusty key.");
    plan.description.clear();
    test::install_view(3, test::build_view(plan));
    EXPECT_EQ(view(3).description, "");
}

TEST_F(Views, AViewWithoutLoopsReportsIt) {
    EXPECT_EQ(test::install_view(4, {0, 0, 0, 0, 0}), STATUS_NO_LOOPS);
    EXPECT_EQ(view(4).loop_count, 0);
    EXPECT_EQ(loaded_view(4), nullptr);
}

TEST_F(Views, UnloadReleasesTheViewAndDetachesItsObjects) {
    test::install_view(5, test::build_view({{test::pixel_cel({"11"}, 0)}, {{0}}, ""}));
    anim_object& object = state.anim_objects[1];
    set_view(object, 5);
    object.prev_cel_data = object.cel_data;
    ASSERT_NE(object.cel_data, nullptr);
    unload_view(5);
    EXPECT_FALSE(state.dir_view[5].entry_flags & ENTRY_LOADED);
    EXPECT_TRUE(view(5).loops.empty());
    EXPECT_EQ(object.loop_data, nullptr);
    EXPECT_EQ(object.cel_data, nullptr);
    EXPECT_EQ(object.prev_cel_data, nullptr);
}

// Bad resources: the decoder stays inside the data, the broken part comes
// out empty or cut, and the console names the place.
struct bad_view_case {
    const char* name;
    bytes data;
    const char* console_text;
    int loop_count;
    int cels_in_loop0;
    std::vector<std::string> cel0;  // rows of loop 0 cel 0, when the loop has cels
};

class BadViews : public Views, public ::testing::WithParamInterface<bad_view_case> {};

TEST_P(BadViews, DecodeSafelyWithAConsoleLine) {
    const bad_view_case& c = GetParam();
    EXPECT_EQ(test::install_view(6, c.data), STATUS_OK);
    EXPECT_TRUE(console_has(c.console_text)) << console_history();
    ASSERT_EQ(view(6).loop_count, c.loop_count);
    ASSERT_EQ(view(6).loops[0].cel_count, c.cels_in_loop0);
    if (c.cels_in_loop0 > 0) {
        EXPECT_EQ(rows_of(view(6).loops[0].cels[0]), c.cel0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadViews,
    ::testing::Values(
        // loop 0 at offset 0x200 of a 12-byte resource
        bad_view_case{"LoopOutside", {0, 0, 1, 0, 0, 0x00, 0x02, 1, 3, 0, 0, 0}, "loop 0 at offset 512", 1, 0, {}},
        // two loops claimed, the table holds one
        bad_view_case{"LoopTableCut", {0, 0, 2, 0, 0, 7}, "the loop table ends before loop 1", 2, 0, {}},
        // the cel's offset points 0x100 bytes past the loop
        bad_view_case{"CelOutside", {0, 0, 1, 0, 0, 7, 0, 1, 0x00, 0x01}, "cel 0 at offset 263", 1, 1, {}},
        // a 2-wide cel whose row holds 3 pixels of colour 1, then 1 pixel of colour 2
        bad_view_case{"RunsOverflow", {0, 0, 1, 0, 0, 7, 0, 1, 3, 0, 2, 2, 0, 0x13, 0x21, 0x00, 0x22, 0x00},
                      "runs overflow the width 2", 1, 1, {"11", "22"}},
        // a 2x3 cel whose run data stops after its first row
        bad_view_case{"RunsCut", {0, 0, 1, 0, 0, 7, 0, 1, 3, 0, 2, 3, 0, 0x12, 0x00},
                      "row 1 runs past the end of the resource", 1, 1, {"11", "00", "00"}},
        // the description offset lies past the end
        bad_view_case{"DescriptionOutside", {0, 0, 1, 0xFF, 0, 7, 0, 0}, "description at offset 255", 1, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

class ObjectViews : public Views {
protected:
    void SetUp() override {
        Views::SetUp();
        // view 1: loop 0 has 4 cels (20x10, 2x3, 1x1, 1x1), loop 1 has 2
        view_plan plan;
        plan.cels = {{20, 10, 0, {}}, {2, 3, 0, {}}, {1, 1, 0, {}}, {1, 1, 0, {}}};
        for (cel_plan& cel : plan.cels) cel.runs.assign(cel.height, 0);
        plan.loops = {{0, 1, 2, 3}, {2, 3}};
        ASSERT_EQ(test::install_view(1, test::build_view(plan)), STATUS_OK);
        state.horizon = 36;
        object.number = 3;
        object.x = 10;
        object.y = 100;
    }
    anim_object& object = state.anim_objects[3];
};

TEST_F(ObjectViews, SetViewFallsBackToLoop0WhenTheLoopIsMissing) {
    object.loop_number = 3;
    set_view(object, 1);
    EXPECT_EQ(object.view_data, &state.views[1]);
    EXPECT_EQ(object.num_loops, 2);
    EXPECT_EQ(object.loop_number, 0);
    EXPECT_EQ(object.num_cels, 4);
    EXPECT_EQ(object.cel_data, &state.views[1].loops[0].cels[0]);
    EXPECT_EQ(object.width, 20);
    EXPECT_EQ(object.height, 10);
}

TEST_F(ObjectViews, SetLoopKeepsTheCelWhileTheLoopHasIt) {
    set_view(object, 1);
    set_cel(object, 2);
    set_loop(object, 0);
    EXPECT_EQ(object.cel_number, 2);
    object.cel_number = 2;
    set_loop(object, 1);
    EXPECT_EQ(object.cel_number, 0);
    EXPECT_EQ(object.loop_data, &state.views[1].loops[1]);
}

struct correction_case {
    const char* name;
    int x, y, cel;
    uint16_t flags;
    int want_x, want_y;
    bool repositioned;
};

class SetCelCorrections : public ObjectViews, public ::testing::WithParamInterface<correction_case> {};

TEST_P(SetCelCorrections, KeepTheCelInThePlayAreaBelowTheHorizon) {
    const correction_case& c = GetParam();
    set_view(object, 1);
    object.x = int16_t(c.x);
    object.y = int16_t(c.y);
    object.flags = c.flags;
    set_cel(object, c.cel);
    EXPECT_EQ(object.x, c.want_x);
    EXPECT_EQ(object.y, c.want_y);
    EXPECT_EQ(bool(object.flags & OBJ_REPOSITIONED), c.repositioned);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetCelCorrections,
    ::testing::Values(correction_case{"RightEdge", 150, 100, 0, 0, 140, 100, true},
                      correction_case{"FitsAtTheEdge", 140, 100, 0, 0, 140, 100, false},
                      correction_case{"TopEdge", 10, 5, 0, OBJ_IGNORE_HORIZON, 10, 9, true},
                      correction_case{"OnTheHorizon", 10, 36, 1, 0, 10, 37, true},
                      correction_case{"IgnoresTheHorizon", 10, 36, 1, OBJ_IGNORE_HORIZON, 10, 36, false},
                      // the top-edge fix leaves y 9, which the horizon then lifts to 37
                      correction_case{"TopThenHorizon", 10, 5, 0, 0, 10, 37, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Script errors leave the object as it was and say so on the console.
TEST_F(ObjectViews, MissingViewsLoopsAndCelsLeaveTheObjectAlone) {
    set_view(object, 1);
    set_cel(object, 1);
    const anim_object before = object;
    set_view(object, 9);
    EXPECT_TRUE(console_has("set.view of object 3: view 9 is not loaded")) << console_history();
    set_loop(object, 2);
    EXPECT_TRUE(console_has("view 1 has no loop 2"));
    set_cel(object, 4);
    EXPECT_TRUE(console_has("loop 0 of view 1 has no cel 4"));
    EXPECT_EQ(object.view_number, before.view_number);
    EXPECT_EQ(object.loop_data, before.loop_data);
    EXPECT_EQ(object.cel_data, before.cel_data);
    EXPECT_EQ(object.cel_number, 1);
    anim_object bare;
    set_loop(bare, 0);
    set_cel(bare, 0);
    EXPECT_TRUE(console_has("set.loop of object 0, whose view is not loaded"));
    EXPECT_TRUE(console_has("set.cel of object 0, which has no loop"));
    EXPECT_EQ(bare.cel_data, nullptr);
}

TEST_F(ObjectViews, ALoopWithoutCelsShowsNothing) {
    test::install_view(2, test::build_view({{test::pixel_cel({"1"}, 0)}, {{0}, {}}, ""}));
    set_view(object, 2);
    set_loop(object, 1);
    EXPECT_EQ(object.num_cels, 0);
    EXPECT_EQ(object.cel_data, nullptr);
    EXPECT_EQ(object.width, 0);
}

}  // namespace
}  // namespace korvel
