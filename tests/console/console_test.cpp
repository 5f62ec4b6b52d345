#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/console_commands.h"
#include "core/game_state.h"
#include "core/log.h"
#include "graphics/screen.h"
#include "graphics/text.h"
#include "input/keys.h"
#include "support/fresh_start.h"
#include "support/recording_driver.h"

namespace korvel {
namespace {

constexpr int STORE_LINES = 128;
constexpr int TEXT_COLOUR = 14;

// A running game's console, just opened: full height, focused, no timer.
class Console : public ::testing::Test {
protected:
    Console() : driver((start_fresh(), install_recording_driver())) {
        init_graphics();
        register_console_commands();
        state.run_state = 2;
        close_console_after(-1);
    }
    ~Console() override { start_fresh(); }

    void type(std::string_view text) {
        for (const char c : text) EXPECT_TRUE(console_key((unsigned char)c));
    }
    std::string line(int from_bottom) const { return console_lines()[size_t(STORE_LINES - 1 - from_bottom)]; }

    recording_driver& driver;
};

std::vector<std::string> split_at_newlines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (const char c : text) {
        if (c == '\n') lines.emplace_back();
        else lines.back() += c;
    }
    return lines;
}

// The printed text lands in the store as the 40-column wrap lays it out,
// and the last piece (empty after a newline) is the current line. A word
// longer than a row, such as a file's path, goes on in the next rows.
TEST_F(Console, PrintedTextTakesTheLinesOfItsWrap) {
    std::string words;
    while (words.size() < 95) words += "word ";
    words += "words";
    const std::string unbroken(100, 'x');
    const std::string path = "wrote /home/player/Pictures/korvel-DEMOQUEST-20270104-061500.png";
    struct wrap_case {
        std::string text;
        std::vector<std::string> lines;  // empty: as wrap_text lays it out
    };
    const wrap_case cases[] = {
        {words, {}},
        {unbroken, {std::string(40, 'x'), std::string(40, 'x'), std::string(20, 'x')}},
        {path, {"wrote", "/home/player/Pictures/korvel-DEMOQUEST-2", "0270104-061500.png"}},
    };
    for (const wrap_case& c : cases) {
        SCOPED_TRACE(c.text);
        console_print("%s\n", c.text.c_str());
        int width = 40;
        const std::vector<std::string> wrapped =
            c.lines.empty() ? split_at_newlines(wrap_text(c.text, width)) : c.lines;
        if (c.lines.empty()) {
            EXPECT_EQ(wrapped.size(), 3u);
        }
        EXPECT_EQ(line(0), "");
        for (size_t i = 0; i < wrapped.size(); ++i) EXPECT_EQ(line(int(wrapped.size() - i)), wrapped[i]);
    }
}

TEST_F(Console, TextWithoutNewlineIsContinuedOnTheSameLine) {
    console_print("Loading ");
    console_print("done\n");
    EXPECT_EQ(line(1), "Loading done");
    EXPECT_EQ(line(0), "");
}

TEST_F(Console, OutputWhileThePromptWaitsStandsAboveIt) {
    console_prompt();
    type("v1");
    console_print("event AC:3 occurred\n");
    EXPECT_EQ(line(1), ">event AC:3 occurred");
    EXPECT_EQ(line(0), "$v1");
    EXPECT_EQ(console_input(), "v1");
    console_print("Error: Can't access object %d.", 9);  // without a newline it still shows
    EXPECT_EQ(line(1), ">Error: Can't access object 9.");
    EXPECT_EQ(line(0), "$v1");
}

TEST_F(Console, EnterOnAnEmptyLineGivesANewPrompt) {
    console_prompt();
    EXPECT_TRUE(console_key(KEY_ENTER));
    EXPECT_EQ(line(1), "$");
    EXPECT_EQ(line(0), "$");
    EXPECT_EQ(console_history().find("What? Where?"), std::string::npos);
}

TEST_F(Console, EnterRunsTheLineAndAnUnknownOneIsAnswered) {
    set_var(30, 42);
    console_prompt();
    type("v30");
    console_key(KEY_ENTER);
    type("frobnicate");
    console_key(KEY_ENTER);
    EXPECT_EQ(line(6), "$v30");
    EXPECT_EQ(line(5), " 42");
    EXPECT_EQ(line(4), "$frobnicate");
    EXPECT_EQ(line(3), "frobnicate: no command or action of that");
    EXPECT_EQ(line(2), "name (help lists them)");
    EXPECT_EQ(line(1), "What? Where?");
    EXPECT_EQ(line(0), "$");
    EXPECT_EQ(console_input(), "");
}

TEST_F(Console, TheThirtyEighthCharacterIsIgnored) {
    console_prompt();
    type(std::string(CONSOLE_INPUT_MAX, 'a') + "b");
    EXPECT_EQ(console_input(), std::string(CONSOLE_INPUT_MAX, 'a'));
    EXPECT_EQ(line(0), "$" + std::string(CONSOLE_INPUT_MAX, 'a'));
}

TEST_F(Console, BackspaceTakesBackTheLastCharacter) {
    console_prompt();
    type("ab");
    console_key(KEY_BACKSPACE);
    EXPECT_EQ(console_input(), "a");
    EXPECT_EQ(line(0), "$a");
    console_key(KEY_BACKSPACE);
    console_key(KEY_BACKSPACE);  // nothing left to take: the prompt stays
    EXPECT_EQ(line(0), "$");
}

TEST_F(Console, KeysWithoutAMeaningAreTakenAndIgnored) {
    console_prompt();
    for (const int key : {0x1B, 0x80, 0xFF, KEY_UP, KEY_F1, KEY_MOUSE_LEFT}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(console_key(key));
        EXPECT_EQ(console_input(), "");
        EXPECT_EQ(line(0), "$");
    }
}

TEST_F(Console, PagesScrollTheStore) {
    struct step {
        int key;
        int first_line;
    };
    const step steps[] = {{KEY_PGUP, 98}, {KEY_PGUP, 88}, {KEY_PGUP, 78}, {KEY_END, 108}, {KEY_PGUP, 98},
                          {KEY_PGDN, 108}, {KEY_HOME, 0}, {KEY_PGUP, 0}, {KEY_PGDN, 10}};
    for (const step& s : steps) {
        EXPECT_TRUE(console_key(s.key));
        EXPECT_EQ(console_first_line(), s.first_line) << "after key " << s.key;
    }
    console_key('x');  // typing brings the newest lines back
    EXPECT_EQ(console_first_line(), CONSOLE_BOTTOM);
}

TEST_F(Console, BackQuoteAndTheRightButtonToggleIt) {
    for (const int key : {int('`'), KEY_MOUSE_RIGHT}) {
        EXPECT_TRUE(console_key(key));
        EXPECT_FALSE(console_open());
        EXPECT_FALSE(console_key('a'));  // a closed console leaves keys to the game
        EXPECT_TRUE(console_key(key));
        EXPECT_TRUE(console_open());
    }
}

TEST_F(Console, WithoutFocusKeysGoToTheGameUntilTilde) {
    EXPECT_TRUE(console_key('~'));
    EXPECT_FALSE(console_focused());
    EXPECT_FALSE(console_key('a'));
    EXPECT_FALSE(console_key(KEY_ENTER));
    EXPECT_TRUE(console_key('~'));
    EXPECT_TRUE(console_focused());
    EXPECT_TRUE(console_key('a'));
    EXPECT_EQ(console_input(), "a");
}

TEST_F(Console, BeforeAGameItReopensAtTheNextTick) {
    state.run_state = 0;
    console_key('`');
    EXPECT_FALSE(console_open());
    console_tick();
    EXPECT_TRUE(console_open());
}

TEST_F(Console, ItClosesByItselfWhenItsTimerRunsOut) {
    close_console_after(5);
    for (int i = 0; i < 4; ++i) console_tick();
    EXPECT_TRUE(console_open());
    console_tick();
    EXPECT_FALSE(console_open());
}

// The cursor stands behind the typed text in the bottom row: a filled
// square for eight ticks, blank for eight, a hollow square without focus.
TEST_F(Console, CursorBlinksBehindTheTypedText) {
    console_prompt();
    type("ab");
    // Column 3 of text row 19: frame columns 24..31, rows 141..148.
    const auto cell_pixels = [&](bool middle) {
        int lit = 0;
        for (int y = 142; y <= 147; ++y)
            for (int x = middle ? 26 : 24; x <= (middle ? 29 : 31); ++x) lit += driver.pixel(x, y) == TEXT_COLOUR;
        return lit;
    };
    console_tick();
    EXPECT_EQ(cell_pixels(true), 6 * 4);  // filled
    for (int i = 0; i < 7; ++i) console_tick();
    EXPECT_EQ(cell_pixels(false), 0);  // blank
    console_key('~');
    console_tick();
    EXPECT_EQ(cell_pixels(true), 0);  // hollow: only its edge is drawn
    EXPECT_GT(cell_pixels(false), 0);
}

TEST_F(Console, LinesLongerThanTheFormatLimitAreCut) {
    console_print("%s\n", std::string(600, 'y').c_str());
    std::string joined;
    for (const std::string& l : console_lines()) joined += l;
    EXPECT_EQ(joined, std::string(509, 'y'));
}

// The game shows through the open console in the dimmed colours, the
// prompt stands in the bottom text row, and once the slide has closed the
// console the screen is the game's frame again.
TEST_F(Console, OverlayDimsTheGameAndGoesAwayWhenClosed) {
    for (int y = 0; y < FRAME_HEIGHT; ++y)
        for (int x = 0; x < FRAME_WIDTH; ++x) frame_buffer()[size_t(y * FRAME_WIDTH + x)] = uint8_t((x / 8 + y) % 16);
    refresh_screen();
    console_prompt();
    flush_screen();
    // Text row 19 (layer rows 190..197) shows at frame rows 141..148.
    bool prompt_drawn = false;
    for (int y = 141; y <= 148; ++y)
        for (int x = 0; x < 8; ++x) prompt_drawn |= driver.pixel(x, y) == TEXT_COLOUR;
    EXPECT_TRUE(prompt_drawn);
    for (const int y : {0, 70, 139}) {
        EXPECT_EQ(driver.pixel(200, y), frame_buffer()[size_t(y * FRAME_WIDTH + 200)] + 16) << "row " << y;
    }
    EXPECT_EQ(driver.pixel(200, 150), frame_buffer()[150 * FRAME_WIDTH + 200]);

    console_key('`');
    for (int i = 0; i < 10; ++i) console_tick();
    EXPECT_EQ(console_height(), 0);
    EXPECT_EQ(driver.back_buffer, frame_buffer());
}

}  // namespace
}  // namespace korvel
