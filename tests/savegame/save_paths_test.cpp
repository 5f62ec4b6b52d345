// Where a game's saved game lives, and that no game id leads elsewhere.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/environment.h"
#include "core/game_state.h"
#include "savegame/save_paths.h"
#include "support/fresh_start.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

// Both fields are std::string, so an id can carry a zero byte: the last case gives its length, 3,
// because a plain literal would end at "A".
struct id_case {
    std::string id;
    std::string folder;
};

class GameFolderName : public ::testing::TestWithParam<id_case> {};

TEST_P(GameFolderName, IsTheIdOnlyWhenItIsAPlainShortName) {
    EXPECT_EQ(game_folder_name(GetParam().id), GetParam().folder);
}

// An id that is not kept becomes "_" and two lower-case hex digits for each byte: ".." is 2e 2e,
// so "_2e2e". Eight characters still pass and nine do not. The empty id has no bytes to write and
// leaves the bare "_".
INSTANTIATE_TEST_SUITE_P(Ids, GameFolderName,
                         ::testing::Values(id_case{"SQ2", "SQ2"}, id_case{"kq-1_b", "kq-1_b"},
                                           id_case{"ABCDEFGH", "ABCDEFGH"}, id_case{"", "_"},
                                           id_case{"..", "_2e2e"}, id_case{"a/b", "_612f62"},
                                           id_case{"ABCDEFGHI", "_414243444546474849"},
                                           id_case{"SQ 2", "_53512032"}, id_case{"\xE9t\xE9", "_e974e9"},
                                           id_case{std::string("A\0B", 3), "_410042"}));

TEST(SavePaths, HomeThenKorvel) {
    test::temp_dir home, korvel;
    const test::scoped_env korvel_variable("KORVEL", korvel.str());
    const test::scoped_env no_profile("USERPROFILE", "");  // on Windows it comes between
    std::string found;
    {
        // Lives only in this block, so HOME names the folder just for the first lookup, which must
        // prefer it although KORVEL is set too.
        const test::scoped_env home_variable("HOME", home.str());
        ASSERT_EQ(get_home_dir(found), 0);
        EXPECT_EQ(found, home.str());
    }
    const test::scoped_env no_home("HOME", "");
    ASSERT_EQ(get_home_dir(found), 0);
    EXPECT_EQ(found, korvel.str());
    // Now all three variables are given as empty, which counts as having no home folder: the call
    // reports -1.
    const test::scoped_env no_korvel("KORVEL", "");
    EXPECT_EQ(get_home_dir(found), -1);
}

#ifdef _WIN32
// Windows seldom sets HOME: the saved games go to the user's profile folder.
TEST(SavePaths, TheProfileFolderWhenHomeIsNotSet) {
    // Both folders exist, so the result shows that the profile wins over KORVEL.
    test::temp_dir profile, korvel;
    const test::scoped_env korvel_variable("KORVEL", korvel.str());
    const test::scoped_env profile_variable("USERPROFILE", profile.str());
    const test::scoped_env no_home("HOME", "");
    std::string found;
    ASSERT_EQ(get_home_dir(found), 0);
    EXPECT_EQ(found, profile.str());
    EXPECT_EQ(config_folder(), profile.str() + "/.config/korvel");
}
#endif

TEST(SavePaths, SlotsAreNumberedFilesInTheGamesFolder) {
    start_fresh();
    std::strcpy(state.game_id, "KQ3");
    // The slot number is padded with zeros to eight digits. Only strings are compared; the test
    // creates no folder.
    EXPECT_EQ(slot_file_path("/home/player", 0), "/home/player/.korvel/KQ3/00000000.sav");
    EXPECT_EQ(slot_file_path("/home/player", 11), "/home/player/.korvel/KQ3/00000011.sav");
    EXPECT_EQ(thumbnail_of(slot_file_path("/home/player", 2)), "/home/player/.korvel/KQ3/00000002.png");
    EXPECT_EQ(autosave_path("/home/player"), "/home/player/.korvel/KQ3/autosave.sav");
    EXPECT_EQ(older_save_path("/home/player"), "");  // a game with an id never saved in "_"
    // Paths follow state.game_id at each call: with the id emptied, the older save is slot 0 of
    // the folder "_".
    state.game_id[0] = '\0';
    EXPECT_EQ(older_save_path("/home/player"), "/home/player/.korvel/_/00000000.sav");
}

}  // namespace
}  // namespace korvel
