#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "core/run_end.h"
#include "core/status.h"
#include "graphics/screen.h"
#include "input/pointer.h"
#include "platform/sdl/sdl_display.h"
#include "support/pixels.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

// Opens the real SDL window on the offscreen video driver, so no display
// server is needed.
class SdlDisplay : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Plain software drawing: no GL libraries are loaded into the test process.
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        for (int i = 0; i < 32; ++i) palette[size_t(i)] = {uint8_t(i), uint8_t(i), uint8_t(63 - i)};
        set_pointer(0, 0);
        if (display.open_display() != 0) GTEST_SKIP() << "no SDL video driver can be opened here";
    }
    void TearDown() override { display.close_display(); }

    uint32_t colour(int index) const {
        return 0xFF000000u | uint32_t(index * 4) << 16 | uint32_t(index * 4) << 8 | uint32_t((63 - index) * 4);
    }
    uint32_t window_pixel(int x, int y) const { return display.back_buffer()[size_t(y * 640 + x)]; }

    static void push_key(SDL_Keycode sym, uint16_t mod, bool repeat = false) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = sym;
        event.key.keysym.mod = mod;
        event.key.repeat = repeat;
        SDL_PushEvent(&event);
    }
    static void push_text(const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::strncpy(event.text.text, text, sizeof event.text.text - 1);
        SDL_PushEvent(&event);
    }
    static void push_button(uint32_t type, uint8_t button, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }

    sdl_display display{2, false};
};

// Closing the window ends the run from the poll that sees it, with the
// closed window's status, after the events before it were taken.
TEST_F(SdlDisplay, ClosingTheWindowEndsTheRunWithItsStatus) {
    push_key(SDLK_RETURN, KMOD_NONE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    int ended_with = -1;
    try {
        display.key_ready();
    } catch (const run_end& end) {
        ended_with = end.status;
    }
    EXPECT_EQ(ended_with, STATUS_WINDOW_CLOSED);
    EXPECT_EQ(display.read_key(), 13);
}

TEST_F(SdlDisplay, RowsLandOnTheirWindowRows) {
    ASSERT_EQ(display.back_buffer().size(), 640u * 480u);
    const uint8_t row[2] = {3, 4};
    display.write_row(10, 1, 2, row);
    display.write_row(318, 199, 2, row);
    display.show_rect(10, 1, 400, 300);
    EXPECT_EQ(window_pixel(20, 3), colour(3));
    EXPECT_EQ(window_pixel(21, 4), colour(3));
    EXPECT_EQ(window_pixel(22, 3), colour(4));
    EXPECT_EQ(window_pixel(23, 4), colour(4));
    EXPECT_EQ(window_pixel(24, 3), colour(0));
    EXPECT_EQ(window_pixel(20, 2), colour(0));  // frame row 0
    EXPECT_EQ(window_pixel(20, 5), colour(0));  // frame row 2
    EXPECT_EQ(window_pixel(639, 478), colour(4));
    EXPECT_EQ(window_pixel(639, 479), colour(4));
    EXPECT_EQ(window_pixel(636, 479), colour(3));
}

TEST_F(SdlDisplay, EachKeystrokeIsQueuedOnce) {
    push_key(SDLK_KP_8, KMOD_NUM);  // the keypad digit steers; its text is dropped
    push_text("8");
    push_key(SDLK_a, KMOD_NONE);    // a plain letter comes from its text only
    push_text("a");
    push_key(SDLK_x, KMOD_LALT);
    push_text("x");
    push_key(SDLK_UP, KMOD_NONE, true);
    push_key(SDLK_BACKQUOTE, KMOD_NONE);
    push_text("`");
    push_key(SDLK_RETURN, KMOD_NONE);
    std::vector<int> keys;
    while (display.key_ready()) keys.push_back(display.read_key());
    EXPECT_EQ(keys, (std::vector<int>{0x4800, 'a', 0x2D00, '`', 13}));
}

TEST_F(SdlDisplay, ButtonsPointAndQueueTheirKeys) {
    push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 639, 479);
    ASSERT_TRUE(display.key_ready());
    EXPECT_EQ(display.read_key(), 0xF101);
    EXPECT_EQ(pointer().x, 319);
    EXPECT_EQ(pointer().y, 199);
    EXPECT_EQ(display.read_button(), 1);
    EXPECT_EQ(display.read_button(), 1);  // still held
    push_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 639, 479);
    push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 20, 30);
    EXPECT_EQ(display.read_key(), 0xF202);
    EXPECT_EQ(pointer().x, 10);
    EXPECT_EQ(pointer().y, 12);
    push_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 20, 30);
    EXPECT_FALSE(display.key_ready());
    // Let go before it was read: the press still counts, once.
    EXPECT_EQ(display.read_button(), 1);
    EXPECT_EQ(display.read_button(), 0);
}

// Print Screen writes the screen at the window's scale and is no key of
// the game's; holding it down takes one picture.
TEST_F(SdlDisplay, PrintScreenWritesAScreenshotAndQueuesNoKey) {
    test::temp_dir home;
    test::scoped_env home_env{"HOME", home.str()};
    test::scoped_env config_env{"XDG_CONFIG_HOME", home.str() + "/config"};
    push_key(SDLK_PRINTSCREEN, KMOD_NONE);
    push_key(SDLK_PRINTSCREEN, KMOD_NONE, true);
    EXPECT_FALSE(display.key_ready());
    const std::set<std::string> names = test::names_in(home.path() / "Pictures");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names.begin()->rfind("korvel-", 0), 0u) << *names.begin();
    const test::rgb_image shot = test::read_png((home.path() / "Pictures" / *names.begin()).string());
    EXPECT_EQ(shot.width, 640);
    EXPECT_EQ(shot.height, 400);
}

}  // namespace
}  // namespace korvel
