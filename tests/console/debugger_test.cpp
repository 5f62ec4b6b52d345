// The debugger's breaks, watches and names, driven from the console by a
// headless script as an author drives it, on a game korvel-make built with
// its map.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game_builder.h"
#include "support/run_korvel.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

using lines = std::vector<std::string>;

// Logic 0 calls logic 1, which counts the cycles in counter while door_open
// is set.
struct debugged_game {
    test::temp_dir dir;
    std::string game = dir.str() + "/game";
    debugged_game() {
        dir.write("src/game.txt", "logic 0 main.logic\nlogic 1 room.logic\nwords words.txt\nobjects objects.txt\n");
        dir.write("src/names.logic", "define counter v30\ndefine door_open f40\n");
        dir.write("src/main.logic", "include \"names.logic\"\ncall 1\nreturn\n");
        dir.write("src/room.logic",
                  "include \"names.logic\"\nif isset door_open {\n    increment counter\n}\nreturn\n");
        dir.write("src/words.txt", "20 look\n");
        dir.write("src/objects.txt", "0 ?\n");
        make::build_game(dir.str() + "/src", game);
    }

    // The console's lines of a run that types the commands, one a line,
    // into the console.
    lines console_of(const lines& commands) {
        std::string keys = "wait 12; key `";
        for (const std::string& c : commands) keys += "; type " + c + "; key Enter; wait 3";
        const std::string log = dir.file("console.log");
        const test::run_result run = test::run_korvel({"--headless", "--keys", keys, "--log", log, game}, dir.str());
        EXPECT_EQ(run.status, 0) << run.output;
        lines out;
        std::string text = test::read_file(log);
        for (size_t at; (at = text.find('\n')) != std::string::npos; text.erase(0, at + 1)) out.push_back(text.substr(0, at));
        return out;
    }
};

bool in_order(const lines& console, const lines& wanted) {
    return std::search(console.begin(), console.end(), wanted.begin(), wanted.end()) != console.end();
}

std::string joined(const lines& console) {
    std::string out;
    for (const std::string& line : console) out += line + "\n";
    return out;
}

// Stepping shows the source lines and names; the watch stops after the
// increment that changed counter and names it; where, inside the called
// logic, shows its caller; a break at a line without code stops where the
// next line's code begins.
TEST(Debugger, WatchesBreaksAndWhereOnAGameWithItsMap) {
    debugged_game game;
    const lines console = game.console_of({"debug", "watch counter", "f40=1", "step 2", "cont", "where", "delete 1",
                                           "break room.logic:4", "cont", "breaks", "cont"});
    const std::string all = joined(console);
    EXPECT_TRUE(in_order(console, {"$watch counter", "Watch 1: v30 counter, now 0"})) << all;
    EXPECT_TRUE(in_order(console, {"$step 2", "[main.logic:2]", "000:0002 call 1", "[room.logic:2]", "001:0002 IF ",
                                   "001:0003 isset door_open", "001:0005 IF ", "         =TRUE"}))
        << all;
    EXPECT_TRUE(in_order(console, {"$cont", "Watch 1: v30 counter was 0, is 1", "by 001:0008 increment counter[1]",
                                   "at room.logic:3", "$where", "001:000a room.logic:5",
                                   "from 000:0002 main.logic:2"}))
        << all;
    EXPECT_TRUE(in_order(console, {"$delete 1", "Deleted 1", "$break room.logic:4", "Break 2 at 001:000a room.logic:5",
                                   "$cont", "Break 2 at 001:000a room.logic:5", "$breaks",
                                   "2 break 001:000a room.logic:5", "$cont"}))
        << all;
}

// A map that is not one is named with what is wrong, and the game runs on
// with numbers in the trace; break LOGIC OFFSET still stops.
TEST(Debugger, ABrokenMapIsNamedAndLeftOut) {
    debugged_game game;
    game.dir.write("game/korvel.map", "korvel-map 1\ngame 0x1\n");
    const lines console = game.console_of({"break 1 0008", "f40=1", "where", "step", "cont"});
    const std::string all = joined(console);
    const std::string broken = game.game + "/korvel.map:2: made for the game of sum 0x1, not this one";
    EXPECT_NE(all.find(broken), std::string::npos) << all;
    EXPECT_TRUE(in_order(console, {"Break 1 at 001:0008", "$where", "001:0008", "from 000:0002", "$step",
                                   "001:0008 increment v30[0]"}))
        << all;
    EXPECT_EQ(all.find(".logic:"), std::string::npos) << all;
}

// A logic rebuilt into the game after its map was made (the game built
// again with its map put elsewhere, the old korvel.map left beside it):
// when its length moved the logics after it, the game's sum changed and the
// whole map is refused; when it moved none (the last logic, or a change in
// place), the sum is the same, and the logic's own bytes tell its part of
// the map is stale. Either way the console says so and the trace shows
// numbers, not the old lines and names.
TEST(Debugger, ALogicRebuiltSinceItsMapIsNotShownWithTheOldMap) {
    struct rebuild_case {
        const char* file;     // the source rebuilt
        const char* text;     // as it is now
        const char* refused;  // the console's line about the map
        bool main_mapped;     // logic 0 keeps its part of the map
    };
    const rebuild_case cases[] = {
        {"src/main.logic", "include \"names.logic\"\nset f41\ncall 1\nreturn\n",
         "/korvel.map:6: made for the game of sum 0x", false},
        {"src/room.logic",
         "include \"names.logic\"\nif isset door_open {\n    increment counter\n    increment counter\n}\nreturn\n",
         "korvel.map: logic 1 has changed since the map was made; its lines and names are left out", true},
        {"src/room.logic", "include \"names.logic\"\n# counts down now\nif isset door_open {\n    decrement counter\n}\nreturn\n",
         "korvel.map: logic 1 has changed since the map was made; its lines and names are left out", true},
    };
    for (const rebuild_case& c : cases) {
        SCOPED_TRACE(c.text);
        debugged_game game;
        game.dir.write(c.file, c.text);
        make::build_game(game.dir.str() + "/src", game.game, game.dir.file("elsewhere.map"));
        const lines console = game.console_of({"debug", "f40=1", "step 3"});
        const std::string all = joined(console);
        EXPECT_NE(all.find(c.refused), std::string::npos) << all;
        EXPECT_EQ(all.find("room.logic"), std::string::npos) << all;
        EXPECT_EQ(all.find("[main.logic:2]") != std::string::npos, c.main_mapped) << all;
        EXPECT_TRUE(in_order(console, {"001:0003 isset 40"})) << all;
    }
}

}  // namespace
}  // namespace korvel
