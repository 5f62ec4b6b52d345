#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "core/game_state.h"
#include "core/options.h"
#include "core/pointer.h"
#include "core/run_end.h"
#include "core/status.h"
#include "graphics/screen.h"
#include "platform/own_keys.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_display.h"
#include "sound/sound.h"
#include "sound/sound_driver.h"
#include "support/pixels.h"
#include "support/sound_fixture.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

// Opens the real SDL window on the offscreen video driver, so no display
// server is needed.
class SdlDisplay : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : SDL_SETTINGS) {
            const char* value = std::getenv(name);
            saved_settings.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Plain software drawing: no GL libraries are loaded into the test process.
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        for (int i = 0; i < 32; ++i) palette[size_t(i)] = {uint8_t(i), uint8_t(i), uint8_t(63 - i)};
        set_pointer(0, 0);
        if (display.open_display() != 0) GTEST_SKIP() << "no SDL video driver can be opened here";
    }
    // The settings go back as they were, so programs that later tests start
    // (which inherit the environment) open their windows on the real display.
    void TearDown() override {
        display.close_display();
        select_palette("korvel");
        for (const auto& [name, value] : saved_settings) {
            if (value) setenv(name, value->c_str(), 1);
            else unsetenv(name);
        }
    }

    static constexpr const char* SDL_SETTINGS[] = {"SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION"};
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_settings;

    uint32_t colour(int index) const {
        return 0xFF000000u | uint32_t(index * 4) << 16 | uint32_t(index * 4) << 8 | uint32_t((63 - index) * 4);
    }
    // What the window shows now.
    void read_window() { window = display.read_window(window_w, window_h); }
    uint32_t window_pixel(int x, int y) const { return window[size_t(y * window_w + x)]; }

    static void push_key(SDL_Keycode sym, uint16_t mod, bool repeat = false, uint32_t type = SDL_KEYDOWN) {
        SDL_Event event{};
        event.type = type;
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

    static void resize(SDL_Window* window, int w, int h) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(window);
        event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        event.window.data1 = w;
        event.window.data2 = h;
        SDL_SetWindowSize(window, w, h);
        SDL_PushEvent(&event);
    }

    sdl_display display{2, false};
    std::vector<uint32_t> window;
    int window_w = 0, window_h = 0;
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
    const uint8_t row[2] = {3, 4};
    display.write_row(10, 1, 2, row);
    display.write_row(318, 199, 2, row);
    display.show_rect(10, 1, 400, 300);
    read_window();
    ASSERT_EQ(window.size(), 640u * 480u);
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

// A refresh that changed no pixel shows nothing new; rows written but not
// yet refreshed stay off the screen.
TEST_F(SdlDisplay, OnlyChangedPixelsAreShown) {
    const uint8_t row[3] = {5, 6, 7};
    display.write_row(100, 50, 3, row);
    const uint64_t before = display.frames_shown();
    display.show_rect(0, 0, 319, 199);
    EXPECT_EQ(display.frames_shown(), before + 1);
    display.write_row(100, 50, 3, row);
    display.show_rect(0, 0, 319, 199);
    EXPECT_EQ(display.frames_shown(), before + 1);
    display.write_row(0, 0, 3, row);
    read_window();
    EXPECT_EQ(window_pixel(0, 0), colour(0));
    EXPECT_EQ(window_pixel(200, 120), colour(5));
    display.show_rect(0, 0, 2, 0);
    EXPECT_EQ(display.frames_shown(), before + 2);
    read_window();
    EXPECT_EQ(window_pixel(0, 0), colour(5));
}

// A window the player made wider shows the frame between black bands, and
// the pointer follows the frame.
TEST_F(SdlDisplay, AResizedWindowLetterboxesTheFrame) {
    const uint8_t row[1] = {9};
    display.write_row(0, 0, 1, row);
    display.write_row(319, 199, 1, row);
    display.show_rect(0, 0, 319, 199);
    resize(display.sdl_window(), 1000, 600);
    EXPECT_FALSE(display.key_ready());
    read_window();
    ASSERT_EQ(window_w, 1000);
    ASSERT_EQ(window_h, 600);
    EXPECT_EQ(display.frame_area(), (frame_rect{100, 0, 800, 600}));
    constexpr uint32_t band = 0xFF000000u;        // black, whatever colour 0 is
    EXPECT_EQ(window_pixel(99, 0), band);
    EXPECT_EQ(window_pixel(100, 0), colour(9));    // 800 / 320 = 2.5 columns a pixel
    EXPECT_EQ(window_pixel(102, 2), colour(9));
    EXPECT_EQ(window_pixel(103, 0), colour(0));
    EXPECT_EQ(window_pixel(899, 599), colour(9));
    EXPECT_EQ(window_pixel(900, 599), band);
    push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 500, 300);
    EXPECT_EQ(display.read_key(), 0xF101);
    EXPECT_EQ(pointer().x, 160);
    EXPECT_EQ(pointer().y, 100);
    push_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 500, 300);
    push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 599);  // in the band: the frame's edge
    EXPECT_EQ(display.read_key(), 0xF101);
    EXPECT_EQ(pointer().x, 0);
    EXPECT_EQ(pointer().y, 199);
}

