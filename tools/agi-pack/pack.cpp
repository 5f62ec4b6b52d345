/*
 * Turns a version 2 AGI game into version 3 files. pack_game has v2_game read the resources into
 * memory, settles the file prefix, prepares the output folder, and lets v3_writer build the
 * volumes in memory, so no file is written before the last resource has its place. The volumes go
 * out first, then words.tok and object, then the combined directory. An entry that leads to
 * nothing readable becomes a warning; other failures come back as a failure, whose status
 * pack_game returns. Finding the game's id borrows logic 0 of the shared state, so the context is
 * started fresh before that.
 */
#include "pack.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>

#include "core/atomic_file.h"
#include "core/bytes.h"
#include "core/context.h"
#include "core/file_read.h"
#include "core/file_system.h"
#include "core/game_state.h"
#include "core/options.h"
#include "core/status.h"
#include "logic/command_table.h"
#include "logic/logic.h"
#include "lzw_compress.h"
#include "nibble_pack.h"
#include "resources/file_lookup.h"
#include "resources/game_archive.h"
#include "resources/loader_v3.h"
#include "resources/resource_loader.h"
#include "resources/volume_loader.h"

namespace korvel::pack {

namespace {

using bytes = std::vector<uint8_t>;

// The signature's two bytes, a byte the reader here does not look at, and the data length, low
// byte first.
constexpr size_t V2_HEADER_SIZE = 5;
constexpr uint32_t SIGNATURE = 0x1234;
// Spreading over 15 volumes uses the numbers 0 to 14, which fit the four bits a directory entry
// has for the volume.
constexpr int MAX_VOLUMES = 15;
constexpr const char* DEFAULT_PREFIX = "KV";

// The types in the order of the combined directory's parts.
struct type_row {
    int type;
    const char* name;
    const char* v2_directory;
};
// The rows also set the order in which resources are read and placed, and part_index returns a
// row's position, so moving a row changes the layout of the written files.
constexpr type_row TYPES[] = {
    {RES_LOGIC, "logic", "logdir"},
    {RES_PICTURE, "picture", "picdir"},
    {RES_VIEW, "view", "viewdir"},
    {RES_SOUND, "sound", "snddir"},
};

struct v2_resource {
    int type = 0;
    int number = 0;
    int volume = 0;
    bytes data;
};

// A file of the input folder, found whatever the case of its name; "" when
// it is not there.
std::string input_file(const std::string& folder, const std::string& name) {
    return match_dir_entry(folder + "/" + name, true).value_or("");
}

// Functions return this in an optional, where an empty one means success. what ends up as the
// report's error, or as a warning line when v2_game::read leaves a resource out.
struct failure {
    int status;
    std::string what;
};

// Whatever stops the read, the status is STATUS_FILE, which v2_game::read does not pass over: a
// volume that is there but cannot be read ends the packing, while a missing one costs only its
// resources.
std::optional<failure> read_input_file(const std::string& path, bytes& out) {
    std::string problem;
    if (read_file(path, out, problem, GAME_FILE_MAX) != STATUS_OK) return failure{STATUS_FILE, path + ": " + problem};
    return std::nullopt;
}

// The resources of a version 2 game, in directory order.
class v2_game {
public:
    explicit v2_game(std::string folder) : folder_(std::move(folder)) {}

