// Every picture of every shared game, drawn into both buffers, against the
// hashes recorded in picture_hashes.txt: a faster decoder must leave every
// byte of pic_buffer (colour and priority) and hires_buffer as it was.
//
// The file holds one line per picture: "GAME NUMBER PIC_HASH HIRES_HASH",
// 64-bit FNV-1a in hexadecimal. KORVEL_WRITE_PICTURE_HASHES=1 rewrites it
// from the build under test instead of comparing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "core/game_state.h"
#include "core/resource_records.h"
#include "core/status.h"
#include "driver/program.h"
#include "driver/render_tool.h"
#include "resources/resource_access.h"
#include "support/fresh_start.h"
#include "support/run_korvel.h"

namespace korvel {
namespace {

const char* const GAMES[] = {"demoquest", "ltec", "buddhies", "origin", "rita"};

std::filesystem::path hash_file() { return std::filesystem::path(__FILE__).parent_path() / "picture_hashes.txt"; }

template <typename Buffer>
std::string fnv1a(const Buffer& buffer) {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (const uint8_t byte : buffer) {
        h ^= byte;
        h *= 0x100000001b3ULL;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// "GAME NUMBER" -> "PIC_HASH HIRES_HASH" for every picture of the games there.
std::map<std::string, std::string> hash_pictures(std::string& missing) {
    std::map<std::string, std::string> hashes;
    for (const char* game : GAMES) {
        std::string folder = test::shared_game(game);
        if (folder.empty()) {
            missing += std::string(" ") + game;
            continue;
        }
        start_fresh();
        EXPECT_EQ(detect_game(&folder), STATUS_OK) << game;
        EXPECT_EQ(current_loader()->init(), STATUS_OK) << game;
        for (int n = 0; n < 256; ++n) {
            if (state.dir_pic[size_t(n)].vol_offset == NO_RESOURCE_OFFSET) continue;
            EXPECT_EQ(render_picture(n), STATUS_OK) << game << " picture " << n;
            hashes[std::string(game) + " " + std::to_string(n)] =
                fnv1a(state.pic_buffer) + " " + fnv1a(state.hires_buffer);
            unload_resource(RES_PICTURE, n);
        }
    }
    return hashes;
}

std::map<std::string, std::string> read_hashes() {
    std::map<std::string, std::string> recorded;
    std::ifstream in(hash_file());
    std::string game, number, pic, hires;
    while (in >> game >> number >> pic >> hires) recorded[game + " " + number] = pic + " " + hires;
    return recorded;
}

TEST(RealGamePictureHashes, EveryPictureKeepsItsBytesInBothBuffers) {
    std::string missing;
    const std::map<std::string, std::string> drawn = hash_pictures(missing);
    if (std::getenv("KORVEL_WRITE_PICTURE_HASHES")) {
        ASSERT_TRUE(missing.empty()) << "every shared game is needed to write the hashes; missing:" << missing;
        std::ofstream out(hash_file());
        for (const auto& [picture, hashes] : drawn) out << picture << " " << hashes << "\n";
        ASSERT_TRUE(out.good()) << hash_file();
        return;
    }
    if (drawn.empty()) GTEST_SKIP() << "../shared/games is not there: no picture to compare";
    const std::map<std::string, std::string> recorded = read_hashes();
    ASSERT_FALSE(recorded.empty()) << hash_file() << " holds no hashes";
    for (const auto& [picture, hashes] : recorded) {
        if (missing.find(" " + picture.substr(0, picture.find(' '))) != std::string::npos) continue;
        const auto found = drawn.find(picture);
        ASSERT_NE(found, drawn.end()) << picture << " was not drawn";
        EXPECT_EQ(found->second, hashes) << picture << " (pic_buffer hires_buffer)";
    }
    for (const auto& [picture, hashes] : drawn) EXPECT_TRUE(recorded.count(picture)) << picture << " has no hash";
    if (!missing.empty()) std::printf("not compared, the games are not there:%s\n", missing.c_str());
}

}  // namespace
}  // namespace korvel
