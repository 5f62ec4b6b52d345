#include <gtest/gtest.h>

#include <vector>

#include "driver/command_line.h"
#include "driver/options.h"

namespace korvel {
namespace {

command_line_result parse(std::vector<const char*> args) {
    args.insert(args.begin(), "korvel");
    return parse_command_line(int(args.size()), args.data());
}

TEST(CommandLine, TakesOptionsAndTheFolder) {
    const auto result = parse({"--headless", "--ticks", "300", "--state", "s.json", "--seed", "7",
                               "--keys", "wait 5;key Enter", "games/demo quest", "--scale", "3"});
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
}

TEST(CommandLine, RenderToolOptions) {
    ASSERT_EQ(parse({"--render-picture", "all", "--out", "dir", "--hires", "game"}).action,
              command_line_action::run);
    EXPECT_EQ(launch.render_picture, "all");
    EXPECT_EQ(launch.render_out, "dir");
    EXPECT_TRUE(launch.render_hires);
    EXPECT_FALSE(launch.render_priority);
}

TEST(CommandLine, WithoutArgumentsThereIsNoFolder) {
    ASSERT_EQ(parse({}).action, command_line_action::run);
    EXPECT_FALSE(launch.folder_given);
    EXPECT_EQ(launch.scale, 2);
    EXPECT_EQ(launch.ticks, -1);
}

TEST(CommandLine, RefusesWhatItCannotUse) {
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

TEST(CommandLine, HelpListsEveryOption) {
    EXPECT_EQ(parse({"--help"}).action, command_line_action::help);
    EXPECT_EQ(parse({"--version"}).action, command_line_action::version);
    const std::string usage = usage_text();
    for (const char* option : {"--headless", "--script", "--keys", "--ticks", "--shot", "--state",
                               "--log", "--seed", "--realtime", "--scale", "--fullscreen", "--no-sound",
                               "--wav", "--render-picture", "--out", "--hires", "--priority", "--help",
                               "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace korvel
