#include "resources/game_archive.h"

#include <strings.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <new>
#include <set>

#include "core/context.h"
#include "core/status.h"
#include "resources/file_lookup.h"

namespace korvel {

namespace {

struct member {
    std::string name;  // the last component
    zip_uint64_t index = 0;
    bool folder = false;
};

struct zip_closer {
    void operator()(zip_t* zip) const { zip_discard(zip); }
};

}  // namespace

// One opened archive: its members sorted into folders ("" is the top).
struct zip_game {
    std::string path;
    std::unique_ptr<zip_t, zip_closer> zip;
    std::map<std::string, std::vector<member>> folders;
    std::set<std::string> folder_paths;  // every folder listed, by its path inside
    std::string game;  // the folder of the game inside, "" for the top
    std::map<zip_uint64_t, std::shared_ptr<const std::vector<uint8_t>>> cache;
    uint64_t cached = 0;
};

namespace {

// Members kept unpacked at once; past this the cache starts afresh.
constexpr uint64_t CACHE_MAX = 64u << 20;

std::shared_ptr<zip_game>& opened() { return ctx().resources.archive; }

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

// A name that is absolute or climbs with ".." would lead outside the
// archive if it were ever unpacked; such an archive is refused whole. The
// backslash counts as a separator here, as archivers on DOS wrote it.
bool name_stays_inside(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// Files a game folder always has one of, whatever its layout.
bool holds_game_file(const std::vector<member>& members) {
    return std::any_of(members.begin(), members.end(), [](const member& m) {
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

// Reads the member names; "" or what makes the archive unusable.
std::string read_members(zip_game& a) {
    const zip_int64_t count = zip_get_num_entries(a.zip.get(), 0);
    if (count <= 0) return "is an empty zip archive";
    std::set<std::string> seen;
    for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
        const char* raw = zip_get_name(a.zip.get(), i, ZIP_FL_ENC_GUESS);
        if (!raw) return std::string("cannot be read (") + zip_strerror(a.zip.get()) + ")";
        std::string name = raw;
        if (!name_stays_inside(name)) return "holds a member whose name leads outside the archive: " + quoted(name);
        const bool folder = name.back() == '/';
        if (folder) name.pop_back();
        if (!seen.insert(name).second) return "holds two members named " + quoted(name);
        add_member(a, name, i, folder);
    }
    return "";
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
        const std::string label = quoted(a.game.empty() ? m.name : a.game + "/" + m.name);
        if ((info.valid & ZIP_STAT_ENCRYPTION_METHOD) && info.encryption_method != ZIP_EM_NONE)
            return "holds the encrypted member " + label + ", which Korvel cannot read";
        if ((info.valid & ZIP_STAT_SIZE) && info.size > ARCHIVE_MEMBER_MAX)
            return "holds the member " + label + " of " + std::to_string(info.size) +
                   " bytes, more than any game file (" + std::to_string(ARCHIVE_MEMBER_MAX) + ")";
    }
    return "";
}

// Opens and checks the archive; "" or the problem (without the path).
std::string open_archive(const std::string& path, zip_game& a) {
    int error = 0;
    a.path = path;
    a.zip.reset(zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!a.zip) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, error);
        std::string text = error == ZIP_ER_NOZIP   ? "is not a zip archive"
                           : error == ZIP_ER_EXISTS ? "holds two members of the same name"
                                                    : "cannot be opened as a zip archive (" +
                                                          std::string(zip_error_strerror(&reason)) + ")";
        zip_error_fini(&reason);
        return text;
    }
    if (std::string problem = read_members(a); !problem.empty()) return problem;
    const std::optional<std::string> game = find_game_folder(a);
    if (!game) return "holds no AGI game (no words.tok or vol.0 at the top or in a folder)";
    a.game = *game;
    return check_game_files(a);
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

// Unpacks a member; "" or the problem.
std::string unpack(zip_uint64_t index, std::vector<uint8_t>& out) {
    zip_t* zip = opened()->zip.get();
    zip_stat_t info;
    zip_stat_init(&info);
    if (zip_stat_index(zip, index, 0, &info) != 0 || !(info.valid & ZIP_STAT_SIZE))
        return "cannot be read (" + std::string(zip_strerror(zip)) + ")";
    if (info.size > ARCHIVE_MEMBER_MAX) return "is larger than " + std::to_string(ARCHIVE_MEMBER_MAX) + " bytes";
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(zip, index, 0), zip_fclose);
    if (!file) return "cannot be read (" + std::string(zip_strerror(zip)) + ")";
    out.resize(size_t(info.size));
    const zip_int64_t got = zip_fread(file.get(), out.data(), out.size());
    if (got < 0) return "cannot be read (" + std::string(zip_file_strerror(file.get())) + ")";
    if (zip_uint64_t(got) != info.size) return "ends early in the archive";
    return "";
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
    zip_game a;
    return open_archive(path, a).empty();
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
        if (problem = unpack(m->index, *bytes); !problem.empty()) return STATUS_FILE;
        if (opened()->cached + bytes->size() > CACHE_MAX) {
            opened()->cache.clear();
            opened()->cached = 0;
        }
        opened()->cached += bytes->size();
        opened()->cache[m->index] = bytes;
        out = std::move(bytes);
        return STATUS_OK;
    } catch (const std::bad_alloc&) {
        problem = "out of memory";
        return STATUS_NO_MEMORY;
    }
}

}  // namespace korvel
