/*
 * Turns a saved_game into the bytes of a save file and back. One template, transfer, walks the
 * fields in file order, and the writer or reader passed to it decides whether a step appends bytes
 * or parses and checks them, so both directions share one layout. The reader keeps the first
 * problem it meets, and take then refuses further reads. The check sum stands outside the walk's
 * fields: encode_saved_game appends it afterwards, and the reader compares it at the end of the
 * replay records.
 */
#include "savegame/save_format.h"

#include <cstring>
#include <string_view>

#include "core/crc32.h"
#include "graphics/colours.h"
#include "resources/resource_loader.h"

namespace korvel {

namespace {

// These limits are enforced by the reader alone. The writer's methods accept and ignore them,
// which is why save_game.cpp decodes the encoded bytes once before it writes the file.
constexpr size_t MAX_ID = 8;
constexpr int MAX_ITEMS = 255;
constexpr int LAST_COLOUR = WHITE;
constexpr int LAST_PRIORITY = 15;
constexpr int LAST_BYTE = 255;
constexpr uint8_t KNOWN_ENTRY_FLAGS = ENTRY_LOADED | ENTRY_KEEP | ENTRY_EXPANDED;
constexpr int REPLAY_VALUES = 7;
constexpr size_t TRAILER_SIZE = 4;

uint32_t sum_of(const uint8_t* data, size_t size) { return crc32_update(0, data, size); }

// Every item of the file in order, for the writer and the reader alike. The
// ranges are the values a running game can hold; the reader checks them.
template <typename Io, typename Game>
void transfer(Io& io, Game& g) {
    // The order of these calls is the file format: moving, adding or dropping one makes existing
    // saved games unreadable or fills the wrong fields.
    io.signature();
    io.description();
    io.s16(g.run_state, 0, 2, "run_state");
    io.string(g.game_id, MAX_ID, "game_id");
    for (auto& flag : g.flags) io.u8(flag, LAST_BYTE, "flags");
    for (auto& var : g.vars) io.u8(var, LAST_BYTE, "vars");
    io.s16(g.horizon, 0, LAST_BYTE, "horizon");
    io.s16(g.status_row, 0, LAST_BYTE, "status_row");
    io.s16(g.input_row, 0, LAST_BYTE, "input_row");
    io.s16(g.play_area_row, 0, LAST_BYTE, "play_area_row");
    io.s16(g.input_mode, 0, input_none, "input_mode");
    io.s16(g.current_logic, 0, LAST_BYTE, "current_logic");
    io.s16(g.player_control, 0, 1, "player_control");
    io.s16(g.quit_request, 0, LAST_BYTE, "quit_request");
    io.s16(g.status_line_on, 0, 1, "status_line_on");
    io.s16(g.clock_on, 0, 1, "clock_on");
    io.s16(g.new_room_pending, 0, 1, "new_room_pending");
    io.s16(g.picture_shown, 0, 1, "picture_shown");
    io.s16(g.input_line_drawn, 0, 1, "input_line_drawn");
    io.s16(g.game_flags, 0, 3, "game_flags");
    io.s16(g.priority_base_set, 0, 1, "priority_base_set");
    for (auto& band : g.priority_table) io.u8(band, LAST_PRIORITY, "priority_table");
    io.s16(g.graphics_mode, 0, 1, "graphics_mode");
    io.u8(g.cursor_char, LAST_BYTE, "cursor_char");
    io.s16(g.text_fg, 0, LAST_COLOUR, "text_fg");
    io.s16(g.text_bg, 0, LAST_COLOUR, "text_bg");
    // When reading, this call sizes item_rooms, so the loop below it runs once per stored room; it
    // has to come first.
    io.count(g.item_rooms, MAX_ITEMS, "object_count");
    for (auto& room : g.item_rooms) io.s16(room, 0, LAST_BYTE, "item_room");
    for (auto& text : g.strings) io.string(text, STRING_LENGTH, "a string");
    for (auto& logic : g.logics) {
        io.entry(logic.entry_flags, "logic entry_flags");
        io.s16(logic.scan_start, INT16_MIN, INT16_MAX, "scan_start");
        io.s16(logic.ip, INT16_MIN, INT16_MAX, "ip");
    }
    for (auto& flags : g.picture_flags) io.entry(flags, "picture entry_flags");
    for (auto& flags : g.view_flags) io.entry(flags, "view entry_flags");
    for (auto& flags : g.sound_flags) io.entry(flags, "sound entry_flags");
    for (auto& o : g.objects) {
        io.u8(o.step_time, LAST_BYTE, "step_time");
        io.u8(o.step_count, LAST_BYTE, "step_count");
        io.u8(o.number, MAX_OBJECTS - 1, "number");
        io.s16(o.x, INT16_MIN, INT16_MAX, "x");
        io.s16(o.y, INT16_MIN, INT16_MAX, "y");
        io.u8(o.view_number, LAST_BYTE, "view_number");
        io.u8(o.loop_number, LAST_BYTE, "loop_number");
        io.u8(o.num_loops, LAST_BYTE, "num_loops");
        io.u8(o.cel_number, LAST_BYTE, "cel_number");
        io.u8(o.num_cels, LAST_BYTE, "num_cels");
        io.s16(o.prev_x, INT16_MIN, INT16_MAX, "prev_x");
        io.s16(o.prev_y, INT16_MIN, INT16_MAX, "prev_y");
        io.s16(o.width, 0, LAST_BYTE, "width");
        io.s16(o.height, 0, LAST_BYTE, "height");
        io.u8(o.step_size, LAST_BYTE, "step_size");
        io.u8(o.cycle_time, LAST_BYTE, "cycle_time");
        io.u8(o.cycle_count, LAST_BYTE, "cycle_count");
        io.u8(o.direction, LAST_BYTE, "direction");
        io.u8(o.motion, MOTION_MOVE_TO, "motion");
        io.u8(o.cycle, CYCLE_REVERSE, "cycle");
        io.u8(o.priority, LAST_BYTE, "priority");
        // No range is given because no bit pattern is refused; the reader names the item through
        // its default argument.
        io.u16(o.flags);
        io.u8(o.param_a, LAST_BYTE, "param_a");
        io.u8(o.param_b, LAST_BYTE, "param_b");
        io.u8(o.param_c, LAST_BYTE, "param_c");
        io.u8(o.param_d, LAST_BYTE, "param_d");
    }
    // Has to stay last: when reading, it also takes in the trailer and judges how many bytes are
    // left.
    io.replay(g.replay);
}

// Appends the items to out, high byte first. Its methods take the same arguments as those of
// file_reader so that transfer compiles with either. The description is held by reference and must
// outlive the writer.
class file_writer {
public:
    explicit file_writer(const std::string& description) : description_(description) {}

