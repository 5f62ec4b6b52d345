/*
 * Finds files by name without regard to ASCII case, in a folder on disk or inside the open game
 * archive. A lookup splits the path into folder and last component, walks the folder's entries
 * through for_each_entry and keeps the first one name_matches accepts, so the answer carries the
 * spelling the folder itself uses. A name that is not found comes back as an empty string or no
 * value.
 */
#include "resources/file_lookup.h"

#include <functional>
#include <optional>

#include "core/file_system.h"
#include "core/game_state.h"
#include "resources/game_archive.h"

namespace korvel {

namespace {

struct path_parts {
    std::string dir;   // what opendir is given
    std::string name;  // the last component
    std::string lead;  // what goes before the entry's name in a full path
};

// "a/b/c" -> ("a/b", "c"); "c" -> (".", "c"); "/c" -> ("/", "c").
path_parts split_path(const std::string& path) {
    const size_t slash = last_separator(path);
    if (slash == std::string::npos) return {".", path, "./"};
    const std::string dir = path.substr(0, slash);
    return {dir.empty() ? "/" : dir, path.substr(slash + 1), path.substr(0, slash + 1)};
}

char fold_case(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Calls visit with each entry name of dir, in the order the file system (or
// the open game archive) gives them, until visit returns true.
bool for_each_entry(const std::string& dir, const std::function<bool(const std::string&)>& visit) {
    // No value means the archive does not answer for this folder, and only then is the disk
    // listed; a false result ends the search.
    if (const std::optional<bool> in_archive =
            for_each_archive_entry(dir, [&](const std::string& name, bool) { return visit(name); }))
        return *in_archive;
    return list_folder(dir, visit);
}

}  // namespace

bool name_matches(const std::string& entry, const std::string& pattern) {
    if (pattern.empty()) return false;
    // Compares from the last character back, and a star accepts whatever is left of the entry,
    // even nothing: *dir matches both dir and xdir. Pattern characters before that star are not
    // looked at.
    size_t i = entry.size();
    size_t j = pattern.size();
    while (true) {
        if (i == 0 && j == 0) return true;
        if (j == 0) return false;
        if (i == 0) return j == 1 && pattern[0] == '*';
        if (pattern[j - 1] == '*') return true;
        if (fold_case(entry[i - 1]) != fold_case(pattern[j - 1])) return false;
        --i;
        --j;
    }
}

std::optional<std::string> match_dir_entry(const std::string& path, bool want_path) {
    const path_parts parts = split_path(path);
    std::optional<std::string> found;
    for_each_entry(parts.dir, [&](const std::string& entry) {
        if (!name_matches(entry, parts.name)) return false;
        found = want_path ? parts.lead + entry : entry;
        return true;
    });
    return found;
}

bool file_present(const std::string& path) { return match_dir_entry(path, false).has_value(); }

std::string found_name(const std::string& path) { return match_dir_entry(path, false).value_or(""); }

std::string find_game_file(bool use_prefix, const std::string& name) {
    return find_file_in(state.game_dir, use_prefix ? std::string(state.file_prefix) : "", name);
}

std::string find_file_in(const std::string& folder, const std::string& prefix, const std::string& name) {
    std::string path = join_path(folder, prefix + name);
    // One trailing dot is dropped, so "object." is looked up as "object"; if that finds nothing, a
    // second try looks for "objects".
    if (!path.empty() && path.back() == '.') path.pop_back();
    if (auto found = match_dir_entry(path, true)) return *found;
    return match_dir_entry(path + "s", true).value_or("");
}

std::string game_file_label(const std::string& path, const std::string& name) {
    // An empty path means the lookup found nothing, so the label is built from the name asked for.
    if (!path.empty()) return path;
    std::string upper;
    for (const char c : name) upper += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    return join_path(state.game_dir, upper);
}

int has_words_tok(const std::string& folder) {
    const std::string dir = folder.empty() ? "." : folder;
    const bool found = for_each_entry(dir, [&](const std::string& entry) {
        if (!name_matches(entry, "words.tok")) return false;
        const std::string path = join_path(dir, entry);
        // Returning false lets the walk go on, so a folder named words.tok does not count but a
        // later file still can.
        if (const archive_entry kind = archive_lookup(path); kind != archive_entry::none)
            return kind == archive_entry::file;
        const file_kind kind = file_status(path).kind;
        return kind != file_kind::missing && kind != file_kind::folder;
    });
    return found ? 1 : 0;
}

}  // namespace korvel