    // Fills out with every resource that can be read; the others go to
    // left_out, one line each.
    std::optional<failure> read(std::vector<v2_resource>& out, std::vector<std::string>& left_out) {
        // The four directory files are all required; the first one missing ends the read.
        for (const type_row& row : TYPES) {
            const std::string path = input_file(folder_, row.v2_directory);
            if (path.empty())
                return failure{STATUS_NO_GAME, folder_ + ": no version 2 game here (" + row.v2_directory +
                                                   " is missing)"};
            bytes file;
            if (auto f = read_input_file(path, file)) return f;
            std::array<dir_entry, 256> entries;
            read_dir_part(entries, byte_view(file), 0, file.size());
            for (int n = 0; n < 256; ++n) {
                // This offset marks a number without a resource, which is normal and gives no
                // warning.
                if (entries[size_t(n)].vol_offset == NO_RESOURCE_OFFSET) continue;
                v2_resource r{row.type, n, entries[size_t(n)].volume, {}};
                if (auto f = read_resource(row.name, n, entries[size_t(n)], r.data)) {
                    // STATUS_RESOURCE concerns this one entry, so the walk goes on; another status
                    // means a file could not be read, and ends it.
                    if (f->status != STATUS_RESOURCE) return f;
                    left_out.push_back(f->what);
                    continue;
                }
                out.push_back(std::move(r));
            }
        }
        return std::nullopt;
    }

private:
    // STATUS_RESOURCE when the entry leads to nothing readable.
    std::optional<failure> read_resource(const char* type_name, int number, const dir_entry& entry, bytes& data) {
        const std::string name = "vol." + std::to_string(entry.volume);
        const size_t at = entry.vol_offset;
        const std::string what = std::string(type_name) + " " + std::to_string(number) + " (offset " +
                                 std::to_string(at) + " of " + name + ")";
        // Each volume is looked up once, at its first use, and kept for the resources after it. A
        // missing one leaves an empty buffer here and its number in missing_volumes_, so later
        // entries get the same message without another search.
        auto [volume, fresh] = volumes_.try_emplace(entry.volume);
        if (fresh) {
            const std::string path = input_file(folder_, name);
            if (path.empty()) missing_volumes_.insert(entry.volume);
            else if (auto f = read_input_file(path, volume->second)) return f;
        }
        if (missing_volumes_.count(entry.volume))
            return failure{STATUS_RESOURCE, folder_ + ": " + what + ": " + name + " is missing"};
        const byte_view file(volume->second);
        // The bounds check comes first, so the signature and the length are read only where a
        // whole header fits.
        if (!file.has(at, V2_HEADER_SIZE) || file.be16(at) != SIGNATURE)
            return failure{STATUS_RESOURCE, folder_ + ": " + what + ": no resource header there"};
        // With the header at offset 100 and the length bytes 2C 01, the length is 300 and the data
        // are bytes 105 to 404.
        const size_t length = file.le16(at + 3);
        if (!file.has(at + V2_HEADER_SIZE, length))
            return failure{STATUS_RESOURCE, folder_ + ": " + what + ": runs past the end of the volume"};
        data.assign(file.data() + at + V2_HEADER_SIZE, file.data() + at + V2_HEADER_SIZE + length);
        return std::nullopt;
    }

    std::string folder_;
    std::map<int, bytes> volumes_;
    std::set<int> missing_volumes_;
};

// The id logic 0 gives the game with set.game.id, or "" when it has none.
// The code is walked instruction by instruction, so argument bytes are
// never taken for commands.
std::string game_id_of(const bytes& logic0) {
    // Logic 0 of the shared state serves as the workspace, because decode_logic and logic_message
    // work on loaded logics. It is unloaded again before the return.
    agi_logic& logic = state.logics[0];
    logic.data = logic0;
    logic.data.resize(logic0.size() + RESOURCE_PADDING, 0);
    state.dir_logic[0].entry_flags = 0;
    decode_logic(0);
    const byte_view code = code_view(logic);
    const int set_game_id = find_action("set.game.id");
    std::string id;
    // The instructions begin after the two bytes at the front of the logic. Jumps are not
    // followed, so a set.game.id inside a branch counts too, and the first one that gives a text
    // ends the walk.
    size_t ip = 2;
    while (ip < code.size() && id.empty()) {
        const uint8_t op = uint8_t(code.u8(ip++));
        if (op == CODE_IF) {
            // The conditions run up to a second CODE_IF. CODE_OR and CODE_NOT have no arguments,
            // and said has a count byte followed by that many two-byte words: with 2 words it
            // skips 5 bytes. The two bytes after the closing CODE_IF are the jump distance.
            while (ip < code.size()) {
                const uint8_t test = uint8_t(code.u8(ip++));
                if (test == CODE_IF) break;
                if (test == CODE_OR || test == CODE_NOT) continue;
                ip += test == TEST_SAID ? 1 + 2 * size_t(code.u8(ip)) : size_t(test_command(test).arg_count);
            }
            ip += 2;
        } else if (op == CODE_ELSE) {
            ip += 2;
        } else if (op == set_game_id) {
            if (const char* text = logic_message(logic, int(code.u8(ip)))) id = text;
        } else {
            ip += size_t(action_command(op).arg_count);
        }
    }
    // The id holds its own copy of the text, so it outlives the logic's data.
    unload_logic(0);
    return id;
}

// The files are named in the case of the prefix: all small letters give
// "kvdir" and "words.tok", anything else "KVDIR" and "WORDS.TOK".
std::string file_name(const std::string& prefix, const std::string& name) {
    // The test is for capitals, so a prefix of digits alone also gives small letters, and a single
    // capital turns the rest of the name to capitals.
    const bool lower = std::none_of(prefix.begin(), prefix.end(), [](char c) { return std::isupper(uint8_t(c)); });
    std::string result = name;
    for (char& c : result) c = char(lower ? std::tolower(uint8_t(c)) : std::toupper(uint8_t(c)));
    return result;
}

// Where add put a resource; offset is that of its header in the volume. directory builds its
// entries from these.
struct packed_resource {
    int type = 0;
    int number = 0;
    int volume = 0;
    uint32_t offset = 0;
};

// Builds the volumes in memory. Call add for each resource first, then volumes and directory,
// which show what has been added so far. It keeps references to the options and the report, so
// both must outlive it.
class v3_writer {
public:
    v3_writer(const pack_options& options, pack_report& report) : options_(options), report_(report) {}

