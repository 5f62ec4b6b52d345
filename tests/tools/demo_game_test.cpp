// The game builder and the korvel-make command line, and Lantern Hill, the
// demo game the build makes with them: played from start to end by its
// walkthrough, its rooms compared with small goldens.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/file_system.h"
#include "core/game_state.h"
#include "core/status.h"
#include "driver/program.h"
#include "game_builder.h"
#include "graphics/screen.h"
#include "input/keys.h"
#include "logic/source_map.h"
#include "resources/demo_game.h"
#include "resources/dictionary.h"
#include "resources/objects_file.h"
#include "resources/resource_access.h"
#include "resources/resource_loader.h"
#include "support/fresh_start.h"
#include "support/pixels.h"
#include "support/run_korvel.h"
#include "support/state_file.h"
#include "support/temp_dir.h"
#include "ui/folder_chooser.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;

// A game of two rooms' worth of sources: every kind of resource, words and
// items.
void write_small_sources(const test::temp_dir& dir) {
    // Lists five resources with gaps in their numbers: there is no logic 1, which a test below
    // uses as a resource that cannot be loaded. The paths are relative to the folder of game.txt.
    dir.write("src/game.txt",
              "logic 0 logic/main.logic\nlogic 2 logic/other.logic\npicture 1 room.picture\n"
              "view 4 thing.view\nsound 3 tune.sound\nwords words.txt\nobjects objects.txt\n");
    // This file is reached through the include in main.logic and is not listed in game.txt, so it
    // does not count as a resource.
    dir.write("src/logic/names.logic", "define lamp i0\ndefine seen f40\n");
    // The flag keeps the picture and the message to the first run of the logic. Variable 30
    // carries the picture number because load.pic and draw.pic take a variable; it stays 1
    // afterwards, and the test of folder names reads it back.
    dir.write("src/logic/main.logic",
              "include \"names.logic\"\n"
              "if !isset seen {\n  set seen\n  assignn v30 1\n  load.pic v30\n  draw.pic v30\n  show.pic\n"
              "  print \"Built by korvel-make.\"\n}\nreturn\n");
    dir.write("src/logic/other.logic", "if said look lamp { print \"A lamp.\" }\nreturn\n");
    dir.write("src/room.picture", "colour blue\nrect 0 0 159 167\nfill 80 80\n");
    dir.write("src/thing.view", "key a 1\nloop\ncel\n|aa|\n");
    dir.write("src/tune.sound", "c4 8\n");
    // Words on one line share its number, so look and see both give 20.
    dir.write("src/words.txt", "20 look see\n40 lamp light\n");
    // Items are numbered by their order, from 0, and the number in front is the room: the lamp is
    // item 0 in room 3, the coin item 1 in room 255.
    dir.write("src/objects.txt", "3 brass lamp\n255 coin\n");
}

