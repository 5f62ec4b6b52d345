#include "resources/file_lookup.h"

namespace korvel {

// Placeholder until the lookup lands.
std::string find_game_file(bool, const std::string&) { return ""; }
std::optional<std::string> match_dir_entry(const std::string&, bool) { return std::nullopt; }
bool file_present(const std::string&) { return false; }
std::string found_name(const std::string&) { return ""; }
bool name_matches(const std::string&, const std::string&) { return false; }
int has_words_tok(const std::string&) { return 0; }

}  // namespace korvel
