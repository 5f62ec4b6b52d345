// Telling a zip archive from a game folder, which every build does, whether
// or not it can read the archive.
#include "core/file_read.h"
#include "core/file_system.h"
#include "resources/game_archive.h"

namespace korvel {

bool has_zip_suffix(const std::string& name) {
    if (name.size() <= 4) return false;
    std::string suffix = name.substr(name.size() - 4);
    for (char& c : suffix) c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return suffix == ".zip";
}

bool is_zip_file(const std::string& path) {
    if (file_status(path).kind != file_kind::regular) return false;
    if (has_zip_suffix(path)) return true;
    uint64_t size = 0;
    std::string problem;
    const file_handle file = open_for_reading(path, size, problem);
    unsigned char head[4] = {};
    if (!file || std::fread(head, 1, 4, file.get()) != 4) return false;
    // A member comes first, or the end record of an empty archive.
    return head[0] == 'P' && head[1] == 'K' && ((head[2] == 3 && head[3] == 4) || (head[2] == 5 && head[3] == 6));
}

}  // namespace korvel
