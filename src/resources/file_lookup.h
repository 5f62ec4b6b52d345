// Game files are found whatever the letter case of their names.
#pragma once

#include <optional>
#include <string>

namespace korvel {

// The path of a game file as it exists in game_dir (with file_prefix in
// front of the name when use_prefix is set), or "" when it does not exist.
// A name ending in a missing "s" is tried once more with the "s".
std::string find_game_file(bool use_prefix, const std::string& name);
// The same lookup in another folder, with the prefix given.
std::string find_file_in(const std::string& folder, const std::string& prefix, const std::string& name);

// The first entry of the path's directory whose name matches the last
// component of the path, case-insensitively, with '*' standing for any
// prefix. With want_path the result is "directory/entry", else the entry's
// name alone.
std::optional<std::string> match_dir_entry(const std::string& path, bool want_path);

// How messages name a game file: the path find_game_file gave for it, or,
// when it gave none, the path it would have in game_dir with the name in
// capitals ("games/kq1/OBJECT"), as the games' own files are named.
std::string game_file_label(const std::string& path, const std::string& name);

bool file_present(const std::string& path);
std::string found_name(const std::string& path);

// Whether a name matches a pattern (compared from the end, '*' = any prefix).
bool name_matches(const std::string& entry, const std::string& pattern);

// 1 when the folder holds a file (not a folder) named words.tok.
int has_words_tok(const std::string& folder);

}  // namespace korvel