// Beside a window the audio device opens two ticks after the sound starts
// up: the first tick does not wait, and its cycle shows the first frame.
TEST_F(SdlDisplay, TheAudioDeviceOpensAfterTheFirstFrame) {
    test::scoped_env dummy("SDL_AUDIODRIVER", "dummy");
    const size_t start = console_history().size();
    const auto opened = [&] { return console_history().find("sound_sdl: Audio device of the", start) != std::string::npos; };
    ASSERT_EQ(init_sound_with(std::make_unique<sdl_audio_driver>()), 0);
    EXPECT_FALSE(opened());
    display.wait_tick();
    EXPECT_FALSE(opened());
    display.wait_tick();
    EXPECT_TRUE(opened()) << console_history().substr(start);
    close_sound();
}

// A device that cannot be opened once the game runs: the sound already
// playing still ends when it would have, and later ones end at once, as
// on a machine without sound.
TEST_F(SdlDisplay, AnAudioDeviceFailingLateStillEndsTheSounds) {
    constexpr int DONE = 42, LATER = 43;
    test::scoped_env none("SDL_AUDIODRIVER", "none");
    const size_t start = console_history().size();
    ASSERT_EQ(init_sound_with(std::make_unique<sdl_audio_driver>()), 0);
    test::install_sound(1, test::tone_sound({{{3, 100, 0}}}));
    set_flag(DONE, 0);
    start_sound(1, DONE);
    display.wait_tick();
    display.wait_tick();
    EXPECT_NE(console_history().find("sound_sdl: SDL_InitSubSystem() error", start), std::string::npos)
        << console_history().substr(start);
    EXPECT_EQ(options.no_sound, 1);
    EXPECT_FALSE(get_flag(DONE));  // no time has passed without the device yet
    for (int i = 0; i < 20 && !get_flag(DONE); ++i) display.wait_tick();
    EXPECT_TRUE(get_flag(DONE));
    set_flag(LATER, 0);
    start_sound(1, LATER);
    EXPECT_TRUE(get_flag(LATER));
    close_sound();
    options.no_sound = 0;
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

// Korvel's own keys never reach the queue: Ctrl+N toggles the mute, Ctrl+F
// hurries the ticks from its press (repeats included) to the release of
// the F or the Ctrl.
TEST_F(SdlDisplay, KorvelsOwnKeysActAndAreNotQueued) {
    struct own_key_case {
        SDL_Keycode released;  // the key let go after Ctrl+F
    };
    for (const own_key_case c : {own_key_case{SDLK_f}, own_key_case{SDLK_LCTRL}, own_key_case{SDLK_RCTRL}}) {
        push_key(SDLK_f, KMOD_LCTRL);
        push_text("f");  // not sent with Ctrl held, and dropped if it were
        push_key(SDLK_f, KMOD_LCTRL, true);
        EXPECT_FALSE(display.key_ready());
        EXPECT_TRUE(fast_forward_held());
        push_key(c.released, KMOD_NONE, false, SDL_KEYUP);
        EXPECT_FALSE(display.key_ready());
        EXPECT_FALSE(fast_forward_held());
    }
    push_key(SDLK_n, KMOD_LCTRL);
    EXPECT_FALSE(display.key_ready());
    EXPECT_TRUE(device_muted());
    push_key(SDLK_n, KMOD_RCTRL);
    push_key(SDLK_m, KMOD_LCTRL);  // Ctrl+M is still the game's Enter code
    std::vector<int> keys;
    while (display.key_ready()) keys.push_back(display.read_key());
    EXPECT_FALSE(device_muted());
    EXPECT_EQ(keys, (std::vector<int>{13}));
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