TEST(GameBuilder, WritesAGameKorvelLoadsAndPlays) {
    start_fresh();
    test::temp_dir dir;
    write_small_sources(dir);
    const std::string folder = dir.str() + "/game";
    const make::built_game built = make::build_game(dir.str() + "/src", folder);
    EXPECT_EQ(built.resources, 5);
    EXPECT_EQ(test::names_in(folder), (std::set<std::string>{"LOGDIR", "OBJECT", "PICDIR", "SNDDIR", "VIEWDIR", "VOL.0",
                                                             "WORDS.TOK", "korvel.map"}));

    // The map Korvel's debugger reads: each statement's offset and line in
    // its file, named from the source folder, and the names defined, those
    // of included files too.
    std::string problem;
    const std::optional<source_map> map = parse_source_map(test::read_file(folder + "/korvel.map"), built.sum, problem);
    ASSERT_TRUE(map) << problem;
    // A place stores its file as an index into the map's list of files, which is resolved here.
    // The at() call throws when there are fewer statements than expected, instead of reading past
    // the end.
    const auto place = [&](int logic, size_t i) {
        const source_place& p = map->logics[size_t(logic)].places.at(i);
        return std::tuple{p.offset, map->files[p.file], p.line};
    };
    EXPECT_EQ(place(0, 0), std::tuple(2, std::string("logic/main.logic"), 2));  // if !isset seen
    // The condition is 0xFF, the negation, the test, its flag, 0xFF and a two-byte jump: seven
    // bytes, and 2 + 7 = 9.
    EXPECT_EQ(place(0, 1), std::tuple(9, std::string("logic/main.logic"), 3));  // set seen, behind the 7-byte condition
    // The eight are if, set, assignn, load.pic, draw.pic, show.pic, print and return. The include
    // and the closing brace have no place of their own.
    EXPECT_EQ(map->logics[0].places.size(), 8u);
    EXPECT_EQ(place(2, 0), std::tuple(2, std::string("logic/other.logic"), 1));
    std::set<std::tuple<char, int, std::string>> names;
    for (const defined_name& d : map->logics[0].names) names.emplace(d.kind, d.number, d.name);
    EXPECT_EQ(names, (std::set<std::tuple<char, int, std::string>>{{'i', 0, "lamp"}, {'f', 40, "seen"}}));
    // Names belong to the logic that includes them. The lamp in other.logic is a word for said, so
    // it leaves no name behind.
    EXPECT_TRUE(map->logics[2].names.empty());

    ASSERT_EQ(detect_game(&folder), STATUS_OK);
    ASSERT_EQ(current_loader()->init(), STATUS_OK);
    for (const auto& [type, number] : {std::pair{RES_LOGIC, 0}, {RES_LOGIC, 2}, {RES_PICTURE, 1}, {RES_VIEW, 4}, {RES_SOUND, 3}})
        EXPECT_EQ(load_resource(type, number), STATUS_OK) << type << " " << number;
    // Logic 1 lies in the gap between logics 0 and 2, and asking for it must fail rather than give
    // a neighbour.
    EXPECT_EQ(load_resource(RES_LOGIC, 1), STATUS_RESOURCE);
    ASSERT_EQ(current_loader()->load_words("WORDS.TOK"), STATUS_OK);
    for (const auto& [word, number] : {std::pair{"look", 20}, {"see", 20}, {"light", 40}}) {
        // The result is an index into the dictionary, not the word's number, so the number is
        // looked up in a second step.
        const int i = find_word(word);
        ASSERT_GE(i, 0) << word;
        EXPECT_EQ(dictionary_words()[size_t(i)].word_number, number) << word;
    }
    ASSERT_EQ(current_loader()->load_objects("OBJECT"), STATUS_OK);
    EXPECT_EQ(get_item_name(0), "brass lamp");
    EXPECT_EQ(get_item_room(0), 3);
    EXPECT_EQ(get_item_name(1), "coin");
    EXPECT_EQ(get_item_room(1), 255);

    // The same folder is now played by the real program in a process of its own, which shows that
    // the logic runs and not only that it loads.
    const test::run_result run =
        test::run_korvel({"--headless", "--ticks", "20", "--state", dir.str() + "/s.json", folder}, dir.str());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(test::read_state(dir.str() + "/s.json")["messages"][0], "Built by korvel-make.");
}

// Maps each file name to its contents, so that comparing two maps checks the names and the bytes
// of two folders at once.
std::map<std::string, std::string> files_of(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const std::string& name : test::names_in(folder)) files[name] = test::read_file(folder + "/" + name);
    return files;
}

// The build makes the demo game beside the program; building it again from
// demo/ gives the same bytes, whatever the time or the folder.
TEST(GameBuilder, TheDemoGameIsTheSameOnEveryBuild) {
    test::temp_dir dir;
    make::build_game(KORVEL_DEMO_SOURCE, dir.str() + "/one");
    make::build_game(KORVEL_DEMO_SOURCE, dir.str() + "/two");
    const auto one = files_of(dir.str() + "/one");
    // The count guards the comparisons below, which two empty folders would pass as well. The
    // eight files are those of the small game above: four directories, a volume, words, objects
    // and the map.
    EXPECT_EQ(one.size(), 8u);
    EXPECT_EQ(one, files_of(dir.str() + "/two"));
    // The third copy is the one the build left beside the program. It differs when demo/ has
    // changed and the build has not been run since.
    EXPECT_EQ(one, files_of((fs::path(KORVEL_BINARY).parent_path() / "demo").string()));
}

