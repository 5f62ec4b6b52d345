/*
 * The tests check how a wanted file name is matched to a directory entry whatever its letter case,
 * first on single names and then on temporary folders on disk. find_game_file takes its folder and
 * prefix from the global state, so its tests call start_fresh before they set those fields.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "core/game_state.h"
#include "resources/file_lookup.h"
#include "support/fresh_start.h"
#include "support/game_folder.h"

namespace korvel {
namespace {

using test::game_folder;
using test::name_case;

struct match_case {
    const char* entry;
    const char* pattern;
    bool matches;
};

TEST(NameMatches, ComparesFromTheEndIgnoringLetterCase) {
    // Working from the right, "ABCVOL.0" uses up "vol.0" before the '*' accepts "ABC"; in "abc*"
    // the '*' comes first, so "abc" is never compared. '[' and '{' lie 0x20 apart, just as 'A' and
    // 'a' do, so folding by that bit without a range check would wrongly match them.
    const match_case cases[] = {
        {"LOGDIR", "logdir", true},
        {"ogdir", "logdir", false},     // entry used up first
        {"xlogdir", "logdir", false},   // pattern used up first
        {"ABCVOL.0", "*vol.0", true},   // '*' takes any prefix
        {"vol.0", "*vol.0", true},      // ... including none
        {"Vol.0", "*vol.0", true},
        {"vol.1", "*vol.0", false},
        {"vol.0", "x*vol.0", false},    // only a lone '*' may be left over
        {"whatever", "abc*", true},     // '*' at the end matches at once
        {"[", "{", false},              // only A-Z fold to a-z
        {"@", "`", false},
        {"words.tok", "", false},       // an empty name matches nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(name_matches(c.entry, c.pattern), c.matches) << c.entry << " vs " << c.pattern;
}

TEST(FindGameFile, BuildsThePathAndFindsTheRealName) {
    start_fresh();
    game_folder game(name_case::upper);
    game.add_file("OBJECTS", {0});
    game.add_file("KQDIR", {0});
    struct lookup_case {
        std::string game_dir;
        bool use_prefix;
        const char* name;
        // Spelled as on disk, or empty when nothing is found.
        std::string expected;
    } cases[] = {
        {game.path(), false, "logdir", game.file("LOGDIR")},
        {game.path() + "/", false, "logdir", game.file("LOGDIR")},  // no second "/"
        {game.path(), false, "object", game.file("OBJECTS")},       // found with an "s" appended
        {game.path(), true, "dir.", game.file("KQDIR")},            // prefix, trailing "." dropped
        {game.path(), false, "words.tok", ""},
        {game.path() + "/missing", false, "logdir", ""},
    };
    // Set for all the cases, so those with use_prefix false also show that the prefix is left out.
    // With it, "dir." becomes "kqdir" and finds KQDIR.
    std::strcpy(state.file_prefix, "kq");
    for (const auto& c : cases) {
        state.game_dir = c.game_dir;
        EXPECT_EQ(find_game_file(c.use_prefix, c.name), c.expected) << c.game_dir << " " << c.name;
    }
}

TEST(FindGameFile, EmptyGameDirSearchesTheCurrentDirectory) {
    start_fresh();
    game_folder game;
    const auto previous = std::filesystem::current_path();
    ASSERT_EQ(chdir(game.path().c_str()), 0);
    const std::string found = find_game_file(false, "LOGDIR");
    // The current directory belongs to the whole process, so it is restored before the result is
    // checked.
    std::filesystem::current_path(previous);
    EXPECT_EQ(found, "./logdir");
}

// The folder part of the path is used as given, and only the last part is matched without regard
// to case. A folder that does not exist gives nullopt, not an empty string.
TEST(MatchDirEntry, GivesTheNameOrThePath) {
    game_folder game;
    EXPECT_EQ(match_dir_entry(game.path() + "/PICDIR", true), game.file("picdir"));
    EXPECT_EQ(match_dir_entry(game.path() + "/PICDIR", false), "picdir");
    EXPECT_EQ(found_name(game.path() + "/SndDir"), "snddir");
    EXPECT_TRUE(file_present(game.path() + "/viewdir"));
    EXPECT_FALSE(file_present(game.path() + "/vol.0"));
    EXPECT_EQ(match_dir_entry(game.path() + "/nowhere/logdir", true), std::nullopt);
}

TEST(HasWordsTok, WantsAFileNotAFolder) {
    game_folder with_file(name_case::upper);
    with_file.add_words({{"look", 1}});
    game_folder with_folder;
    // A folder with the right name must not count as the word file.
    std::filesystem::create_directory(with_folder.file("words.tok"));
    game_folder without;
    EXPECT_EQ(has_words_tok(with_file.path()), 1);
    EXPECT_EQ(has_words_tok(with_folder.path()), 0);
    EXPECT_EQ(has_words_tok(without.path()), 0);
}

}  // namespace
}  // namespace korvel
