#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "core/anim_object.h"
#include "core/game_state.h"
#include "core/status.h"
#include "graphics/view.h"
#include "resources/resource_loader.h"
#include "support/fresh_start.h"
#include "support/game_folder.h"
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
    void SetUp() override { start_fresh(); }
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

// A bad view names its first faults; the rest would only repeat them.
TEST_F(Views, ReportsAFewFaultsOfAView) {
    // one loop claiming 255 cels with no cel table at all
    EXPECT_EQ(test::install_view(6, {0, 0, 1, 0, 0, 7, 0, 255}), STATUS_OK);
    EXPECT_EQ(view(6).loops[0].cel_count, 255);
    size_t lines = 0;
    for (size_t at = console_history().find("view 6:"); at != std::string::npos;
         at = console_history().find("view 6:", at + 1))
        ++lines;
    EXPECT_EQ(lines, 9u) << console_history();
    EXPECT_TRUE(console_has("view 6: loop 0: the cel table ends before cel 7 at offset 22"));
    EXPECT_TRUE(console_has("view 6: further faults of this view are not reported"));
}

// Views loaded from a game folder, as load.view loads them.
class LoadedViews : public Views {
protected:
    int load(const bytes& data) {
        game.add_resource(RES_VIEW, 5, data);
        state.game_dir = game.path();
        EXPECT_EQ(v2_loader().init(), STATUS_OK);
        return v2_loader().load(RES_VIEW, 5);
    }
    test::game_folder game;
};

// size rows of size pixels; only the first pixel of each row is drawn, so
// a flipped copy shows.
cel_plan marked_cel(uint8_t header, size_t size = 255) {
    return test::pixel_cel(std::vector<std::string>(size, "1" + std::string(size - 1, '.')), header);
}

// 284 bytes: 255 loops at offset 2, whose loop count doubles as their cel
// count and whose loop table doubles as their cel table.
bytes overlapping_tables() {
    bytes data(284, 0);
    data[2] = 255;
    for (size_t i = 5; i + 1 < data.size(); i += 2) data[i] = 2;
    return data;
}

// One loop of 255 cels at successive offsets of a run of 0xFF bytes: each a
// different 255x255 cel whose rows never end.
bytes overlapping_cels() {
    bytes data = {0, 0, 1, 0, 0, 7, 0, 255};
    for (int j = 0; j < 255; ++j) {
        const int offset = 511 + j;  // from the loop at 7 to byte 518 + j
        data.push_back(uint8_t(offset & 0xFF));
        data.push_back(uint8_t(offset >> 8));
    }
    data.resize(data.size() + 600, 0xFF);
    return data;
}

struct refused_case {
    const char* name;
    bytes data;
};

class RefusedViews : public LoadedViews, public ::testing::WithParamInterface<refused_case> {};

