// The key-file list of docs/development.md against the tree: every path it
// names is there, and every folder of src/ has a line, so a file that moves
// or a folder that arrives shows which line to change.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace korvel {
namespace {

namespace fs = std::filesystem;

const fs::path ROOT = fs::path(KORVEL_TESTS_SOURCE).parent_path();

// The paths named before the dash of each line of the "Key files" list:
// the backquoted words holding a '/', as `core/bytes.h` or `platform/sdl/`.
std::vector<std::string> key_file_paths() {
    std::ifstream in(ROOT / "docs" / "development.md");
    std::string line;
    bool in_list = false;
    std::vector<std::string> paths;
    const std::regex quoted("`([^`]*/[^`]*)`");
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) in_list = line == "## Key files";
        if (!in_list || line.rfind("- ", 0) != 0) continue;
        const std::string names = line.substr(0, line.find(" \u2014 "));
        for (std::sregex_iterator m(names.begin(), names.end(), quoted), end; m != end; ++m)
            paths.push_back((*m)[1]);
    }
    return paths;
}

// A listed path as it stands in the tree: below src/ or at the top, with a
// '*' standing for any part of a file name.
bool exists_in_tree(const std::string& listed) {
    for (const fs::path& base : {ROOT / "src", ROOT}) {
        const fs::path path = base / listed;
        const std::string name = path.filename().string();
        const auto star = name.find('*');
        if (star == std::string::npos) {
            if (fs::exists(path)) return true;
            continue;
        }
        if (!fs::is_directory(path.parent_path())) continue;
        for (const auto& entry : fs::directory_iterator(path.parent_path())) {
            const std::string candidate = entry.path().filename().string();
            if (candidate.size() >= name.size() - 1 && candidate.compare(0, star, name, 0, star) == 0 &&
                candidate.compare(candidate.size() - (name.size() - star - 1), std::string::npos, name, star + 1) == 0)
                return true;
        }
    }
    return false;
}

TEST(KeyFiles, EveryListedPathIsInTheTree) {
    const std::vector<std::string> paths = key_file_paths();
    ASSERT_GT(paths.size(), 50u) << "no key-file list found in docs/development.md";
    for (const std::string& path : paths) EXPECT_TRUE(exists_in_tree(path)) << path << " is listed but not in the tree";
}

TEST(KeyFiles, EveryFolderOfSrcHasALine) {
    const std::vector<std::string> paths = key_file_paths();
    std::set<std::string> folders;
    for (const std::string& path : paths) {
        const fs::path listed = fs::path(path.rfind("src/", 0) == 0 ? path.substr(4) : path);
        folders.insert((path.back() == '/' ? listed : listed.parent_path()).lexically_normal().generic_string());
    }
    for (const auto& entry : fs::recursive_directory_iterator(ROOT / "src")) {
        if (!entry.is_directory()) continue;
        const std::string folder = fs::relative(entry.path(), ROOT / "src").generic_string();
        bool named = false;
        for (const std::string& listed : folders) named = named || listed == folder || listed == folder + "/";
        EXPECT_TRUE(named) << "src/" << folder << "/ has no line in the key-file list of docs/development.md";
    }
}

}  // namespace
}  // namespace korvel
