// The Windows build reads no zip archives: the zip library is not there
// for its compiler. A zip file given as the game says so; everything else
// finds no archive open.
#include "core/status.h"
#include "resources/game_archive.h"

namespace korvel {

int open_game_archive(const std::string& path, std::string&, std::string& problem) {
    problem = path + ": zip games are not played by the Windows build; unpack it and give the folder";
    return STATUS_NO_GAME;
}

void close_game_archive() {}

bool archive_holds_game(const std::string&) { return false; }

std::optional<bool> for_each_archive_entry(const std::string&, const std::function<bool(const std::string&, bool)>&) {
    return std::nullopt;
}

archive_entry archive_lookup(const std::string&) { return archive_entry::none; }

int read_archive_member(const std::string&, std::shared_ptr<const std::vector<uint8_t>>& out, std::string& problem) {
    out.reset();
    problem = "missing";
    return STATUS_FILE;
}

}  // namespace korvel