// The game goes on without the view, as without any view that is not loaded.
TEST_P(RefusedViews, AreNotLoadedWithOneConsoleLine) {
    EXPECT_EQ(load(GetParam().data), STATUS_RESOURCE);
    EXPECT_TRUE(console_has("view 5: expands past the memory budget; not loaded\n")) << console_history();
    EXPECT_EQ(loaded_view(5), nullptr);
    EXPECT_TRUE(view(5).loops.empty());
    EXPECT_TRUE(view(5).cel_store.empty());
    EXPECT_TRUE(view(5).pixel_store.empty());
    anim_object& object = state.anim_objects[2];
    object.number = 2;
    set_view(object, 5);
    EXPECT_EQ(object.view_data, nullptr);
    EXPECT_TRUE(console_has("set.view: view 5 is not loaded for object 2\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedViews,
    ::testing::Values(
        // 1284 bytes whose 65025 cels all show one 255x255 cel
        refused_case{"OneCelEverywhere", test::one_cel_everywhere(255, 255, {255, 255, 0x80, bytes(255, 0)})},
        refused_case{"OverlappingTables", overlapping_tables()},
        refused_case{"OverlappingCels", overlapping_cels()}),
    [](const auto& info) { return std::string(info.param.name); });

struct shared_case {
    const char* name;
    bytes data;
    size_t pixel_bytes;  // of the view's distinct cels
};

class SharedCels : public LoadedViews, public ::testing::WithParamInterface<shared_case> {};

TEST_P(SharedCels, AreExpandedOnce) {
    ASSERT_EQ(load(GetParam().data), STATUS_OK) << console_history();
    ASSERT_NE(loaded_view(5), nullptr);
    EXPECT_EQ(view(5).pixel_store.size(), GetParam().pixel_bytes);
}

view_plan two_cels_in_three_loops() {
    return {{test::pixel_cel({"12", "3."}, 0), test::pixel_cel({"456"}, 0)}, {{0, 1}, {1, 0, 1}, {0}}, ""};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SharedCels,
    ::testing::Values(
        // 51 KB of tables for 25500 cels, which all show one cel, flipped in 99 loops
        shared_case{"OneMirroredCelIn100Loops",
                    test::build_view({{marked_cel(test::mirrored_for(1))},
                                      std::vector<std::vector<int>>(100, std::vector<int>(255, 0)), ""}),
                    2 * 255 * 255},
        shared_case{"TwoCelsInThreeLoops", test::build_view(two_cels_in_three_loops()), 4 + 3},
        // the allowance holds one large cel of a small view
        shared_case{"OneLargeCel", test::one_cel_everywhere(1, 1, marked_cel(0)), 255 * 255}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadedViews, LoopsShareTheStoredCelTheWayRoundTheyShowIt) {
    view_plan plan{{marked_cel(test::mirrored_for(1), 40)}, {{0, 0}, {0, 0}, {0}}, ""};
    ASSERT_EQ(load(test::build_view(plan)), STATUS_OK);
    const agi_view& v = view(5);
    const view_cel& stored = v.loops[1].cels[0];
    const view_cel& flipped = v.loops[0].cels[0];
    EXPECT_EQ(stored.pixels[0], 1);
    EXPECT_EQ(stored.pixels[39], 0);
    EXPECT_EQ(flipped.pixels[0], 0);
    EXPECT_EQ(flipped.pixels[39], 1);
    EXPECT_EQ(v.pixel_store.size(), 2u * 40 * 40);
    EXPECT_EQ(v.loops[1].cels[1].pixels.data(), stored.pixels.data());
    EXPECT_EQ(v.loops[0].cels[1].pixels.data(), flipped.pixels.data());
    EXPECT_EQ(v.loops[2].cels[0].pixels.data(), flipped.pixels.data());
    EXPECT_NE(stored.pixels.data(), flipped.pixels.data());
}

// Each pointer of an object is checked against the view being unloaded
// alone: pointers into other views stay.
TEST_F(Views, UnloadDetachesOnlyWhatPointsIntoThatView) {
    test::install_view(5, test::build_view(two_cels_in_three_loops()));
    test::install_view(6, test::build_view(two_cels_in_three_loops()));
    anim_object& shows_5 = state.anim_objects[1];
    anim_object& shows_6 = state.anim_objects[2];
    set_view(shows_5, 5);
    set_view(shows_6, 6);
    shows_5.prev_cel_data = &state.views[6].loops[2].cels[0];
    shows_6.prev_cel_data = &state.views[5].loops[1].cels[2];
    view_cel* const cel_6 = shows_6.cel_data;
    unload_view(5);
    EXPECT_EQ(shows_5.loop_data, nullptr);
    EXPECT_EQ(shows_5.cel_data, nullptr);
    EXPECT_EQ(shows_5.prev_cel_data, &state.views[6].loops[2].cels[0]);
    EXPECT_EQ(shows_6.loop_data, &state.views[6].loops[0]);
    EXPECT_EQ(shows_6.cel_data, cel_6);
    EXPECT_EQ(shows_6.prev_cel_data, nullptr);
}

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
    EXPECT_TRUE(console_has("set.view: view 9 is not loaded for object 3\n")) << console_history();
    set_loop(object, 2);
    EXPECT_TRUE(console_has("set.loop: view 1 has no loop 2 for object 3\n"));
    set_cel(object, 4);
    EXPECT_TRUE(console_has("set.cel: loop 0 of view 1 has no cel 4 for object 3\n"));
    EXPECT_EQ(object.view_number, before.view_number);
    EXPECT_EQ(object.loop_data, before.loop_data);
    EXPECT_EQ(object.cel_data, before.cel_data);
    EXPECT_EQ(object.cel_number, 1);
    anim_object bare;
    set_loop(bare, 0);
    set_cel(bare, 0);
    EXPECT_TRUE(console_has("set.loop: object 0 has no view loaded\n"));
    EXPECT_TRUE(console_has("set.cel: object 0 has no loop\n"));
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
