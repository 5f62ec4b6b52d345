#include "resources/game_archive.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <set>
#include <unordered_map>

#include "core/bytes.h"
#include "core/context.h"
#include "core/file_read.h"
#include "core/file_system.h"
#include "core/status.h"
#include "resources/file_lookup.h"
#include "resources/zip_library.h"

namespace korvel {

namespace {

struct member {
    std::string name;  // the last component
    // A folder known only through its files has 0 here, which is also the index of a real member.
    // Check folder before using it.
    zip_uint64_t index = 0;
    bool folder = false;
};

struct zip_closer {
    // Closes the archive without writing anything back, which is all a read-only archive needs.
    void operator()(zip_t* zip) const { zip_discard(zip); }
};

struct member_closer {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

// One opened archive: its members sorted into folders ("" is the top).
struct zip_game {
    std::string path;
    std::unique_ptr<zip_t, zip_closer> zip;
    // Keyed by the path inside without a trailing slash: "a/b.txt" is listed under "a". A folder
    // with nothing in it appears in its parent's list but has no key of its own.
    std::map<std::string, std::vector<member>> folders;
    std::set<std::string> folder_paths;  // every folder listed, by its path inside
    std::string game;  // the folder of the game inside, "" for the top
    // Shared pointers, so a caller's bytes outlive both a cleared cache and a closed archive.
    std::map<zip_uint64_t, std::shared_ptr<const std::vector<uint8_t>>> cache;
    // The sum of the sizes in cache; the two must change together.
    uint64_t cached = 0;
};

namespace {

// Members kept unpacked at once; past this the cache starts afresh.
constexpr uint64_t CACHE_MAX = 64u << 20;

std::shared_ptr<zip_game>& opened() { return ctx().resources.archive; }

std::string in_quotes(const std::string& name) { return "\"" + name + "\""; }

// A name that is absolute or climbs with ".." would lead outside the
// archive if it were ever unpacked; such an archive is refused whole. The
// backslash counts as a separator here, as archivers on DOS wrote it.
bool name_stays_inside(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    // Refuses drive letters such as "C:".
    if (name.size() >= 2 && name[1] == ':') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        // Compares the whole component, so "a..b" passes while "a/../b" and "a\.." do not.
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// Files a game folder always has one of, whatever its layout.
bool holds_game_file(const std::vector<member>& members) {
    return std::any_of(members.begin(), members.end(), [](const member& m) {
        // The '*' accepts both a plain "vol.0" and one with a prefix, such as "kq1vol.0".
        return !m.folder && (name_matches(m.name, "words.tok") || name_matches(m.name, "*vol.0"));
    });
}

void add_member(zip_game& a, const std::string& full, zip_uint64_t index, bool folder) {
    const size_t slash = full.rfind('/');
    const std::string parent = slash == std::string::npos ? "" : full.substr(0, slash);
    std::vector<member>& list = a.folders[parent];
    const std::string name = full.substr(slash == std::string::npos ? 0 : slash + 1);
    // A folder is listed once, whether the archive names it or only its files do.
    if (folder && !a.folder_paths.insert(full).second) return;
    list.push_back({name, index, folder});
    if (!parent.empty()) add_member(a, parent, 0, true);
}

std::string lower_case(std::string name) {
    for (char& c : name) c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return name;
}

// "" or what makes the member names unusable: a name that leads outside,
// or two of one name. The file lookup takes names in any letter case, so
// "logdir" and "LOGDIR" are one name as well.
std::string check_names(const std::vector<std::string>& names) {
    std::unordered_map<std::string, const std::string*> seen;  // each name in small letters, and as it is
    seen.reserve(names.size());
    for (const std::string& raw : names) {
        if (!name_stays_inside(raw)) return "holds a member whose name leads outside the archive: " + in_quotes(raw);
        const std::string name = raw.back() == '/' ? raw.substr(0, raw.size() - 1) : raw;
        const auto [first, fresh] = seen.try_emplace(lower_case(name), &raw);
        if (fresh) continue;
        std::string earlier = *first->second;
        if (earlier.back() == '/') earlier.pop_back();
        return "holds two members of the same name: " + in_quotes(earlier) +
               (earlier == name ? "" : " and " + in_quotes(name));
    }
    return "";
}

// Reads the member names; "" or what makes the archive unusable.
std::string read_members(zip_game& a) {
    const zip_int64_t count = zip_get_num_entries(a.zip.get(), 0);
    if (count <= 0) return "is an empty zip archive";
    std::vector<std::string> names;
    for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
        const char* raw = zip_get_name(a.zip.get(), i, ZIP_FL_ENC_GUESS);
        if (!raw) return std::string("cannot be read (") + zip_strerror(a.zip.get()) + ")";
        names.emplace_back(raw);
    }
    if (std::string problem = check_names(names); !problem.empty()) return problem;
    for (size_t i = 0; i < names.size(); ++i) {
        std::string& name = names[i];
        const bool folder = name.back() == '/';
        if (folder) name.pop_back();
        add_member(a, name, zip_uint64_t(i), folder);
    }
    return "";
}

// The central directory of a zip archive as it lies at the file's end;
// none when the file ends otherwise.
struct central_directory {
    uint64_t entries = 0;
    uint64_t offset = 0;
    uint64_t size = 0;
};

constexpr uint32_t END_SIGNATURE = 0x06054b50;
constexpr uint32_t END64_LOCATOR_SIGNATURE = 0x07064b50;
constexpr uint32_t END64_SIGNATURE = 0x06064b50;
constexpr uint32_t ENTRY_SIGNATURE = 0x02014b50;
constexpr size_t END_SIZE = 22;
constexpr size_t END64_LOCATOR_SIZE = 20;
constexpr size_t END64_SIZE = 56;
constexpr size_t ENTRY_SIZE = 46;
constexpr size_t COMMENT_MAX = 0xFFFF;
// Far beyond the directory of any game's archive (100,000 members take 5 MB).
constexpr uint64_t DIRECTORY_MAX = 64u << 20;

bool read_bytes_at(std::FILE* file, uint64_t at, size_t count, std::vector<uint8_t>& out) {
    out.resize(count);
    return std::fseek(file, long(at), SEEK_SET) == 0 && std::fread(out.data(), 1, count, file) == count;
}

std::optional<central_directory> find_central_directory(std::FILE* file, uint64_t size) {
    const size_t tail_size = size_t(std::min<uint64_t>(size, END_SIZE + COMMENT_MAX));
    std::vector<uint8_t> tail;
    if (tail_size < END_SIZE || !read_bytes_at(file, size - tail_size, tail_size, tail)) return std::nullopt;
    const byte_view end_view(tail);
    for (size_t at = tail_size - END_SIZE + 1; at-- > 0;) {
        if (end_view.le32(at) != END_SIGNATURE) continue;
        central_directory found{end_view.le16(at + 10), end_view.le32(at + 16), end_view.le32(at + 12)};
        const bool wide = found.entries == 0xFFFF || found.offset == 0xFFFFFFFF || found.size == 0xFFFFFFFF;
        if (!wide) return found;
        // A zip64 archive: its own end record, found through the locator before this one.
        const uint64_t locator = size - tail_size + at;
        std::vector<uint8_t> record;
        if (locator < END64_LOCATOR_SIZE ||
            !read_bytes_at(file, locator - END64_LOCATOR_SIZE, END64_LOCATOR_SIZE, record) ||
            byte_view(record).le32(0) != END64_LOCATOR_SIGNATURE)
            return std::nullopt;
        const uint64_t end64 = byte_view(record).le64(8);
        if (!read_bytes_at(file, end64, END64_SIZE, record) || byte_view(record).le32(0) != END64_SIGNATURE)
            return std::nullopt;
        const byte_view wide_view(record);
        return central_directory{wide_view.le64(32), wide_view.le64(48), wide_view.le64(40)};
    }
    return std::nullopt;
}

// The member names of a zip archive, read from its central directory
// alone: what the chooser and the library look at before an archive is
// chosen. libzip reads every member's whole record as it opens an archive,
// a sixth of a second for 100,000 members; this takes their names only.
// None when the file is no zip archive that could be opened.
std::optional<std::vector<std::string>> directory_names(const std::string& path) {
    uint64_t size = 0;
    std::string problem;
    const file_handle file = open_for_reading(path, size, problem);
    if (!file) return std::nullopt;
    const std::optional<central_directory> directory = find_central_directory(file.get(), size);
    if (!directory || directory->size > DIRECTORY_MAX || directory->offset > size ||
        directory->size > size - directory->offset)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    if (!read_bytes_at(file.get(), directory->offset, size_t(directory->size), bytes)) return std::nullopt;
    const byte_view entries(bytes);
    std::vector<std::string> names;
    size_t at = 0;
    for (uint64_t k = 0; k < directory->entries; ++k) {
        if (!entries.has(at, ENTRY_SIZE) || entries.le32(at) != ENTRY_SIGNATURE) return std::nullopt;
        const size_t name_size = entries.le16(at + 28);
        const size_t rest = name_size + entries.le16(at + 30) + entries.le16(at + 32);
        if (!entries.has(at + ENTRY_SIZE, rest)) return std::nullopt;
        names.emplace_back(reinterpret_cast<const char*>(bytes.data() + at + ENTRY_SIZE), name_size);
        at += ENTRY_SIZE + rest;
    }
    return names;
}

// Whether a member of one of these names is a game file at the top or one
// folder down, where find_game_folder looks.
bool names_show_a_game(const std::vector<std::string>& names) {
    return std::any_of(names.begin(), names.end(), [](const std::string& name) {
        const size_t slash = name.find('/');
        if (name.empty() || name.back() == '/' || (slash != std::string::npos && name.find('/', slash + 1) != std::string::npos))
            return false;
        const std::string last = name.substr(slash == std::string::npos ? 0 : slash + 1);
        return name_matches(last, "words.tok") || name_matches(last, "*vol.0");
    });
}

// The folder of the game: the top, or the first folder below it by name.
std::optional<std::string> find_game_folder(const zip_game& a) {
    const auto top = a.folders.find("");
    if (top == a.folders.end()) return std::nullopt;
    if (holds_game_file(top->second)) return "";
    std::vector<std::string> names;
    for (const member& m : top->second)
        if (m.folder) names.push_back(m.name);
    std::sort(names.begin(), names.end(),
              [](const std::string& x, const std::string& y) { return strcasecmp(x.c_str(), y.c_str()) < 0; });
    for (const std::string& name : names) {
        const auto inside = a.folders.find(name);
        if (inside != a.folders.end() && holds_game_file(inside->second)) return name;
    }
    return std::nullopt;
}

// The game's own files must be readable: not encrypted, not larger than
// any game file can be.
std::string check_game_files(const zip_game& a) {
    for (const member& m : a.folders.at(a.game)) {
        if (m.folder) continue;
        zip_stat_t info;
        zip_stat_init(&info);
        if (zip_stat_index(a.zip.get(), m.index, 0, &info) != 0)
            return "cannot be read (" + std::string(zip_strerror(a.zip.get())) + ")";
        const std::string label = in_quotes(a.game.empty() ? m.name : a.game + "/" + m.name);
        if ((info.valid & ZIP_STAT_ENCRYPTION_METHOD) && info.encryption_method != ZIP_EM_NONE)
            return "holds the encrypted member " + label + ", which Korvel cannot read";
        if ((info.valid & ZIP_STAT_SIZE) && info.size > GAME_FILE_MAX)
            return "holds the member " + label + " of " + std::to_string(info.size) +
                   " bytes, more than any game file (" + std::to_string(GAME_FILE_MAX) + ")";
    }
    return "";
}

// The member path of a path below the open archive, or none.
std::optional<std::string> member_path(const std::string& path) {
    if (!opened()) return std::nullopt;
    const std::string& top = opened()->path;
    if (path == top) return "";
    if (path.size() > top.size() && path.compare(0, top.size(), top) == 0 && path[top.size()] == '/') {
        std::string rest = path.substr(top.size() + 1);
        while (!rest.empty() && rest.back() == '/') rest.pop_back();
        return rest;
    }
    return std::nullopt;
}

const member* find_member(const std::string& inside) {
    const size_t slash = inside.rfind('/');
    const auto folder = opened()->folders.find(slash == std::string::npos ? "" : inside.substr(0, slash));
    if (folder == opened()->folders.end()) return nullptr;
    const std::string name = inside.substr(slash == std::string::npos ? 0 : slash + 1);
    for (const member& m : folder->second)
        if (m.name == name) return &m;
    return nullptr;
}

// Unpacks a member and checks it against its directory entry: the length
// it declares, and its CRC-32 (which libzip compares once the member is
// read to its end); "" or the problem.
std::string unpack(zip_t* zip, zip_uint64_t index, std::vector<uint8_t>& out) {
    zip_stat_t info;
    zip_stat_init(&info);
    if (zip_stat_index(zip, index, 0, &info) != 0 || !(info.valid & ZIP_STAT_SIZE))
        return "cannot be read (" + std::string(zip_strerror(zip)) + ")";
    if (info.size > GAME_FILE_MAX) return "is larger than " + std::to_string(GAME_FILE_MAX) + " bytes";
    const std::unique_ptr<zip_file_t, member_closer> file(zip_fopen_index(zip, index, 0));
    if (!file) return "cannot be read (" + std::string(zip_strerror(zip)) + ")";
    out.resize(size_t(info.size));
    const zip_int64_t got = out.empty() ? 0 : zip_fread(file.get(), out.data(), out.size());
    uint8_t beyond = 0;
    const zip_int64_t more = got < 0 || zip_uint64_t(got) != info.size ? 0 : zip_fread(file.get(), &beyond, 1);
    if (got < 0 || more < 0) {
        if (zip_error_code_zip(zip_file_get_error(file.get())) == ZIP_ER_CRC)
            return "is damaged (its CRC-32 does not match the archive's directory)";
        return "cannot be read (" + std::string(zip_file_strerror(file.get())) + ")";
    }
    if (zip_uint64_t(got) != info.size) return "ends early in the archive";
    if (more > 0)
        return "is damaged (it unpacks to more than the " + std::to_string(info.size) +
               " bytes the archive's directory declares)";
    return "";
}

// Keeps an unpacked member while the archive is open.
void keep(zip_game& a, zip_uint64_t index, std::shared_ptr<const std::vector<uint8_t>> bytes) {
    if (a.cached + bytes->size() > CACHE_MAX) {
        a.cache.clear();
        a.cached = 0;
    }
    a.cached += bytes->size();
    a.cache[index] = std::move(bytes);
}

// The names the loaders open, in any letter case: the directories (logdir
// and the rest, a version 3 game's PREFIXdir), vol.0 to vol.15 with or
// without a prefix, words.tok and object; each also with an "s" after it,
// as the file lookup tries.
bool is_game_file(const std::string& name) {
    std::string n = lower_case(name);
    for (int tries = 0; tries < 2; ++tries) {
        if (n.ends_with("dir") || n == "words.tok" || n == "object") return true;
        const size_t dot = n.rfind("vol.");
        if (dot != std::string::npos) {
            const std::string number = n.substr(dot + 4);
            if (!number.empty() && number.size() <= 2 && number.find_first_not_of("0123456789") == std::string::npos &&
                std::stoi(number) <= 15)
                return true;
        }
        if (!n.ends_with('s')) break;
        n.pop_back();
    }
    return false;
}

// Unpacks the game's files to check them before anything is played, as
// far as the cache holds them; the rest are checked when they are read.
std::string verify_game_files(zip_game& a) {
    uint64_t checked = 0;
    for (const member& m : a.folders.at(a.game)) {
        if (m.folder || !is_game_file(m.name)) continue;
        zip_stat_t info;
        zip_stat_init(&info);
        if (zip_stat_index(a.zip.get(), m.index, 0, &info) != 0 || checked + info.size > CACHE_MAX) continue;
        checked += info.size;
        auto bytes = std::make_shared<std::vector<uint8_t>>();
        if (std::string why = unpack(a.zip.get(), m.index, *bytes); !why.empty())
            return "holds the member " + in_quotes(a.game.empty() ? m.name : a.game + "/" + m.name) + ", which " + why;
        keep(a, m.index, std::move(bytes));
    }
    return "";
}

// Opens the zip file without waiting on it, as every file Korvel reads;
// null with problem set when it cannot be (libzip missing included).
zip_t* open_zip(const std::string& path, int flags, std::string& problem) {
    if (!zip_library_problem().empty()) {
        problem = "cannot be opened: " + zip_library_problem();
        return nullptr;
    }
    name_the_time_zone();
    uint64_t size = 0;
    const file_handle file = open_for_reading(path, size, problem);
    const int fd = file ? dup(fileno(file.get())) : -1;
    if (fd < 0) {
        if (file) problem = read_problem(errno);
        return nullptr;
    }
    int error = 0;
    zip_t* zip = zip_fdopen(fd, flags, &error);
    if (zip) return zip;
    close(fd);
    zip_error_t reason;
    zip_error_init_with_code(&reason, error);
    problem = error == ZIP_ER_NOZIP   ? "is not a zip archive"
              : error == ZIP_ER_EXISTS ? "holds two members of the same name"
                                       : "cannot be opened as a zip archive (" +
                                             std::string(zip_error_strerror(&reason)) + ")";
    zip_error_fini(&reason);
    return nullptr;
}

// Opens and checks the archive, its game's files unpacked; "" or the
// problem (without the path).
std::string open_archive(const std::string& path, zip_game& a) {
    a.path = path;
    std::string problem;
    a.zip.reset(open_zip(path, ZIP_CHECKCONS, problem));
    if (!a.zip) return problem;
    if (problem = read_members(a); !problem.empty()) return problem;
    const std::optional<std::string> game = find_game_folder(a);
    if (!game) return "holds no AGI game (no words.tok or vol.0 at the top or in a folder)";
    a.game = *game;
    if (problem = check_game_files(a); !problem.empty()) return problem;
    return verify_game_files(a);
}

}  // namespace

int open_game_archive(const std::string& path, std::string& game_folder, std::string& problem) {
    close_game_archive();
    zip_game a;
    if (std::string why = open_archive(path, a); !why.empty()) {
        problem = path + ": " + why;
        return STATUS_NO_GAME;
    }
    game_folder = a.game.empty() ? path : path + "/" + a.game;
    opened() = std::make_shared<zip_game>(std::move(a));
    return STATUS_OK;
}

void close_game_archive() { opened().reset(); }

bool archive_holds_game(const std::string& path) {
    const std::optional<std::vector<std::string>> names = directory_names(path);
    return names && !names->empty() && check_names(*names).empty() && names_show_a_game(*names);
}

std::optional<bool> for_each_archive_entry(const std::string& dir,
                                           const std::function<bool(const std::string&, bool)>& visit) {
    const std::optional<std::string> inside = member_path(dir);
    if (!inside) return std::nullopt;
    const auto folder = opened()->folders.find(*inside);
    if (folder == opened()->folders.end()) return false;
    for (const member& m : folder->second)
        if (visit(m.name, m.folder)) return true;
    return false;
}

archive_entry archive_lookup(const std::string& path) {
    const std::optional<std::string> inside = member_path(path);
    if (!inside) return archive_entry::none;
    if (inside->empty() || opened()->folders.count(*inside)) return archive_entry::folder;
    const member* m = find_member(*inside);
    if (!m) return archive_entry::missing;
    return m->folder ? archive_entry::folder : archive_entry::file;
}

int read_archive_member(const std::string& path, std::shared_ptr<const std::vector<uint8_t>>& out,
                        std::string& problem) {
    out.reset();
    const std::optional<std::string> inside = member_path(path);
    const member* m = inside ? find_member(*inside) : nullptr;
    if (!m || m->folder) {
        problem = m ? "is a folder" : "missing";
        return STATUS_FILE;
    }
    if (const auto hit = opened()->cache.find(m->index); hit != opened()->cache.end()) {
        out = hit->second;
        return STATUS_OK;
    }
    try {
        auto bytes = std::make_shared<std::vector<uint8_t>>();
        if (problem = unpack(opened()->zip.get(), m->index, *bytes); !problem.empty()) return STATUS_FILE;
        keep(*opened(), m->index, bytes);
        out = std::move(bytes);
        return STATUS_OK;
    } catch (const std::bad_alloc&) {
        problem = "out of memory";
        return STATUS_NO_MEMORY;
    }
}

}  // namespace korvel
