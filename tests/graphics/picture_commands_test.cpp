// The picture commands of the logic scripts, and the wait of show.pri.screen.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/options.h"
#include "core/platform_driver.h"
#include "driver/program.h"
#include "graphics/picture.h"
#include "graphics/screen.h"
#include "input/keyboard.h"
#include "input/keys.h"
#include "logic/logic_fixture.h"
#include "resources/resource_access.h"
#include "resources/resource_loader.h"
#include "savegame/replay_list.h"
#include "support/game_folder.h"
#include "support/pixels.h"

namespace korvel {
namespace {

// A driver whose keys arrive at given ticks; it keeps the frame as it was
// at the first tick, which is while a wait is under way.
class timed_key_driver final : public platform_driver {
public:
    int open_display() override { return 0; }
    int close_display() override { return 0; }
    int show_rect(int, int, int, int) override { return 0; }
    void write_row(int, int, int, const uint8_t*) override {}
    // Time passes only here, one tick a call, so a test knows exactly how long a wait lasted. The
    // count goes up first, which makes the first tick 1.
    int wait_tick() override {
        ++ticks;
        if (ticks == 1) frame_at_first_tick = frame_buffer();
        // Despite its name, key is the end of the range of arrivals for this tick. Keys due at the
        // same tick are queued in the order they were inserted; the entries stay in the map but
        // are not met again, as ticks only grows.
        for (auto [at, key] = arrivals.equal_range(ticks); at != key; ++at) keys.push_back(at->second);
        return 0;
    }
    int key_ready() override { return keys.empty() ? 0 : 1; }
    // Takes the oldest key. The queue must not be empty, so key_ready has to be asked first.
    int read_key() override {
        const int key = keys.front();
        keys.erase(keys.begin());
        return key;
    }
    // No button is ever held; the tests send clicks as key codes such as KEY_MOUSE_LEFT.
    int read_button() override { return 0; }

