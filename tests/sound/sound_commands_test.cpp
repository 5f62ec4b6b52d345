/*
 * Checks the sound commands at two levels. The fixture runs short scripts inside the test process
 * and looks at the interpreter's own state, while the HeadlessSound tests start the program on a
 * small game folder and judge it by its exit status, state dump, log and WAV file. Those runs rest
 * on one difference: with --wav a sound takes its real length before its end flag is set, and
 * without it the flag comes at once.
 */
#include <string>
#include <vector>

#include "core/status.h"
#include "driver/program.h"
#include "logic/logic_fixture.h"
#include "resources/resource_access.h"
#include "resources/resource_loader.h"
#include "sound/synth.h"
#include "support/game_folder.h"
#include "support/run_korvel.h"
#include "support/sound_fixture.h"
#include "support/state_file.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

class SoundCommands : public logic_test {
protected:
    void SetUp() override {
        logic_test::SetUp();
        // The game holds a single sound, number 3, so the scripts below can load nothing else. It
        // must be in the folder before detection and the loader's init look at it.
        game.add_resource(RES_SOUND, 3, test::tone_sound({{{20, 100, 0}}}));
        ASSERT_EQ(detect_game(&game.path()), STATUS_OK);
        ASSERT_EQ(current_loader()->init(), STATUS_OK);
        // Flag 9 is the game's sound switch.
        set_flag(9, 1);
    }
    test::game_folder game;
};

TEST_F(SoundCommands, LoadPlayAndStop) {
    run_script(1, "load.sound 3\nsound 3 40\nreturn");
    EXPECT_EQ(state.dir_sound[3].entry_flags & ENTRY_LOADED, ENTRY_LOADED);
    EXPECT_EQ(synth().playing_sound, 3);
    // The second script relies on the sound the first one left playing; run_script does not wait
    // for it to end.
    run_script(1, "stop.sound\nreturn");
    EXPECT_EQ(synth().playing_sound, -1);
    // Flag 40 was handed to the sound command as the end flag, and cutting the sound short must
    // not report it as finished.
    EXPECT_FALSE(get_flag(40));
}

TEST_F(SoundCommands, DiscardSoundOnlyNamesItself) {
    run_script(1, "load.sound 3\ndiscard.sound 3\nreturn");
    EXPECT_TRUE(console_has("discard.sound\n"));
    // The command only prints its name, so the loaded bytes must still be there.
    EXPECT_FALSE(state.sounds[3].data.empty());
}

// A game whose first cycle starts a long sound and sets flag 50 once.
std::string sound_game(test::game_folder& game) {
    // The longest voice lasts 1000 sixtieths, over 16 seconds, so it outlasts the short captured
    // runs here. The third voice is left empty.
    game.add_resource(RES_SOUND, 0, test::tone_sound({{{1000, 120, 0}}, {{1000, 90, 2}}, {}, {{1000, 5, 4}}}));
    // Flag 50 keeps later cycles from starting the sound again; flag 60 is the one set when it
    // ends.
    game.add_resource(RES_LOGIC, 0, assemble_logic("if !isset 50 { load.sound 0 sound 0 60 set 50 }\nreturn"));
    game.add_objects({{"key", 3}});
    return game.path();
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
    // 40 ticks of 55 ms are 2200 ms, or 48510 samples; the integer division rounds that down to 11
    // whole buffers of 4100, so 45100 are expected.
    EXPECT_EQ(long(out.samples.size()), 40L * 55 * 22050 / 1000 / 4100 * 4100);
    EXPECT_GE(test::last_sound(out.samples), 0);
    // Only 2.2 seconds have passed, so the sound is still playing and its end flag must be clear.
    EXPECT_FALSE(test::state_flag(test::read_state(captured), 60));

    for (const bool no_sound_option : {true, false}) {
        SCOPED_TRACE(no_sound_option ? "--no-sound" : "without --wav");
        std::vector<std::string> args = {"--headless", "--ticks", "40", "--state", silent, folder};
        // Goes in front so that the game folder stays the last argument.
        if (no_sound_option) args.insert(args.begin(), "--no-sound");
        result = test::run_korvel(args, home.str());
        ASSERT_EQ(result.status, 0) << result.output;
        const nlohmann::json dumped = test::read_state(silent);
        EXPECT_TRUE(test::state_flag(dumped, 60)) << dumped.at("flags");
        // Flag 50 shows that the script did start the sound, so flag 60 was not set by some other
        // route.
        EXPECT_TRUE(test::state_flag(dumped, 50)) << dumped.at("flags");
    }
}