    // Adds the resource to its volume in the form the options ask for.
    std::optional<failure> add(const v2_resource& r, int volume) {
        bytes stored = r.data;
        // The header gives this unpacked length beside the stored one. nibble changes it when the
        // picture has bytes after its end code, as those are dropped.
        size_t length = r.data.size();
        uint8_t volume_byte = uint8_t(volume);
        // Nibble packing is tried first. A picture it refuses still has its data and length
        // untouched, and goes on to compress if pictures are to be compressed.
        if (r.type == RES_PICTURE && wants_nibbles(r.number) && nibble(r, stored, length)) {
            volume_byte |= VOL_NOT_COMPRESSED;
            ++nibble_packed_;
        } else if (options_.compress.count(r.type)) {
            compress(r, stored);
        }
        bytes& file = volumes_[volume];
        // The limit is on where a header starts, since that is what a directory entry has to hold;
        // the last resource of a volume may run past it.
        if (file.size() >= NO_RESOURCE_OFFSET)
            return failure{STATUS_NO_GAME, "volume " + std::to_string(volume) +
                                               " would pass 1 MB; spread the game over more volumes"};
        placed_.push_back({r.type, r.number, volume, uint32_t(file.size())});
        // A resource of 300 bytes stored as 200 in volume 2 gets the header 12 34 02 2C 01 C8 00.
        // Both lengths fit in 16 bits: the first came from a 16-bit field, and neither packing
        // makes the data longer.
        file.insert(file.end(), {0x12, 0x34, volume_byte, uint8_t(length), uint8_t(length >> 8),
                                 uint8_t(stored.size()), uint8_t(stored.size() >> 8)});
        file.insert(file.end(), stored.begin(), stored.end());
        return std::nullopt;
    }

    // The combined directory: the four parts' offsets, then each part with
    // an entry for every number up to its type's highest.
    bytes directory() const {
        std::array<std::vector<uint32_t>, 4> parts;
        for (const packed_resource& p : placed_) {
            std::vector<uint32_t>& part = parts[part_index(p.type)];
            // Numbers skipped on the way up get FFFFFF, the entry for no resource.
            if (part.size() <= size_t(p.number)) part.resize(size_t(p.number) + 1, 0xFFFFFF);
            // The volume takes the top 4 of 24 bits and the offset the other 20: volume 2 at
            // offset 0x1234 gives 0x201234, written as 20 12 34.
            part[size_t(p.number)] = uint32_t(p.volume) << 20 | p.offset;
        }
        bytes dir(COMBINED_DIR_HEADER_SIZE, 0);
        for (size_t k = 0; k < parts.size(); ++k) {
            // The size so far is where this part starts, so it is noted before the part's entries
            // are added. These offsets have the low byte first, unlike the entries. A part without
            // resources gets the same offset as the one after it.
            dir[2 * k] = uint8_t(dir.size());
            dir[2 * k + 1] = uint8_t(dir.size() >> 8);
            for (const uint32_t entry : parts[k])
                dir.insert(dir.end(), {uint8_t(entry >> 16), uint8_t(entry >> 8), uint8_t(entry)});
        }
        return dir;
    }