    void signature() { out += std::string_view(SAVE_SIGNATURE, sizeof SAVE_SIGNATURE); }
    void description() { string(description_, 0, ""); }
    void u8(unsigned v, int, const char*) { out += char(uint8_t(v)); }
    // The cast keeps the low 16 bits, so -2 goes out as FF FE and the reader's cast to int16_t
    // makes it -2 again.
    void s16(int v, int, int, const char*) { u16(uint16_t(v)); }
    void u16(uint16_t v) {
        out += char(uint8_t(v >> 8));
        out += char(uint8_t(v));
    }
    void string(const std::string& text, size_t, const char*) {
        // The length field holds at most 65535, so a longer text would not match its own length.
        u16(uint16_t(text.size()));
        out += text;
    }
    void entry(uint8_t flags, const char*) { u8(flags, 0, nullptr); }
    void count(const std::vector<int16_t>& list, int, const char*) { u16(uint16_t(list.size())); }
    void replay(const std::vector<replay_record>& records) {
        for (const replay_record& r : records) {
            u8(r.kind, 0, nullptr);
            for (const int16_t v : r.values) s16(v, 0, 0, nullptr);
        }
        // The terminator takes the place of a kind byte, so no record may have kind 0.
        u8(0, 0, nullptr);
    }

    std::string out;

private:
    const std::string& description_;
};

// Reads the items in order, checking each. The first problem is kept; the
// reads after it go on harmlessly (a read past the end gives 0).
class file_reader {
public:
    explicit file_reader(byte_view bytes) : bytes_(bytes) {}

