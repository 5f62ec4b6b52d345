#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "support/pixels.h"
#include "support/run_korvel.h"
#include "support/state_file.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

// Message n of a logic's source, as the game's author wrote it.
std::string source_message(const std::string& source, int n) {
    std::smatch m;
    const std::regex pattern("#message " + std::to_string(n) + " \"([^\"]*)\"");
    return std::regex_search(source, m, pattern) ? m[1].str() : "<missing>";
}

// The message windows of a state, with the windows' line breaks made blanks.
std::vector<std::string> messages_of(const nlohmann::json& dumped) {
    std::vector<std::string> texts = test::state_messages(dumped);
    for (std::string& text : texts) std::replace(text.begin(), text.end(), '\n', ' ');
    return texts;
}

class DemoQuestTyping : public ::testing::TestWithParam<const char*> {};

// After the title (a key) the bedroom answers "examine", and "look", a word
// of the same group, with its first message; punctuation around the word
// changes nothing.
TEST_P(DemoQuestTyping, TheRoomAnswersATypedCommand) {
    const std::string folder = test::shared_game("demoquest");
    if (folder.empty()) GTEST_SKIP() << "../shared/games/demoquest is not there";
    const std::string expected = source_message(test::read_file(folder + "/src/Logic2.txt"), 1);

    test::temp_dir home;
    const std::string state_file = home.str() + "/state.json";
    const std::string keys = std::string("wait 40; key Space; wait 60; type ") + GetParam() + "; key Enter; wait 40";
    const auto run = test::run_korvel({"--headless", "--keys", keys, "--state", state_file, folder}, home.str());
    ASSERT_EQ(run.status, 0) << run.output;
    const nlohmann::json dumped = test::read_state(state_file);
    EXPECT_EQ(dumped.at("room"), 2);
    EXPECT_EQ(messages_of(dumped), std::vector<std::string>{expected}) << dumped.at("messages");
}

INSTANTIATE_TEST_SUITE_P(Commands, DemoQuestTyping, ::testing::Values("look", "  EXAMINE  ", "look.", "Look!", "\"examine?\""));

// Country of Origin shakes the screen and loops in logic 90 until its sound
// has ended before it answers a paradigm shift; with --wav the sound has to
// play out while the loop polls, without it the sound ends at once.
TEST(OriginTyping, AParadigmShiftWaitsForItsSoundAndAnswers) {
    const std::string folder = test::shared_game("origin");
    if (folder.empty()) GTEST_SKIP() << "../shared/games/origin is not there";
    std::smatch answer;
    const std::string source = test::read_file(folder + "/src/logic90.txt");
    ASSERT_TRUE(std::regex_search(source, answer, std::regex(R"re(paradigm=4;\s*print\("([^"]*)"\))re"))) << source;

    test::temp_dir home;
    const std::string state_file = home.str() + "/state.json";
    std::string keys = "wait 40; key Space; wait 10";
    for (int page = 0; page < 7; ++page) keys += "; key Enter; wait 10";
    keys += "; wait 20; type shift paradigm romanticist; key Enter; wait 30";
    const auto run = test::run_korvel(
        {"--headless", "--wav", home.str() + "/out.wav", "--keys", keys, "--state", state_file, folder}, home.str());
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> messages = messages_of(test::read_state(state_file));
    EXPECT_NE(std::find(messages.begin(), messages.end(), answer[1].str()), messages.end())
        << testing::PrintToString(messages);
}

// The pixels of text row `row` in a 320x200 screenshot; empty when unreadable.
std::vector<uint8_t> text_row(const std::string& png, int row) {
    const test::rgb_image shot = test::read_png(png);
    if (shot.width != 320 || shot.height != 200) return {};
    const auto first = shot.rgb.begin() + 8 * row * shot.width * 3;
    return std::vector<uint8_t>(first, first + 8 * shot.width * 3);
}

// Country of Origin binds Ctrl-C to "Clear input line" (cancel.line): after
// the intro, a typed line is gone and the input row (22) looks as it did
// before anything was typed.
TEST(OriginTyping, CtrlCClearsTheTypedLine) {
    const std::string folder = test::shared_game("origin");
    if (folder.empty()) GTEST_SKIP() << "../shared/games/origin is not there";
    test::temp_dir home;
    const std::string empty = home.file("empty.png"), typed = home.file("typed.png"), cleared = home.file("cleared.png");
    std::string keys = "wait 40; key Space; wait 10";
    for (int page = 0; page < 7; ++page) keys += "; key Enter; wait 10";
    keys += "; wait 20; shot " + empty + "; type look around; wait 5; shot " + typed + "; key Ctrl+C; wait 5; shot " +
            cleared;
    const auto run = test::run_korvel({"--headless", "--keys", keys, folder}, home.str());
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<uint8_t> before = text_row(empty, 22);
    ASSERT_FALSE(before.empty());
    EXPECT_NE(std::count(before.begin(), before.end(), 0), std::ptrdiff_t(before.size())) << "no prompt shown";
    EXPECT_NE(text_row(typed, 22), before) << "the typed text is not on the input row";
    EXPECT_EQ(text_row(cleared, 22), before);
}

}  // namespace
}  // namespace korvel