    const std::map<int, bytes>& volumes() const { return volumes_; }
    int compressed() const { return compressed_; }
    int nibble_packed() const { return nibble_packed_; }

private:
    static size_t part_index(int type) {
        for (size_t k = 0; k < std::size(TYPES); ++k)
            if (TYPES[k].type == type) return k;
        return 0;
    }

    bool wants_nibbles(int number) const { return options_.nibble_all || options_.nibble_pictures.count(number); }

    // On success length becomes the picture's length up to its end code. On refusal stored and
    // length stay as they were, and the reason becomes a note, not a warning, as the picture is
    // still written.
    bool nibble(const v2_resource& r, bytes& stored, size_t& length) {
        std::string why;
        auto packed = nibble_pack(byte_view(r.data), length, why);
        if (!packed) {
            report_.notes.push_back("picture " + std::to_string(r.number) + " is not nibble-packed: " + why);
            return false;
        }
        stored = std::move(*packed);
        return true;
    }

    // Compressed logics keep their messages in plain text, as the reader
    // deciphers only the logics stored as they are. Data that would not get
    // smaller are stored as they are (two equal lengths say so).
    void compress(const v2_resource& r, bytes& stored) {
        // The texts are deciphered in a copy, because stored must keep the enciphered ones when
        // packing does not pay off.
        bytes plain = r.data;
        if (r.type == RES_LOGIC) decipher_logic_texts(plain.data(), plain.size());
        bytes packed = lzw_compress(byte_view(plain));
        if (packed.size() >= plain.size()) return;
        stored = std::move(packed);
        ++compressed_;
    }

