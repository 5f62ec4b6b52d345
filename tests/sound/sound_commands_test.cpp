#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/status.h"
#include "logic/logic_fixture.h"
#include "sound/synth.h"
#include "support/game_folder.h"
#include "support/run_korvel.h"
#include "support/sound_fixture.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

class SoundCommands : public logic_test {
protected:
    void SetUp() override {
        logic_test::SetUp();
        game.add_resource(RES_SOUND, 3, test::tone_sound({{{20, 100, 0}}}));
        ASSERT_EQ(detect_game(&game.path()), STATUS_OK);
        ASSERT_EQ(current_loader->init(), STATUS_OK);
        set_flag(9, 1);
    }
    test::game_folder game;
};

TEST_F(SoundCommands, LoadPlayAndStop) {
    run_script(1, "load.sound 3\nsound 3 40\nreturn");
    EXPECT_EQ(state.dir_sound[3].entry_flags & ENTRY_LOADED, ENTRY_LOADED);
    EXPECT_EQ(synth.playing_sound, 3);
    run_script(1, "stop.sound\nreturn");
    EXPECT_EQ(synth.playing_sound, -1);
    EXPECT_FALSE(get_flag(40));
}

TEST_F(SoundCommands, DiscardSoundOnlyNamesItself) {
    run_script(1, "load.sound 3\ndiscard.sound 3\nreturn");
    EXPECT_TRUE(console_has("discard.sound\n"));
    EXPECT_FALSE(state.sounds[3].data.empty());
}

// A game whose first cycle starts a long sound and sets flag 50 once.
std::string sound_game(test::game_folder& game) {
    game.add_resource(RES_SOUND, 0, test::tone_sound({{{1000, 120, 0}}, {{1000, 90, 2}}, {}, {{1000, 5, 4}}}));
    game.add_resource(RES_LOGIC, 0, assemble_logic("if !isset 50 { load.sound 0 sound 0 60 set 50 }\nreturn"));
    game.add_objects({{"key", 3}});
    return game.path();
}

bool flag_in_state(const std::string& json, int flag) {
    std::smatch list;
    if (!std::regex_search(json, list, std::regex(R"("flags"\s*:\s*\[([^\]]*)\])"))) return false;
    return std::regex_search(list[1].str(), std::regex("(^|[^0-9])" + std::to_string(flag) + "([^0-9]|$)"));
}

TEST(HeadlessSound, WavCaptureHearsTheGameAndTheSilentRunFlagsAtOnce) {
    test::game_folder game;
    const std::string folder = sound_game(game);
    test::temp_dir home;
    const std::string wav = home.str() + "/out.wav";
    const std::string captured = home.str() + "/captured.json", silent = home.str() + "/silent.json";

    auto result = test::run_korvel({"--headless", "--ticks", "40", "--wav", wav, "--state", captured, folder},
                                   home.str());
    ASSERT_EQ(result.status, 0) << result.output;
    const test::wav_file out = test::read_wav(wav);
    ASSERT_TRUE(out.valid);
    EXPECT_EQ(long(out.samples.size()), 40L * 55 * 22050 / 1000 / 4100 * 4100);
    EXPECT_GE(test::last_sound(out.samples), 0);
    EXPECT_FALSE(flag_in_state(test::read_file(captured), 60));

    for (const bool no_sound_option : {true, false}) {
        SCOPED_TRACE(no_sound_option ? "--no-sound" : "without --wav");
        std::vector<std::string> args = {"--headless", "--ticks", "40", "--state", silent, folder};
        if (no_sound_option) args.insert(args.begin(), "--no-sound");
        result = test::run_korvel(args, home.str());
        ASSERT_EQ(result.status, 0) << result.output;
        EXPECT_TRUE(flag_in_state(test::read_file(silent), 60)) << test::read_file(silent);
        EXPECT_TRUE(flag_in_state(test::read_file(silent), 50));
    }
}

// Variable n of a state file.
int var_in_state(const std::string& json, int n) {
    std::smatch vars;
    if (!std::regex_search(json, vars, std::regex(R"("vars": \[([^\]]*)\])"))) return -1;
    std::stringstream list(vars[1].str());
    std::string value;
    for (int i = 0; i <= n; ++i) std::getline(list, value, ',');
    return std::stoi(value);
}

// The state without the console's lines, which name the sound output.
std::string game_part_of_state(std::string json) {
    const size_t at = json.find("\n  \"console\": ");
    if (at != std::string::npos) json.erase(at, json.find('\n', at + 1) - at);
    return json;
}

// The first cycle plays a sound of 20 ticks and loops until its flag is
// set, as games that wait for their music do; variable 201 notes the cycle
// in which the loop ended.
TEST(HeadlessSound, ALogicWaitingForItsSoundGoesOnWithAndWithoutWav) {
    test::game_folder game;
    game.add_resource(RES_SOUND, 0, test::tone_sound({{{20, 120, 0}}}));
    game.add_resource(RES_LOGIC, 0, assemble_logic(R"(
        increment 200
        if !isset 50 {
            load.sound 0
            sound 0 60
            label waiting
            if !isset 60 { goto waiting }
            set 50
            assignv 201 200
        }
        return
    )"));
    game.add_objects({{"key", 3}});
    test::temp_dir home;
    const std::string wav = home.file("out.wav");
    std::vector<std::string> jsons;
    for (const bool capture : {true, false}) {
        SCOPED_TRACE(capture ? "--wav" : "without --wav");
        const std::string state_file = home.file(capture ? "captured.json" : "silent.json");
        std::vector<std::string> args = {"--headless", "--ticks", "10", "--state", state_file, game.path()};
        if (capture) args.insert(args.begin() + 1, {"--wav", wav});
        const auto result = test::run_korvel(args, home.str());
        ASSERT_EQ(result.status, 0) << result.output;
        jsons.push_back(game_part_of_state(test::read_file(state_file)));
        EXPECT_EQ(var_in_state(jsons.back(), 201), 1) << jsons.back();
        EXPECT_TRUE(flag_in_state(jsons.back(), 60));
    }
    EXPECT_EQ(jsons[0], jsons[1]);
    // The sound played out in the loop: its 20 blocks are all in the file,
    // beyond the ten ticks of the run.
    const test::wav_file out = test::read_wav(wav);
    ASSERT_TRUE(out.valid);
    EXPECT_NEAR(double(test::last_sound(out.samples) + 1) / MIX_BLOCK_SAMPLES, 20, 1.0);
    EXPECT_GT(long(out.samples.size()), 10L * 55 * 22050 / 1000 + 20 * MIX_BLOCK_SAMPLES - 4100);
}

}  // namespace
}  // namespace korvel
