// Games published as a zip archive, read in place without unpacking. While
// an archive is open, the paths below it ("quest.zip/QUEST/LOGDIR") name its
// members: the file lookup and the loaders read those from the archive, and
// every other path from the disk.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvel {

// No game file comes near this size (a volume is addressed with 20 bits);
// a file on the disk or a member that is larger is refused before anything
// is allocated.
constexpr uint64_t GAME_FILE_MAX = 16u << 20;

// Whether a name ends in ".zip", in any letter case.
bool has_zip_suffix(const std::string& name);
// Whether path names a regular file named *.zip or beginning like a zip archive.
bool is_zip_file(const std::string& path);

// Opens the zip archive at path in place of a game folder and finds the
// game in it: at the top, or in the first folder (by name) that holds
// words.tok or a vol.0. STATUS_OK with game_folder set to path or
// "path/FOLDER"; otherwise STATUS_NO_GAME, nothing open, and problem
// naming the file and what is wrong (not a zip archive, no game, a member
// whose name leads outside the archive, duplicate names, an encrypted or
// oversized game file).
int open_game_archive(const std::string& path, std::string& game_folder, std::string& problem);
void close_game_archive();

// Whether the names in the central directory of the zip archive at path
// show a game open_game_archive would look for, none of them leading
// outside or given twice; nothing else of the archive is read, so it may
// still be refused when it is opened.
bool archive_holds_game(const std::string& path);

// For a path that is the open archive or a folder in it: calls visit with
// each name directly inside, in the archive's order, until visit returns
// true, and says whether it did. None for any other path.
std::optional<bool> for_each_archive_entry(const std::string& dir,
                                           const std::function<bool(const std::string&, bool folder)>& visit);

// What a path is in the open archive: none when it lies outside it.
enum class archive_entry { none, missing, folder, file };
archive_entry archive_lookup(const std::string& path);

// The bytes of the member at path (archive_lookup gave file). Returns 0,
// STATUS_FILE or STATUS_NO_MEMORY with problem saying why. Members read
// once stay in memory while the archive is open, so a volume is unpacked
// once however many resources come out of it.
int read_archive_member(const std::string& path, std::shared_ptr<const std::vector<uint8_t>>& out,
                        std::string& problem);

}  // namespace korvel