    void signature() {
        if (!take(sizeof SAVE_SIGNATURE, "the signature")) return;
        if (std::memcmp(bytes_.data(), SAVE_SIGNATURE, sizeof SAVE_SIGNATURE) != 0)
            fail("is not a saved game of this format (no \"Korvel:\" signature)");
        pos_ = sizeof SAVE_SIGNATURE;
    }
    void description() {
        // The text is read only to step over it; saved_description is what returns it. The limit
        // lies above the 65535 a 16-bit length can reach, so only a file that ends early fails
        // here.
        std::string ignored;
        string(ignored, MAX_SAVE_FILE, "description");
    }
    template <typename T>
    void u8(T& v, int max, const char* what) {
        if (!take(1, what)) return;
        v = T(bytes_.u8(pos_++));
        if (int(v) > max) out_of_range(what, int(v), 0, max);
    }
    template <typename T>
    void s16(T& v, int min, int max, const char* what) {
        if (!take(2, what)) return;
        // The cast restores the sign: FF FE is 65534 and becomes -2. The range check uses this
        // value and not v, so a narrower T cannot hide a bad number.
        const int16_t read = int16_t(bytes_.be16(pos_));
        pos_ += 2;
        v = T(read);
        if (read < min || read > max) out_of_range(what, read, min, max);
    }
    void u16(uint16_t& v, const char* what = "flags") {
        if (!take(2, what)) return;
        v = uint16_t(bytes_.be16(pos_));
        pos_ += 2;
    }
    void string(std::string& text, size_t max, const char* what) {
        uint16_t length = 0;
        u16(length, what);
        // Refused by its length before the bytes are looked at: a game_id of nine bytes fails here
        // even when the file holds all nine. If the length itself could not be read it stays 0,
        // and take below returns false.
        if (length > max) {
            fail(std::string(what) + " of " + std::to_string(length) + " bytes is longer than " + std::to_string(max));
            return;
        }
        if (!take(length, what)) return;
        text.assign(reinterpret_cast<const char*>(bytes_.data()) + pos_, length);
        pos_ += length;
    }
    void entry(uint8_t& flags, const char* what) {
        u8(flags, LAST_BYTE, what);
        // A bit outside the known flags refuses the file; the numeric range serves only the
        // message.
        if (flags & ~KNOWN_ENTRY_FLAGS) out_of_range(what, flags, 0, KNOWN_ENTRY_FLAGS);
    }
    void count(std::vector<int16_t>& list, int max, const char* what) {
        int16_t n = 0;
        s16(n, 0, max, what);
        // Sized only while no problem is set, since a negative count turned into size_t would ask
        // for a huge list.
        list.assign(problem.empty() ? size_t(n) : 0, 0);
    }
    void replay(std::vector<replay_record>& records) {
        records.clear();
        for (;;) {
            uint8_t kind = 0;
            u8(kind, LAST_BYTE, "replay kind");
            // A failed read also leaves kind at 0, so problem tells the two endings apart: only a
            // terminator really read leads on to the trailer.
            if (!problem.empty() || kind == 0) break;
            replay_record r{kind, {}};
            for (int16_t& v : r.values) s16(v, INT16_MIN, INT16_MAX, "replay value");
            if (!problem.empty()) break;
            // The record is pushed only after its checks, so an empty list here means that r is
            // the first one.
            check_replay(r, records.empty());
            // Tested before the push, so 4096 records pass and the next one is refused.
            if (records.size() == MAX_REPLAY_RECORDS)
                fail("holds more than " + std::to_string(MAX_REPLAY_RECORDS) + " replay records");
            if (!problem.empty()) break;
            records.push_back(r);
        }
        if (problem.empty()) trailer();
    }

