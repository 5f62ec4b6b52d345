// Paths Korvel builds for the console and for the system: one separator,
// the one the folder already uses, else the system's.
#include <gtest/gtest.h>

#include "core/file_system.h"

namespace korvel {
namespace {

TEST(JoinPath, AddsOneSeparatorOfTheFoldersKind) {
    const struct {
        const char* folder;
        const char* name;
        std::string path;
    } cases[] = {
        {"games/kq1", "LOGDIR", "games/kq1/LOGDIR"},
        {"games/kq1/", "LOGDIR", "games/kq1/LOGDIR"},
        {"", "LOGDIR", "LOGDIR"},
        {"kq1", "LOGDIR", std::string("kq1") + PATH_SEPARATOR + "LOGDIR"},
#ifdef _WIN32
        {"Z:\\Spiele\\demo", "SNDDIR", "Z:\\Spiele\\demo\\SNDDIR"},
        {"Z:\\Spiele\\demo\\", "SNDDIR", "Z:\\Spiele\\demo\\SNDDIR"},
        {"C:/Temp/game", "OBJECT", "C:/Temp/game/OBJECT"},
#endif
    };
    for (const auto& c : cases) EXPECT_EQ(join_path(c.folder, c.name), c.path) << c.folder;
}

}  // namespace
}  // namespace korvel
