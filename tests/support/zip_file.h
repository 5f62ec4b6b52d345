// Zip archives for tests, written with libzip:
//
//   korvel::test::write_zip(path, {{"QUEST/LOGDIR", bytes}, {"QUEST/", {}}});
//   korvel::test::zip_folder(game.path(), path, {.folder = "Quest", .lower_case = true});
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvel::test {

struct zip_member {
    std::string name;  // a name ending in "/" is a folder entry
    std::vector<uint8_t> data;
    bool encrypted = false;  // AES-256 with a password nobody knows
    bool stored = false;     // kept as it is, not deflated, so its bytes lie in the archive as they are
};

// Writes the archive; false (with the test failed) when libzip cannot.
bool write_zip(const std::string& path, const std::vector<zip_member>& members);

struct zip_folder_options {
    std::string folder;       // put the files in this folder inside, "" for the top
    bool lower_case = false;  // name the members in lower case
    bool stored = false;      // store the members instead of deflating them
};

// Every file of a folder (not its subfolders) zipped as members.
bool zip_folder(const std::string& folder, const std::string& path, const zip_folder_options& options = {});

}  // namespace korvel::test
