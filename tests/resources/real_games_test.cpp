// Reads every resource, the object file and the dictionary of the real games
// beside the project.
#include <gtest/gtest.h>

#include <filesystem>

#include "console/console.h"
#include "core/game_state.h"
#include "core/status.h"
#include "resources/dictionary.h"
#include "resources/objects_file.h"
#include "resources/resource_loader.h"
#include "support/fresh_start.h"

namespace korvel {
namespace {

// Runs the same checks over several game folders, each named by the test parameter. SetUp clears
// the global state, points it at the folder and only then starts the loader; the tests load
// through that loader and look at what landed in the state, the dictionary and the console
// history. That state is shared by the whole process, so TearDown clears it again.
class RealGame : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        start_fresh();
        folder_ = std::string(KORVEL_SHARED_GAMES) + "/" + GetParam();
        // The skip keeps the test body from running, so a machine without the games does not fail;
        // TearDown still runs.
        if (!std::filesystem::is_directory(folder_))
            GTEST_SKIP() << "the real games are not at " << folder_;
        state.game_dir = folder_;
        ASSERT_EQ(v2_loader().init(), STATUS_OK);
    }
    void TearDown() override { start_fresh(); }
    std::string folder_;
};

TEST_P(RealGame, ItemNamesArePrintable) {
    ASSERT_EQ(v2_loader().load_objects("object"), STATUS_OK);
    ASSERT_GT(state.object_count, 0);
    for (int i = 0; i < state.object_count; ++i) {
        const std::string name = get_item_name(i);
        EXPECT_FALSE(name.empty()) << i;
        // Works for signed and unsigned char alike: 0xE9 is either negative or above 0x7E, and is
        // refused both ways.
        for (char c : name) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "item " << i << ": " << name;
    }
}

TEST_P(RealGame, DictionaryHasWords) {
    ASSERT_EQ(v2_loader().load_words("words.tok"), STATUS_OK);
    ASSERT_FALSE(dictionary_words().empty());
    for (const auto& word : dictionary_words()) EXPECT_FALSE(word.text.empty());
}

TEST_P(RealGame, EveryResourceLoads) {
    int loaded = 0;
    for (int type : {RES_PICTURE, RES_VIEW, RES_SOUND, RES_LOGIC}) {
        for (int n = 0; n < 256; ++n) {
            if (directory_entry(type, n)->vol_offset == NO_RESOURCE_OFFSET) continue;
            const int status = v2_loader().load(type, n);
            ++loaded;
            if (type == RES_LOGIC) {  // the status is the logic decoder's
                EXPECT_GT(state.dir_logic[n].length, 0u) << "logic " << n;
                continue;
            }
            EXPECT_EQ(status, STATUS_OK) << "type " << type << " number " << n;
            // The stored buffer includes the padding: a length of 100 must give 100 +
            // RESOURCE_PADDING bytes.
            EXPECT_EQ(directory_entry(type, n)->length + RESOURCE_PADDING,
                      type == RES_PICTURE ? state.pictures[n].data.size()
                      : type == RES_VIEW  ? state.views[n].resource.size()
                                          : state.sounds[n].data.size());
            v2_loader().unload(type, n);
        }
    }
    // Without this, a game whose directory entries are all empty would pass with nothing tried.
    EXPECT_GT(loaded, 0);
    EXPECT_EQ(console_history().find("Error"), std::string::npos) << console_history();
}

INSTANTIATE_TEST_SUITE_P(Games, RealGame, ::testing::Values("demoquest", "ltec", "buddhies", "origin", "rita"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace korvel