    std::multimap<int, int> arrivals;  // tick -> key
    // Keys waiting to be read. A test may fill it directly to have keys queued before a command
    // starts.
    std::vector<int> keys;
    int ticks = 0;
    test::frame_plane frame_at_first_tick = {};
};

// The reference is taken before the move, which leaves the local pointer null. It is good only as
// long as this driver stays installed.
timed_key_driver& install_timed_key_driver() {
    auto driver = std::make_unique<timed_key_driver>();
    timed_key_driver& installed = *driver;
    install_platform_driver(std::move(driver));
    return installed;
}

// Stands in for load.pic: the data gets the loader's zero padding after it and the entry is marked
// as loaded.
void install_picture(int n, std::vector<uint8_t> data) {
    data.resize(data.size() + RESOURCE_PADDING, 0);
    state.pictures[size_t(n)].data = std::move(data);
    state.dir_pic[size_t(n)].entry_flags |= ENTRY_LOADED;
}

// Picture 5: a line in colour 1 along row 0; picture 6: one in colour 2 along row 1.
class picture_command_test : public logic_test {
protected:
    // Both lines run from x 0 to 3, so x 4 is the first pixel left cleared. The picture numbers go
    // into variables 30 and 31 because the commands name a variable, not a picture.
    void SetUp() override {
        logic_test::SetUp();
        install_picture(5, {0xF0, 0x01, 0xF6, 0, 0, 3, 0, 0xFF});
        install_picture(6, {0xF0, 0x02, 0xF6, 0, 1, 3, 1, 0xFF});
        set_var(30, 5);
        set_var(31, 6);
    }
};

// A buffer byte holds the priority in its high half and the colour in its low half: 0x41 is colour
// 1 at the cleared priority 4, and 0x4F is a cleared pixel. The old 0x12 must be gone even where
// nothing is drawn. The recorded 1 says that the picture cleared the buffer.
TEST_F(picture_command_test, DrawPicClearsFirst) {
    state.pic_buffer.fill(0x12);
    state.picture_shown = 1;
    run_script(1, "draw.pic 30 return");
    EXPECT_EQ(test::pic_pixel(3, 0), 0x41);
    EXPECT_EQ(test::pic_pixel(4, 0), 0x4F);
    EXPECT_EQ(test::pic_pixel(0, 1), 0x4F);
    EXPECT_EQ(state.picture_shown, 0);
    ASSERT_EQ(replay_list().size(), 1u);
    EXPECT_EQ(replay_list()[0].values[0], 5);
    EXPECT_EQ(replay_list()[0].values[1], 1);
}

// Each entry holds the picture number and whether it cleared first. The second script leaves one
// entry, as draw.pic starts the list again: what was drawn before it is no longer visible.
TEST_F(picture_command_test, DrawingRecordsItselfForSavedGames) {
    run_script(1, "draw.pic 30 overlay.pic 31 return");
    ASSERT_EQ(replay_list().size(), 2u);
    EXPECT_EQ(replay_list()[0].kind, REPLAY_PICTURE);
    EXPECT_EQ(replay_list()[0].values, (std::array<int16_t, 7>{5, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(replay_list()[1].values, (std::array<int16_t, 7>{6, 0, 0, 0, 0, 0, 0}));
    run_script(1, "draw.pic 31 return");
    ASSERT_EQ(replay_list().size(), 1u);
    EXPECT_EQ(replay_list()[0].values[0], 6);
}

// Picture 7 is never installed, so the one entry is that of draw.pic.
TEST_F(picture_command_test, APictureNotLoadedIsNotRecorded) {
    set_var(32, 7);
    run_script(1, "draw.pic 30 overlay.pic 32 return");
    EXPECT_EQ(replay_list().size(), 1u);
}

// The line of picture 5 must survive beside that of picture 6. Like draw.pic, an overlay resets
// picture_shown, since the changed buffer has not been shown yet.
TEST_F(picture_command_test, OverlayPicDrawsOverWhatIsThere) {
    state.picture_shown = 1;
    run_script(1, "draw.pic 30 overlay.pic 31 return");
    EXPECT_EQ(test::pic_pixel(3, 0), 0x41);
    EXPECT_EQ(test::pic_pixel(3, 1), 0x42);
    EXPECT_EQ(state.picture_shown, 0);
    ASSERT_EQ(replay_list().size(), 2u);
    EXPECT_EQ(replay_list()[1].values[0], 6);
    EXPECT_EQ(replay_list()[1].values[1], 0);
}

class ShowPic : public picture_command_test, public ::testing::WithParamInterface<int> {};

// Hi-res shows the line's own stepping: frame pixel (1, 1) is on the hi-res
// line but inside the white game pixel (0, 1).
TEST_P(ShowPic, ShowsTheGameAreaOfTheMode) {
    // The line from (0, 0) to (1, 2) covers game pixels (0, 0), (1, 1) and (1, 2).
    install_picture(7, {0xF0, 0x01, 0xF6, 0, 0, 1, 2, 0xFF});
    options.hires_mode = GetParam();
    // Moves the picture down one text row of 8 pixels, so game row 1 appears at frame row 9.
    state.play_area_row = 1;
    // Set beforehand so that the check below sees show.pic clear it.
    set_flag(15, 1);
    set_var(32, 7);
    run_script(1, "draw.pic 32 show.pic return");
    EXPECT_EQ(get_flag(15), 0);
    EXPECT_EQ(state.picture_shown, 1);
    EXPECT_EQ(driver->pixel(0, 8), 1);
    EXPECT_EQ(driver->pixel(1, 9), GetParam() ? 1 : 15);
    // Frame column 2 is the left half of game pixel (1, 1), which is on the line in both modes.
    EXPECT_EQ(driver->pixel(2, 9), 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, ShowPic, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? std::string("Hires") : std::string("Lores"); });

TEST_F(picture_command_test, ShowPriScreenShowsPrioritiesUntilConfirmed) {
    // Priority 9 is set before the line, so its pixels hold 0x91 and the two views show different
    // values, 9 and 1.
    install_picture(8, {0xF2, 0x09, 0xF0, 0x01, 0xF6, 0, 0, 3, 0, 0xFF});
    set_var(32, 8);
    run_script(1, "draw.pic 32 show.pic return");
    // Installed only after show.pic, so that the ticks and the kept frame belong to the wait
    // alone.
    timed_key_driver& keys = install_timed_key_driver();
    keys.keys = {KEY_ENTER};  // queued before the command: dropped
    keys.arrivals = {{1, 'a'}, {3, KEY_ENTER}};
    run_script(2, "show.pri.screen return");
    // Three ticks mean that neither the Enter queued early nor the 'a' at tick 1 ended the wait.
    EXPECT_EQ(keys.ticks, 3);
    EXPECT_EQ(test::pixel_at(keys.frame_at_first_tick, 0, 0), 9);
    EXPECT_EQ(test::pixel_at(keys.frame_at_first_tick, 0, 1), 4);
    // Once confirmed, the screen is back to colours: the line's 1 and the white 15 around it.
    EXPECT_EQ(show_priority(), 0);
    EXPECT_EQ(test::frame_pixel(0, 0), 1);
    EXPECT_EQ(test::frame_pixel(0, 1), 15);
}

struct confirm_case {
    const char* name;
    std::vector<int> keys;  // one a tick
    // The last key in each row, so the tick count also shows that no earlier key ended the wait.
    int expected;
};

class WaitConfirm : public logic_test, public ::testing::WithParamInterface<confirm_case> {};

TEST_P(WaitConfirm, ReturnsTheFirstConfirmingKey) {
    timed_key_driver& keys = install_timed_key_driver();
    // Key i arrives at tick i + 1, as the driver counts from 1.
    for (size_t i = 0; i < GetParam().keys.size(); ++i) keys.arrivals.insert({int(i + 1), GetParam().keys[i]});
    EXPECT_EQ(wait_confirm(), GetParam().expected);
    EXPECT_EQ(keys.ticks, int(GetParam().keys.size()));
}

// The keys before the last must be passed over: a letter, an arrow, the right button and the code
// 0.
INSTANTIATE_TEST_SUITE_P(Keys, WaitConfirm,
                         ::testing::Values(confirm_case{"Enter", {'x', KEY_RIGHT, KEY_ENTER}, KEY_ENTER},
                                           confirm_case{"Escape", {KEY_MOUSE_RIGHT, KEY_ESCAPE}, KEY_ESCAPE},
                                           confirm_case{"Click", {0, KEY_MOUSE_LEFT}, KEY_MOUSE_LEFT}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(logic_test, LoadPicReadsThePictureAndDiscardPicKeepsIt) {
    test::game_folder game;
    game.add_resource(RES_PICTURE, 3, {0xF0, 0x01, 0xFF});
    // The game is detected before its loader is initialized, and load.pic then reads picture 3
    // through that loader.
    ASSERT_EQ(detect_game(&game.path()), 0);
    ASSERT_EQ(current_loader()->init(), 0);
    run_script(1, "assignn 30 3 load.pic 30 discard.pic 30 return");
    // The entry is still marked and the data still there after discard.pic: 3 bytes and the
    // padding.
    EXPECT_TRUE(state.dir_pic[3].entry_flags & ENTRY_LOADED);
    EXPECT_EQ(state.pictures[3].data.size(), 3 + RESOURCE_PADDING);
}

// The refusal has to come before the clearing, so the buffer keeps its 0x12.
TEST_F(logic_test, DrawPicOfAPictureNotLoadedSaysSo) {
    state.pic_buffer.fill(0x12);
    run_script(1, "assignn 30 9 draw.pic 30 return");
    EXPECT_EQ(state.pic_buffer[0], 0x12);
    EXPECT_TRUE(console_has("draw_picture: picture 9 is not loaded\n")) << console_history();
}

}  // namespace
}  // namespace korvel
