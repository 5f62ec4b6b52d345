// A fresh temporary directory, removed with everything in it at the end of
// the test; and an environment variable set for the length of a test.
#pragma once

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <system_error>

#include "core/file_system.h"
#ifdef _WIN32
#include "platform/win32/windows_api.h"
#endif

namespace korvel::test {

class temp_dir {
public:
    // A folder that cannot be made ends the test with the reason: nothing
    // the test writes may land elsewhere.
    explicit temp_dir(const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
        std::string pattern = (parent / "korvel-test-XXXXXX").string();
        if (!make_unique_folder(pattern))
            throw std::system_error(errno, std::generic_category(), "cannot make the test folder " + pattern);
        // With '/' between its folders on Windows too, as Korvel joins the
        // names it adds, so the paths tests build read as Korvel's messages.
        path_ = std::filesystem::path(pattern).generic_string();
    }
    ~temp_dir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    // The path of a file in the directory.
    std::string file(const std::string& name) const { return str() + "/" + name; }

    // Writes a file below the directory (creating its folders) and returns its path.
    std::string write(const std::string& relative, const std::string& contents) const {
        const std::filesystem::path file = this->file(relative);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << contents;
        return this->file(relative);
    }

private:
    // Replaces the pattern's trailing XXXXXX with the name of a new folder.
    static bool make_unique_folder(std::string& pattern) {
#ifdef _WIN32
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            for (size_t i = pattern.size() - 6; i < pattern.size(); ++i) pattern[i] = char('a' + random() % 26);
            std::error_code error;
            if (std::filesystem::create_directory(pattern, error)) return true;
            if (error) return false;
        }
        errno = EEXIST;
        return false;
#else
        return mkdtemp(pattern.data()) != nullptr;
#endif
    }

    std::filesystem::path path_;
};

// Sets or removes an environment variable of the test process (and of the
// programs it starts).
inline void set_env(const char* name, const std::string& value) {
#ifdef _WIN32
    SetEnvironmentVariableW(wide_text(name).c_str(), wide_text(value).c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

inline void unset_env(const char* name) {
#ifdef _WIN32
    SetEnvironmentVariableW(wide_text(name).c_str(), nullptr);
#else
    unsetenv(name);
#endif
}

// The names of the entries of a folder, sorted.
inline std::set<std::string> names_in(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

class scoped_env {
public:
    scoped_env(const char* name, const std::string& value) : name_(name) {
        if (const std::string old = environment_value(name); !old.empty()) old_ = old;
        set_env(name, value);
    }
    ~scoped_env() {
        if (old_) set_env(name_, *old_);
        else unset_env(name_);
    }
    scoped_env(const scoped_env&) = delete;
    scoped_env& operator=(const scoped_env&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace korvel::test