    std::string problem;

private:
    // Nothing after the terminator (a file of an earlier Korvel), or the
    // check sum of everything before it.
    void trailer() {
        const size_t left = bytes_.size() - pos_;
        if (left == 0) return;
        if (left != TRAILER_SIZE) {
            fail(std::to_string(left) + " bytes follow its terminator");
            return;
        }
        // Bytes 12 34 AB CD give 0x1234ABCD. The sum runs over the bytes before pos_, terminator
        // included, the same stretch that encode_saved_game summed.
        const uint32_t stored = (bytes_.be16(pos_) << 16) | bytes_.be16(pos_ + 2);
        if (stored != sum_of(bytes_.data(), pos_)) fail("damaged: its check sum does not match");
        pos_ += TRAILER_SIZE;
    }
    // Asks whether n more bytes may be read at pos_, and is false once a problem is set. It does
    // not move pos_; the callers do that after reading, and on false they leave their value as it
    // was.
    bool take(size_t n, const char* what) {
        if (!problem.empty()) return false;
        if (bytes_.has(pos_, n)) return true;
        fail("ends early, after " + std::to_string(bytes_.size()) + " bytes, in " + what);
        return false;
    }
    void fail(const std::string& why) {
        if (problem.empty()) problem = why;
    }
    void out_of_range(const char* what, int v, int min, int max) {
        fail(std::string(what) + " " + std::to_string(v) + " is outside " + std::to_string(min) + ".." +
             std::to_string(max));
    }
    // Values as draw_picture and add_to_picture record them: a picture and
    // its clear flag, which only the first record can have set (a cleared
    // picture empties the list); seven bytes for an added view.
    void check_replay(const replay_record& r, bool first) {
        const auto& v = r.values;
        if (r.kind == REPLAY_PICTURE) {
            bool zeros = true;
            for (int i = 2; i < REPLAY_VALUES; ++i) zeros = zeros && v[size_t(i)] == 0;
            // The values 5, 1, 0, 0, 0, 0, 0 pass as the first record and fail as a later one; 5,
            // 0, 3, 0, 0, 0, 0 fails anywhere, because the places after the clear flag must be 0.
            if (v[0] < 0 || v[0] > LAST_BYTE || v[1] < 0 || v[1] > 1 || !zeros || (v[1] == 1 && !first))
                fail("a replay record of picture " + std::to_string(v[0]) + " holds values no picture call makes");
        } else if (r.kind == REPLAY_ADD_TO_PIC) {
            for (const int16_t value : v)
                if (value < 0 || value > LAST_BYTE) out_of_range("add.to.pic replay value", value, 0, LAST_BYTE);
        } else {
            fail("a replay record has the unknown kind " + std::to_string(r.kind));
        }
    }

    byte_view bytes_;
    // Offset of the next unread byte; it moves only past bytes already known to be there.
    size_t pos_ = 0;
};

}  // namespace

std::string encode_saved_game(const saved_game& game, const std::string& description) {
    file_writer writer(description);
    // The game is const, so transfer is instantiated with a const Game and the writer cannot
    // change a field.
    transfer(writer, game);
    const uint32_t sum = sum_of(reinterpret_cast<const uint8_t*>(writer.out.data()), writer.out.size());
    // Highest byte first, as the reader's trailer expects: 0x1234ABCD goes out as 12 34 AB CD.
    for (const int shift : {24, 16, 8, 0}) writer.out += char(uint8_t(sum >> shift));
    return writer.out;
}

// Looks only at the start of the file, so a description can come back from a saved game that
// decode_saved_game refuses. The result is nullopt when the signature differs or the bytes end
// before the text does.
std::optional<std::string> saved_description(byte_view bytes) {
    if (!bytes.has(0, sizeof SAVE_SIGNATURE + 2) || std::memcmp(bytes.data(), SAVE_SIGNATURE, sizeof SAVE_SIGNATURE) != 0)
        return std::nullopt;
    // The signature fills bytes 0 to 7 and the length bytes 8 and 9, so the text starts at 10.
    const size_t length = bytes.be16(sizeof SAVE_SIGNATURE);
    const size_t at = sizeof SAVE_SIGNATURE + 2;
    if (!bytes.has(at, length)) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(bytes.data()) + at, length);
}

bool decode_saved_game(byte_view bytes, saved_game& game, std::string& problem) {
    // Starts from a fresh record so that nothing of an earlier game remains. The fields are stored
    // as they are read, so after a false result game may be partly filled and must not be applied.
    game = saved_game{};
    file_reader reader(bytes);
    transfer(reader, game);
    problem = reader.problem;
    return problem.empty();
}

}  // namespace korvel
