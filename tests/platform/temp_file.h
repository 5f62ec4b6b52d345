// A scratch folder for the platform tests, removed with the test.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace korvel {

class temp_folder {
public:
    temp_folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "korvel-platform-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~temp_folder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    std::string file(const std::string& name) const { return path + "/" + name; }

private:
    std::string path;
};

}  // namespace korvel
