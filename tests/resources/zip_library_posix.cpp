// libzip is loaded when a zip game is opened, and only then: a run of a
// game folder never maps it (glibc's LD_DEBUG=files names every library a
// process loads, linked or opened later). Linux only, as the Windows build
// links its libzip.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "logic_compiler.h"
#include "resources/resource_loader.h"
#include "support/game_folder.h"
#include "support/run_korvel.h"
#include "support/temp_dir.h"
#include "support/zip_file.h"

namespace korvel {
namespace {

TEST(ZipLibrary, IsLoadedOnlyForAZipGameAndSaysWhyWhenItCannotBe) {
    test::game_folder game;
    game.add_resource(RES_LOGIC, 0, assemble_logic("return"));
    game.add_words({{"look", 20}});
    game.add_objects({{"key", 4}});
    test::temp_dir home;
    const std::string zip = home.file("quest.zip");
    ASSERT_TRUE(test::zip_folder(game.path(), zip));
    // A file of libzip's name that is no library, found before the real one.
    const std::string broken = home.str() + "/broken";
    home.write("broken/libzip.so.4", "");

    struct loading_case {
        const char* what;
        std::string game;
        std::vector<std::pair<std::string, std::string>> environment;
        int status;
        bool loaded;
        std::string message;  // a line standard error must hold, or ""
    };
    const loading_case cases[] = {
        {"a game folder", game.path(), {}, 0, false, ""},
        {"a zip game", zip, {}, 0, true, ""},
        {"a zip game, libzip broken", zip, {{"LD_LIBRARY_PATH", broken}}, 3, true,
         "korvel: " + zip + ": cannot be opened: libzip cannot be loaded: " + broken + "/libzip.so.4: "},
    };
    for (const loading_case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<std::string, std::string>> environment = c.environment;
        environment.emplace_back("LD_DEBUG", "files");
        const test::run_result result =
            test::wait_korvel(test::start_korvel({"--headless", "--ticks", "1", c.game}, home.str(), environment));
        EXPECT_EQ(result.status, c.status) << result.errors;
        EXPECT_EQ(result.errors.find("file=libzip.so.4") != std::string::npos, c.loaded) << result.errors;
        if (!c.message.empty()) {
            EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
        }
    }
}

}  // namespace
}  // namespace korvel