    const pack_options& options_;
    pack_report& report_;
    std::map<int, bytes> volumes_;
    std::vector<packed_resource> placed_;
    int compressed_ = 0;
    int nibble_packed_ = 0;
};

// Accepts an empty folder or makes a new one, with its missing parents. symlink_status does not
// follow links, so a link that leads nowhere counts as existing and is refused as not being a
// folder.
std::optional<failure> prepare_output(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path native = native_path(folder);
    if (fs::exists(fs::symlink_status(native, error))) {
        if (!fs::is_directory(native, error)) return failure{STATUS_FILE, folder + ": is not a folder"};
        // is_empty also gives false when the folder cannot be read, so such a folder is refused
        // here as well.
        if (!fs::is_empty(native, error))
            return failure{STATUS_FILE, folder + ": the folder is not empty (agi-pack writes only into a new or empty one)"};
        return std::nullopt;
    }
    fs::create_directories(native, error);
    if (error) return failure{STATUS_FILE, folder + ": the folder cannot be made (" + error.message() + ")"};
    return std::nullopt;
}

std::optional<failure> write_output(const std::string& folder, const std::string& name, const bytes& data) {
    std::string error;
    const std::string path = join_path(folder, name);
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    if (!write_file_atomically(path, text, {}, error)) return failure{STATUS_FILE, error};
    return std::nullopt;
}

// The prefix comes from the option, else from the id in logic 0, else it is the default. An id
// such as "MY GAME" is turned down for its space and leaves a note; a missing id, or a logic 0
// that could not be read, gives the default without one.
std::string chosen_prefix(const pack_options& options, const std::vector<v2_resource>& resources,
                          pack_report& report) {
    if (!options.prefix.empty()) return options.prefix;
    for (const v2_resource& r : resources) {
        if (r.type != RES_LOGIC || r.number != 0) continue;
        const std::string id = game_id_of(r.data);
        if (valid_prefix(id)) return id;
        if (!id.empty()) report.notes.push_back("the game's id \"" + id + "\" cannot name files; the prefix is KV");
    }
    return DEFAULT_PREFIX;
}

// Returns the status so that pack_game can record the message and leave in one statement.
int fail(pack_report& report, const failure& f) {
    report.error = f.what;
    return f.status;
}

}  // namespace

// Serves the command line, the game's own id and pack_game alike. The cast matters because isalnum
// is undefined for negative char values.
bool valid_prefix(const std::string& prefix) {
    return !prefix.empty() && prefix.size() <= 8 &&
           std::all_of(prefix.begin(), prefix.end(), [](char c) { return std::isalnum(uint8_t(c)) != 0; });
}

int pack_game(const pack_options& options, pack_report& report) {
    if (!options.prefix.empty() && !valid_prefix(options.prefix))
        return fail(report, {STATUS_NO_GAME, "the prefix \"" + options.prefix + "\" is not 1 to 8 letters or digits"});
    // 0 is allowed here and means that the resources keep their own volumes.
    if (options.volumes < 0 || options.volumes > MAX_VOLUMES)
        return fail(report, {STATUS_NO_GAME, "the number of volumes is 1 to 15"});
    start_fresh_context();
    // Has to come before logic texts are deciphered, which both game_id_of and v3_writer lead to.
    // The parameter hides the global options, hence the full name.
    korvel::options.agds_mode = options.agds ? 1 : 0;

    std::vector<v2_resource> resources;
    // The reader is a temporary: the resources hold copies of their data, so the whole input
    // volumes are freed once the read is over.
    if (auto f = v2_game(options.input).read(resources, report.warnings)) return fail(report, *f);
    for (std::string& line : report.warnings) line += "; left out";
    const std::string prefix = chosen_prefix(options, resources, report);
    // Done after the input has been read, so a wrong game folder does not leave a new output
    // folder behind.
    if (auto f = prepare_output(options.output)) return fail(report, *f);

    v3_writer writer(options, report);
    for (size_t k = 0; k < resources.size(); ++k) {
        const v2_resource& r = resources[k];
        // Resources are dealt out in turn: with 3 volumes, the first four go to 0, 1, 2 and 0. k
        // counts the readable ones, so left-out resources make no gaps.
        const int volume = options.volumes > 0 ? int(k % size_t(options.volumes)) : r.volume;
        if (auto f = writer.add(r, volume)) return fail(report, *f);
    }
    // VOL.0 is what tells a version 3 game, so it exists even when empty.
    std::map<int, bytes> volumes = writer.volumes();
    // Leaves a volume 0 that is already filled as it is.
    volumes.try_emplace(0);
    for (const auto& [number, data] : volumes) {
        // The prefix itself keeps its spelling and only the rest changes case: "Kv" gives
        // "KvVOL.0".
        if (auto f = write_output(options.output, prefix + file_name(prefix, "vol." + std::to_string(number)), data))
            return fail(report, *f);
    }
    for (const char* name : {"words.tok", "object"}) {
        const std::string path = input_file(options.input, name);
        // A game without one of these two files is still packed, with no warning.
        if (path.empty()) continue;
        bytes data;
        if (auto f = read_input_file(path, data)) return fail(report, *f);
        if (auto f = write_output(options.output, file_name(prefix, name), data)) return fail(report, *f);
    }
    // Written last, so if a write before it fails, the folder has no directory pointing into
    // incomplete volumes.
    if (auto f = write_output(options.output, prefix + file_name(prefix, "dir"), writer.directory()))
        return fail(report, *f);

    // The volume count includes an empty volume 0, and the warnings at this point are exactly the
    // resources left out.
    report.notes.push_back(options.output + ": prefix " + prefix + ", " + std::to_string(volumes.size()) +
                           (volumes.size() == 1 ? " volume, " : " volumes, ") + std::to_string(resources.size()) + " resources (" +
                           std::to_string(writer.compressed()) + " compressed, " +
                           std::to_string(writer.nibble_packed()) + " pictures nibble-packed)" +
                           (report.warnings.empty() ? "" : ", " + std::to_string(report.warnings.size()) +
                                                               " left out (unreadable)"));
    return STATUS_OK;
}

}  // namespace korvel::pack