// --sound wins over the settings file's Sound, which wins over the default.
TEST(HeadlessSound, TheSoundModeComesFromTheCommandLineOrTheSettings) {
    struct mode_case {
        const char* settings;  // the settings file, or nullptr for none
        std::vector<std::string> options;
        bool chip;
        const char* line;  // a line the log must hold, or nullptr
    };
    const mode_case cases[] = {
        {nullptr, {}, false, nullptr},
        {nullptr, {"--sound", "pcjr"}, true, nullptr},
        {"Sound=pcjr\n", {}, true, nullptr},
        {"Sound=pcjr\n", {"--sound", "korvel"}, false, nullptr},
        {"Sound=beeper\n", {}, false, "settings: Sound=beeper is not korvel or pcjr; the korvel sound plays\n"},
    };
    test::game_folder game;
    const std::string folder = sound_game(game);
    for (const mode_case& c : cases) {
        SCOPED_TRACE(std::string(c.settings ? c.settings : "no settings") + (c.options.empty() ? "" : c.options[1]));
        // A new home for each case keeps one case's settings file from reaching the next; the game
        // folder can be shared.
        test::temp_dir home;
        if (c.settings) home.write(".config/korvel/settings", c.settings);
        // The capture makes the run synthesize sound.
        std::vector<std::string> args = {"--headless", "--ticks", "5", "--wav", home.file("out.wav"),
                                         "--log", home.file("log.txt")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(folder);
        const auto result = test::run_korvel(args, home.str());
        ASSERT_EQ(result.status, 0) << result.output;
        const std::string log = test::read_file(home.file("log.txt"));
        // Exactly one of the two lines may appear, so each case also proves that the other
        // synthesis was not chosen.
        EXPECT_EQ(log.find("sound: PCjr sound chip") != std::string::npos, c.chip) << log;
        EXPECT_EQ(log.find("sound: envelopes enabled") != std::string::npos, !c.chip) << log;
        if (c.line) {
            EXPECT_NE(log.find(c.line), std::string::npos) << log;
        }
    }
}

// The first cycle plays a sound of 20 sixtieths and loops until its flag is
// set, as games that wait for their music do; variable 201 notes the cycle
// in which the loop ended.
TEST(HeadlessSound, ALogicWaitingForItsSoundGoesOnWithAndWithoutWav) {
    test::game_folder game;
    game.add_resource(RES_SOUND, 0, test::tone_sound({{{20, 120, 0}}}));
    // Variable 200 counts cycles and is copied to 201 after the loop. The jump never leaves the
    // cycle, so the flag has to be set while the script is still looping, or the run would hang.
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
    std::vector<nlohmann::json> states;
    for (const bool capture : {true, false}) {
        SCOPED_TRACE(capture ? "--wav" : "without --wav");
        const std::string state_file = home.file(capture ? "captured.json" : "silent.json");
        std::vector<std::string> args = {"--headless", "--ticks", "10", "--state", state_file, game.path()};
        if (capture) args.insert(args.begin() + 1, {"--wav", wav});
        const auto result = test::run_korvel(args, home.str());
        ASSERT_EQ(result.status, 0) << result.output;
        states.push_back(test::without_console(test::read_state(state_file)));
        // A 1 means the loop ended in the very cycle that began it.
        EXPECT_EQ(test::state_var(states.back(), 201), 1) << states.back();
        EXPECT_TRUE(test::state_flag(states.back(), 60)) << states.back().at("flags");
    }
    // The console text is stripped first; all else in the dumps must match, however long the wait
    // took.
    EXPECT_EQ(states[0], states[1]);
    // The sound played out in the loop: its 20 sixtieths (7350 samples) are
    // all in the file, beyond the ten ticks of the run.
    const test::wav_file out = test::read_wav(wav);
    ASSERT_TRUE(out.valid);
    const long sound_samples = 20L * SAMPLE_RATE / NOTE_STEPS_PER_SECOND;
    // last_sound gives an index, so 1 is added to get a length. The few samples of slack allow for
    // a wave that passes through 0 near its end.
    EXPECT_NEAR(double(test::last_sound(out.samples) + 1), double(sound_samples), 4);
    // Ten ticks give 12127 samples, and the 7350 of the wait come on top; one buffer is allowed
    // for rounding.
    EXPECT_GT(long(out.samples.size()), 10L * 55 * 22050 / 1000 + sound_samples - BUFFER_SAMPLES);
}

}  // namespace
}  // namespace korvel