TEST(KorvelMake, AMistakeEndsWithStatus1AndWritesNothing) {
    test::temp_dir dir;
    write_small_sources(dir);
    test::temp_dir home;
    // Replaces a source that was good. main.logic still compiles, so the empty folder below shows
    // that a mistake in a later logic holds back the output of the earlier one too.
    dir.write("src/logic/other.logic", "return\n  frobnicate 3\n");
    const std::string folder = dir.str() + "/game";
    fs::create_directories(folder);
    const test::run_result game = test::run_korvel_make({"game", dir.str() + "/src", folder}, home.str());
    EXPECT_EQ(game.status, 1);
    EXPECT_NE(game.errors.find("logic/other.logic:2:3: unknown command frobnicate"), std::string::npos) << game.errors;
    EXPECT_TRUE(test::names_in(folder).empty());

    const std::string out = dir.write("old.pic", "old");
    // The last y is the mistake: rows run from 0 to 167. It starts at column 12 of its line, which
    // is where the error has to point.
    const std::string source = dir.write("bad.picture", "colour 1\nline 0 0 5 200\n");
    const test::run_result picture = test::run_korvel_make({"picture", source, out}, home.str());
    EXPECT_EQ(picture.status, 1);
    EXPECT_NE(picture.errors.find(source + ":2:12: y 200 is outside the 160x168 picture"), std::string::npos)
        << picture.errors;
    EXPECT_EQ(test::read_file(out), "old");
    // The old output keeps its contents, and no half-written or temporary file may stay beside it,
    // so the whole listing is compared.
    EXPECT_EQ(test::names_in(dir.str()), (std::set<std::string>{"bad.picture", "game", "old.pic", "src"}));
}

TEST(KorvelMake, EachCommandDescribesItself) {
    test::temp_dir dir;
    for (const std::string command : {"logic", "picture", "view", "sound", "game", "decompile", "reference"}) {
        const test::run_result help = test::run_korvel_make({command, "--help"}, dir.str());
        EXPECT_EQ(help.status, 0) << command;
        EXPECT_EQ(help.output.rfind("usage: korvel-make " + command, 0), 0u) << help.output;
    }
    const test::run_result help = test::run_korvel_make({"--help"}, dir.str());
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("game SOURCE_FOLDER GAME_FOLDER"), std::string::npos);
    // Status 2 stands for a command line that cannot be followed, here an unknown command and a
    // missing output file. Mistakes inside a source give 1, as in the test above.
    EXPECT_EQ(test::run_korvel_make({"paint"}, dir.str()).status, 2);
    EXPECT_EQ(test::run_korvel_make({"logic", "only-one"}, dir.str()).status, 2);
}

const std::string WALKTHROUGH = std::string(KORVEL_DEMO_SOURCE) + "/WALKTHROUGH";

TEST(DemoGame, TheWalkthroughEndsWithTheFullScoreAndTheEnding) {
    test::temp_dir dir;
    const test::run_result run = test::run_korvel({"--headless", "--demo", "--script", WALKTHROUGH, "--state",
                                                   dir.str() + "/end.json", "--log", dir.str() + "/log"},
                                                  dir.str());
    ASSERT_EQ(run.status, 0) << run.output;
    // The shipped list knows the game, so the window shows no message about it.
    EXPECT_NE(test::read_file(dir.str() + "/log").find("AGI game detected: Lantern Hill"), std::string::npos)
        << "data/korvel.conf needs the demo game's new sum:\n" << test::read_file(dir.str() + "/log");
    const nlohmann::json end = test::read_state(dir.str() + "/end.json");
    EXPECT_EQ(end["room"], 4);
    // A maximum above zero keeps the next check from passing on 0 == 0.
    EXPECT_GT(end["vars"][7], 0);
    EXPECT_EQ(end["score"], end["vars"][7]);  // variable 7 is the game's maximum score
    std::string ending = end["messages"].back();
    // The message is broken into lines to fit its window, and a break may fall inside the sentence
    // searched for; with spaces in their place the search does not depend on the wrapping.
    std::replace(ending.begin(), ending.end(), '\n', ' ');
    EXPECT_NE(ending.find("THE END"), std::string::npos) << ending;
    EXPECT_NE(ending.find("Thank you for playing Lantern Hill."), std::string::npos) << ending;
}

