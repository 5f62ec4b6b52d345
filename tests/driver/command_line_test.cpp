/*
 * Feeds argument lists to parse_command_line and checks which are accepted, what they store and
 * the exact words that refuse the others. The result carries the action and the error text, while
 * the option values land in the global launch, so they are read there after the call and before
 * the next parse. Most tests go through parse(), which adds the program name. The folder-word test
 * calls the parser directly, as it also has to choose the rule for joining words.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/options.h"
#include "driver/command_line.h"

namespace korvel {
namespace {

// Takes the list by value so that the program name can go in front, where argv[0] stands, without
// changing the caller's copy. No null pointer is added at the end, so the count alone tells the
// parser where to stop.
command_line_result parse(std::vector<const char*> args) {
    args.insert(args.begin(), "korvel");
    return parse_command_line(int(args.size()), args.data());
}

TEST(CommandLine, TakesOptionsAndTheFolder) {
    // The folder stands between options here, and blanks or a semicolon inside one argument do not
    // split it: "wait 5;key Enter" and "games/demo quest" each arrive whole.
    const auto result = parse({"--headless", "--ticks", "300", "--state", "s.json", "--seed", "7",
                               "--keys", "wait 5;key Enter", "games/demo quest", "--scale", "3", "--sound", "pcjr"});
    // The values in launch are worth comparing only if the line was accepted, so a refusal ends
    // the test here.
    ASSERT_EQ(result.action, command_line_action::run);
    EXPECT_TRUE(launch.headless);
    EXPECT_EQ(launch.ticks, 300);
    EXPECT_EQ(launch.state_file, "s.json");
    EXPECT_TRUE(launch.have_seed);
    EXPECT_EQ(launch.seed, 7u);
    EXPECT_TRUE(launch.have_script);
    EXPECT_EQ(launch.inline_keys, "wait 5;key Enter");
    EXPECT_EQ(launch.game_folder, "games/demo quest");
    EXPECT_TRUE(launch.folder_given);
    EXPECT_EQ(launch.scale, 3);
    EXPECT_EQ(launch.sound_mode, SOUND_MODE_PCJR);
}

TEST(CommandLine, RenderToolOptions) {
    ASSERT_EQ(parse({"--render-picture", "all", "--out", "dir", "--hires", "game"}).action,
              command_line_action::run);
    EXPECT_EQ(launch.render_picture, "all");
    EXPECT_EQ(launch.render_out, "dir");
    EXPECT_TRUE(launch.render_hires);
    EXPECT_FALSE(launch.render_priority);
    // -1 says that no view was asked for.
    EXPECT_EQ(launch.render_view, -1);
    // 255 is accepted as a view number; for pictures, 256 is among the refused values further
    // down.
    ASSERT_EQ(parse({"--render-view", "255", "--out", "cels", "game"}).action, command_line_action::run);
    EXPECT_EQ(launch.render_view, 255);
    EXPECT_EQ(launch.render_out, "cels");
}

TEST(CommandLine, WithoutArgumentsThereIsNoFolder) {
    // No fixture resets launch between tests, so the defaults below also show that a parse does
    // not keep the values of the one before.
    ASSERT_EQ(parse({}).action, command_line_action::run);
    EXPECT_FALSE(launch.folder_given);
    EXPECT_EQ(launch.scale, 2);
    EXPECT_EQ(launch.ticks, -1);
    EXPECT_EQ(launch.renderer, "");  // the settings file may choose
    EXPECT_EQ(launch.sound_mode, -1);  // the settings choose
    EXPECT_EQ(launch.volume, -1);      // Volume= of the settings, else 100
}

TEST(CommandLine, RefusesWhatItCannotUse) {
    // 4294967296 is 2 to the 32nd, one more than 32 bits can hold. Some of these lines break two
    // rules, as "--ticks many" also lacks --headless, so only the refusal is checked here and not
    // its wording.
    const std::vector<std::vector<const char*>> bad = {
        {"--nonsense"}, {"--ticks"}, {"--ticks", "many"}, {"--ticks", "-4"},
        {"--scale", "0"}, {"--seed", "4294967296"}, {"one", "two"},
        {"--render-picture", "256", "--out", "x.png"}, {"--render-picture", "3"},
    };
    for (const auto& args : bad) {
        const auto result = parse(args);
        EXPECT_EQ(result.action, command_line_action::error) << args[0];
        EXPECT_FALSE(result.error.empty());
    }
}

// What a bad command line is told, word for word.
TEST(CommandLine, SaysWhatIsWrong) {
    // An option name is not taken as another option's value: "--log --ticks" reports that the file
    // name is missing and names what stood there. "-1" after --wav-volume does count as a value
    // and is refused for its range. An empty string is a missing value after --shot, and an empty
    // folder where a folder would stand.
    const struct {
        std::vector<const char*> args;
        const char* error;
    } cases[] = {
        {{"--log", "--ticks", "5", "game"}, "--log needs a file name, not --ticks"},
        {{"--headless", "--keys", "--ticks", "5"}, "--keys needs script commands, not --ticks"},
        {{"--log"}, "--log needs a file name"},
        {{"--headless", "--shot", ""}, "--shot needs a file name"},
        {{"--state", "s.json", "game"}, "--state works only with --headless"},
        {{"--out", "p.png", "game"}, "--out works only with --render-picture or --render-view"},
        {{"--render-view", "3", "game"}, "--render-view needs --out"},
        {{"--render-view", "3", "--render-picture", "3", "--out", "x", "game"},
         "--render-picture and --render-view cannot go together"},
        {{"--render-view", "3", "--out", "x", "--priority", "game"}, "--priority works only with --render-picture"},
        {{""}, "no game folder given (the folder argument is empty)"},
        {{"--headless", "game", ""}, "no game folder given (the folder argument is empty)"},
        {{"--ticks", "many", "--headless"}, "--ticks needs a number of ticks"},
        {{"--renderer", "opengl", "game"}, "--renderer needs auto, software or accelerated"},
        {{"--sound", "beeper", "game"}, "--sound needs korvel or pcjr, not beeper"},
        {{"--sound"}, "--sound needs korvel or pcjr"},
        {{"--palette", "vga", "game"}, "--palette needs korvel or ega, not vga"},
        {{"--autosave", "yes", "game"}, "--autosave needs on or off, not yes"},
        {{"--volume", "101", "game"}, "--volume needs a number from 0 to 100"},
        {{"--click-walk", "diagonal", "game"}, "--click-walk needs straight or around, not diagonal"},
        {{"--volume", "loud", "game"}, "--volume needs a number from 0 to 100"},
        {{"--headless", "--wav-volume", "-1", "game"}, "--wav-volume needs a number from 0 to 100"},
    };
    for (const auto& c : cases) {
        const auto result = parse(c.args);
        EXPECT_EQ(result.action, command_line_action::error) << c.error;
        EXPECT_EQ(result.error, c.error);
    }
}

// The harness's options do nothing in the window, so they are refused there;
// the window's own options work in both.
TEST(CommandLine, HeadlessOptionsNeedHeadless) {
    const std::vector<std::vector<const char*>> headless_only = {
        {"--script", "walk.txt"}, {"--keys", "key Enter"}, {"--ticks", "5"}, {"--shot", "a.png"},
        {"--state", "s.json"},    {"--wav", "a.wav"},      {"--realtime"},
        {"--wav-volume", "50"},
    };
    for (const auto& option : headless_only) {
        // A copy, since the list grows by the folder and then by --headless. option[0] stays the
        // name that the message must begin with.
        std::vector<const char*> args = option;
        args.push_back("game");
        EXPECT_EQ(parse(args).error, std::string(option[0]) + " works only with --headless");
        // The same list again with one word more, so --headless alone makes the difference between
        // refused and accepted.
        args.insert(args.begin(), "--headless");
        EXPECT_EQ(parse(args).action, command_line_action::run) << option[0];
    }
    EXPECT_EQ(parse({"--log", "run.log", "--seed", "3", "--scale", "1", "--fullscreen", "--no-sound", "--sound",
                     "korvel", "game"}).action,
              command_line_action::run);
    EXPECT_EQ(parse({"--renderer", "software", "--headless", "game"}).action, command_line_action::run);
    EXPECT_EQ(launch.renderer, "software");
    EXPECT_EQ(parse({"--autosave", "on", "--headless", "game"}).action, command_line_action::run);
    EXPECT_EQ(launch.autosave, 1);
    // 0 is a real volume and must stay distinct from -1, which leaves the choice to the settings.
    EXPECT_EQ(parse({"--volume", "0", "game"}).action, command_line_action::run);
    EXPECT_EQ(launch.volume, 0);
    EXPECT_EQ(launch.wav_volume, 100);  // the WAV keeps its full scale unless asked
    EXPECT_EQ(parse({"--click-walk", "straight", "game"}).action, command_line_action::run);
    EXPECT_EQ(launch.click_walk, "straight");
}

TEST(CommandLine, HelpListsEveryOption) {
    EXPECT_EQ(parse({"--help"}).action, command_line_action::help);
    EXPECT_EQ(parse({"-h"}).action, command_line_action::help);
    // A request for help wins over the rest of a line that would otherwise run the game.
    EXPECT_EQ(parse({"--headless", "-h", "game"}).action, command_line_action::help);
    EXPECT_EQ(parse({"--version"}).action, command_line_action::version);
    const std::string usage = usage_text();
    // This list is kept by hand: an option added to the parser is checked against the usage text
    // only once it is named here too.
    for (const char* option : {"--headless", "--script", "--keys", "--ticks", "--shot", "--state",
                               "--log", "--seed", "--realtime", "--scale", "--renderer", "--fullscreen", "--no-sound", "--sound",
                               "--autosave", "--volume", "--click-walk", "--wav", "--wav-volume", "--render-picture", "--render-view", "--out", "--hires", "--priority", "--palette", "--help",
                               "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

// The Windows rule for a folder's words: those that follow it up to the
// next option are one path, joined with a blank each; with one argument a
// folder (the Linux rule) a second word is a second folder.
struct folder_words_case {
    std::vector<const char*> args;
    const char* folder;  // null: refused
    bool two_folders;    // what the one-argument rule refuses
};

TEST(CommandLine, JoinsTheFolderWordsOnlyWhenAsked) {
    const folder_words_case cases[] = {
        {{"C:\\My", "Games\\King's", "Quest"}, "C:\\My Games\\King's Quest", true},
        {{"--headless", "my", "game", "--ticks", "5"}, "my game", true},
        {{"--log", "run log", "demo", "quest"}, "demo quest", true},
        {{"one folder"}, "one folder", false},
        {{"game", "--scale", "2", "other"}, nullptr, true},  // an option ends the folder
        {{"--demo", "game"}, nullptr, true},                 // the demo is the folder already
    };
    // Each case is parsed under the joining rule first and, if that accepts it, under the
    // one-argument rule as well. "my" "game" gives "my game" under the first and is refused as two
    // folders by the second, while the single argument "one folder" passes both.
    for (const folder_words_case& c : cases) {
        std::vector<const char*> args = c.args;
        args.insert(args.begin(), "korvel.exe");
        const auto joined = parse_command_line(int(args.size()), args.data(), folder_words::joined);
        if (!c.folder) {
            EXPECT_EQ(joined.action, command_line_action::error) << args[1];
            // A line refused even with joining has no folder to compare, so the second rule is not
            // tried.
            continue;
        }
        ASSERT_EQ(joined.action, command_line_action::run) << joined.error;
        // Read before the parse below, which works on the same launch.
        EXPECT_EQ(launch.game_folder, c.folder);
        const auto apart = parse_command_line(int(args.size()), args.data(), folder_words::one_argument);
        EXPECT_EQ(apart.action, c.two_folders ? command_line_action::error : command_line_action::run) << c.folder;
    }
}

}  // namespace
}  // namespace korvel