TEST(DemoGame, NeedsNoFolderBesideIt) {
    test::temp_dir dir;
    // Both orders are refused with the same status but different words, as the complaint is about
    // whichever of the two comes second.
    const test::run_result both = test::run_korvel({"--headless", "--demo", dir.str()}, dir.str());
    EXPECT_EQ(both.status, STATUS_NO_GAME);
    EXPECT_NE(both.errors.find("more than one game folder"), std::string::npos) << both.errors;
    const test::run_result first = test::run_korvel({"--headless", dir.str(), "--demo"}, dir.str());
    EXPECT_EQ(first.status, STATUS_NO_GAME);
    EXPECT_NE(first.errors.find("--demo plays the demo game"), std::string::npos) << first.errors;
}

// A room's shot as 40x25 cells of 8x8 frame pixels, each the palette index
// (a hex digit) most of its pixels show: small enough to keep in tests/, and
// still a picture of the room, its objects and its text.
std::string cells_of(const test::rgb_image& image) {
    // The run's colours are Korvel's own, whatever palette earlier tests of
    // this process chose.
    select_palette("korvel");
    std::string out;
    // Whole cells are counted, so pixels left over at the right or bottom edge of an image not
    // divisible by 8 would be dropped.
    for (int cy = 0; cy < image.height / 8; ++cy) {
        for (int cx = 0; cx < image.width / 8; ++cx) {
            std::array<int, 16> counts{};
            for (int y = cy * 8; y < cy * 8 + 8; ++y)
                for (int x = cx * 8; x < cx * 8 + 8; ++x) {
                    const auto rgb = image.pixel(x, y);
                    for (size_t i = 0; i < counts.size(); ++i) {
                        const rgb8 colour = to_rgb8(palette[i]);
                        // The match is exact: a pixel in a colour outside the palette is counted
                        // nowhere, and a cell made up of such pixels comes out as 0.
                        if (rgb[0] == colour.r && rgb[1] == colour.g && rgb[2] == colour.b) ++counts[i];
                    }
                }
            // max_element returns the first of equal counts, so a tie goes to the lower index: 32
            // pixels of colour 1 and 32 of colour 15 give 1.
            out += "0123456789abcdef"[std::max_element(counts.begin(), counts.end()) - counts.begin()];
        }
        out += '\n';
    }
    return out;
}

// The walkthrough with a shot wherever it marks a room ("# room: N").
std::vector<int> script_with_shots(const std::string& shots, const std::string& script_file) {
    // Copies the walkthrough line by line and returns the marked rooms in order. "# room: 3" is
    // written out unchanged, then followed by a shot into room3.png, so the picture is taken at
    // that point of the play. Both streams close on return, before the program reads the script.
    std::ifstream in(WALKTHROUGH);
    std::ofstream out(script_file);
    std::vector<int> rooms;
    std::string line;
    while (std::getline(in, line)) {
        out << line << "\n";
        if (line.rfind("# room: ", 0) == 0) {
            // The mark is eight characters long, and the number starts right behind it; stoi
            // throws if no number is there.
            rooms.push_back(std::stoi(line.substr(8)));
            out << "shot " << shots << "/room" << rooms.back() << ".png\n";
        }
    }
    return rooms;
}

// The goldens are in tests/tools/demo_rooms; KORVEL_UPDATE_GOLDEN=1 writes
// them anew after a change to the game.
TEST(DemoGame, EachRoomLooksAsItsGolden) {
    test::temp_dir dir;
    const std::vector<int> rooms = script_with_shots(dir.str(), dir.str() + "/script");
    // Without this, a mark lost from the walkthrough would quietly leave its room untested.
    ASSERT_EQ(rooms, (std::vector<int>{1, 2, 3, 4}));
    // The hi-res picture draws the splatter pen's dots at random: one seed,
    // one picture.
    const test::run_result run =
        test::run_korvel({"--headless", "--demo", "--seed", "1", "--script", dir.str() + "/script"}, dir.str());
    ASSERT_EQ(run.status, 0) << run.output;
    // The variable counts as set with whatever value it has, even 0 or an empty one.
    const bool update = std::getenv("KORVEL_UPDATE_GOLDEN") != nullptr;
    for (const int room : rooms) {
        const test::rgb_image shot = test::read_png(dir.str() + "/room" + std::to_string(room) + ".png");
        ASSERT_EQ(shot.width, FRAME_WIDTH);
        ASSERT_EQ(shot.height, FRAME_HEIGHT);
        const std::string cells = cells_of(shot);
        const std::string golden = std::string(KORVEL_TESTS_SOURCE) + "/tools/demo_rooms/room" + std::to_string(room) + ".txt";
        // The unnamed stream is closed at the end of this statement, so the comparison below
        // already reads the new golden and passes.
        if (update) std::ofstream(golden) << cells;
        EXPECT_EQ(cells, test::read_file(golden)) << "room " << room << " now looks like this:\n" << cells;
    }
}

TEST(DemoGame, TheFolderChooserOffersItAboveTheFolders) {
    start_fresh();
    test::temp_dir dir;
    dir.write("games/alpha/words.tok", "w");
    // Opened on a game's folder, the chooser lists the parent, games, with alpha selected. The
    // demo and the row ".." come ahead of it, hence at least three rows.
    folder_chooser c = open_chooser(dir.str() + "/games/alpha");
    ASSERT_FALSE(c.demo.empty());
    ASSERT_GE(c.rows.size(), 3u);
    EXPECT_EQ(c.rows[0].name, DEMO_TITLE);
    EXPECT_TRUE(c.rows[0].has_game);
    EXPECT_EQ(c.rows[1].name, "..");
    EXPECT_EQ(c.rows[size_t(c.selected)].name, "alpha");
    std::string chosen;
    chooser_key(c, KEY_HOME, chosen);
    // Key Right must have no effect on the demo's row: the chooser stays open and, as the next
    // check shows, still lists the same folder.
    EXPECT_EQ(chooser_key(c, KEY_RIGHT, chosen), CHOOSER_OPEN);  // not a folder to open
    EXPECT_EQ(c.folder, fs::path(dir.str() + "/games").string());
    EXPECT_EQ(chooser_key(c, KEY_ENTER, chosen), CHOOSER_CHOSEN);
    // canonical resolves links and different spellings, so the two paths are compared as places on
    // the disk and not as text.
    EXPECT_EQ(fs::canonical(chosen), fs::canonical(fs::path(KORVEL_BINARY).parent_path() / "demo"));
}

// korvel-make and agi-pack take their folders from the command line whatever
// letters the names hold (Windows passes them as wide characters).
TEST(ToolPaths, FoldersNamedBeyondAsciiAreReadAndWritten) {
    test::temp_dir dir;
    write_small_sources(dir);
    // The names are written as UTF-8 bytes, which keeps them independent of how a compiler reads
    // the source file. native_path turns them into paths for the standard library, since Windows
    // does not take narrow strings as UTF-8.
    const std::string games = dir.file("Spiele \xC3\x9C");        // Spiele Ü
    const std::string japan = dir.file("\xE6\x97\xA5\xE6\x9C\xAC");  // 日本
    fs::create_directories(native_path(games));
    fs::create_directories(native_path(japan));
    // The sources are written under a plain name and then moved, so that korvel-make has to find
    // them below a folder with such letters.
    fs::rename(native_path(dir.file("src")), native_path(games + "/src"));
    test::temp_dir home;

    // The three programs run as a chain: the game is built under one name, packed under the other,
    // then played from the packed copy with its state going back under the first.
    const test::run_result built = test::run_korvel_make({"game", games + "/src", japan + "/game"}, home.str());
    ASSERT_EQ(built.status, 0) << built.output;
    EXPECT_EQ(file_status(japan + "/game/VOL.0").kind, file_kind::regular);
    const test::run_result packed = test::run_agi_pack({japan + "/game", games + "/v3"}, home.str());
    ASSERT_EQ(packed.status, 0) << packed.output;
    // The game sets no id, so the prefix is the default KV.
    EXPECT_EQ(file_status(games + "/v3/KVDIR").kind, file_kind::regular);
    const std::string state = japan + "/\xC3\xA9tat.json";  // état.json
    const test::run_result played =
        test::run_korvel({"--headless", "--ticks", "3", "--state", state, games + "/v3"}, home.str());
    ASSERT_EQ(played.status, 0) << played.output;
    // main.logic puts 1 into variable 30, so finding it there shows that the packed game ran and
    // that the state file was written under its own name.
    EXPECT_EQ(test::state_var(test::read_state(state), 30), 1);
}

}  // namespace
}  // namespace korvel
