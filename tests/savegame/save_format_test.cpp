// The bytes of a saved game, written out item by item from the file's
// table, against what the writer makes of the same record.
#include <gtest/gtest.h>

#include <string>

#include "core/crc32.h"
#include "savegame/save_format.h"

namespace korvel {
namespace {

// A big-endian byte writer for the expected file.
struct expected_file {
    std::string bytes;
    // Only the low eight bits are kept, so -1 goes out as FF.
    void u8(int v) { bytes += char(uint8_t(v)); }
    // The high byte goes first. Negative values come out in two's complement: -5 becomes FF FB.
    void be16(int v) {
        u8(v >> 8);
        u8(v);
    }
    // A text is its 16-bit length and then its bytes, with no terminator: "SQ2" is 00 03 53 51 32.
    void text(const std::string& s) {
        be16(int(s.size()));
        bytes += s;
    }
};

// Every field different from its neighbours, negative and 16-bit values
// where the file keeps them.
saved_game sample() {
    saved_game g;
    g.run_state = 1;
    g.game_id = "SQ2";
    // The product wraps at 256: flag 36 holds 252 and flag 37 holds 3.
    for (size_t i = 0; i < g.flags.size(); ++i) g.flags[i] = uint8_t(i * 7);
    for (size_t i = 0; i < g.vars.size(); ++i) g.vars[i] = uint8_t(255 - i);
    g.horizon = 36, g.status_row = 0, g.input_row = 22, g.play_area_row = 1;
    g.input_mode = 1, g.current_logic = 12, g.player_control = 1, g.quit_request = 0, g.status_line_on = 1;
    g.clock_on = 1, g.new_room_pending = 0, g.picture_shown = 1, g.input_line_drawn = 1, g.game_flags = 2;
    g.priority_base_set = 1;
    for (size_t i = 0; i < g.priority_table.size(); ++i) g.priority_table[i] = uint8_t(4 + i % 11);
    g.graphics_mode = 1, g.cursor_char = '_', g.text_fg = 15, g.text_bg = 4;
    g.item_rooms = {0, 255, 17};
    g.strings[0] = "first";
    // Forty bytes is the longest string a restore takes; the save.game tests have one of 41
    // refused.
    g.strings[23] = std::string(40, 'z');
    for (size_t n = 0; n < 256; ++n) {
        g.logics[n] = {uint8_t(n % 4), int16_t(2 + n), int16_t(300 + n)};
        g.picture_flags[n] = uint8_t(n % 2);
        g.view_flags[n] = uint8_t(n % 3);
        g.sound_flags[n] = uint8_t(n % 2 ? 0x41 : 0);
    }
    for (size_t i = 0; i < g.objects.size(); ++i) {
        anim_object& o = g.objects[i];
        o.step_time = 1, o.step_count = 2, o.number = uint8_t(i);
        // Object 0 is at x -5 and object 3 at -8, so a reader that forgets the sign gives 65531
        // and 65528.
        o.x = int16_t(-5 - int(i)), o.y = int16_t(100 + i);
        o.view_number = uint8_t(i), o.loop_number = 1, o.num_loops = 4, o.cel_number = 2, o.num_cels = 3;
        o.prev_x = int16_t(i), o.prev_y = int16_t(-1), o.width = 9, o.height = 31;
        o.step_size = 1, o.cycle_time = 1, o.cycle_count = 1, o.direction = 5, o.motion = 3, o.cycle = 2;
        // The top bit is set in an unsigned field, the opposite trap to x: here a reader must not
        // extend the sign.
        o.priority = 14, o.flags = uint16_t(0x8000 | i), o.param_a = 10, o.param_b = 20, o.param_c = 30;
        o.param_d = 40;
    }
    g.replay = {{REPLAY_PICTURE, {3, 1, 0, 0, 0, 0, 0}}, {REPLAY_ADD_TO_PIC, {7, 1, 2, 80, 120, 5, 0}}};
    return g;
}

// A second, independent statement of the file layout. The order and width of every item matter, so
// a change to the format has to be made here as well as in the writer, or the byte comparison
// fails.
std::string by_the_table(const saved_game& g, const std::string& description) {
    expected_file f;
    // The count of 8 is needed because the signature ends in a zero byte; without it the append
    // would stop after seven.
    f.bytes.append("Korvel:\0", 8);
    f.text(description);
    f.be16(g.run_state);
    f.text(g.game_id);
    for (const uint8_t v : g.flags) f.u8(v);
    for (const uint8_t v : g.vars) f.u8(v);
    for (const int v : {g.horizon, g.status_row, g.input_row, g.play_area_row}) f.be16(v);
    for (const int v : {g.input_mode, g.current_logic, g.player_control, g.quit_request, g.status_line_on,
                        g.clock_on, g.new_room_pending, g.picture_shown, g.input_line_drawn, g.game_flags,
                        g.priority_base_set})
        f.be16(v);
    for (const uint8_t v : g.priority_table) f.u8(v);
    f.be16(g.graphics_mode);
    f.u8(g.cursor_char);
    f.be16(g.text_fg);
    f.be16(g.text_bg);
    // The item list has no fixed length, so its count goes before it.
    f.be16(int(g.item_rooms.size()));
    for (const int room : g.item_rooms) f.be16(room);
    for (const std::string& s : g.strings) f.text(s);
    for (const saved_logic& l : g.logics) {
        f.u8(l.entry_flags);
        f.be16(l.scan_start);
        f.be16(l.ip);
    }
    // The flags go out kind by kind: all the pictures, then all the views, then all the sounds.
    for (const auto* kind : {&g.picture_flags, &g.view_flags, &g.sound_flags})
        for (const uint8_t v : *kind) f.u8(v);
    for (const anim_object& o : g.objects) {
        for (const int v : {o.step_time, o.step_count, o.number}) f.u8(v);
        for (const int v : {o.x, o.y}) f.be16(v);
        for (const int v : {o.view_number, o.loop_number, o.num_loops, o.cel_number, o.num_cels}) f.u8(v);
        for (const int v : {o.prev_x, o.prev_y, o.width, o.height}) f.be16(v);
        for (const int v : {o.step_size, o.cycle_time, o.cycle_count, o.direction, o.motion, o.cycle, o.priority})
            f.u8(v);
        f.be16(o.flags);
        for (const int v : {o.param_a, o.param_b, o.param_c, o.param_d}) f.u8(v);
    }
    // The records carry no count. Each is a kind byte and seven 16-bit values, 15 bytes in all,
    // and the reader goes on until it meets a zero where a kind would stand.
    for (const replay_record& r : g.replay) {
        f.u8(r.kind);
        for (const int v : r.values) f.be16(v);
    }
    // This zero ends the record list, so no record may have kind 0.
    f.u8(0);
    // The sum covers everything before it, signature and terminator included, so it must be taken
    // before its own four bytes are added.
    const uint32_t sum = crc32_update(0, reinterpret_cast<const uint8_t*>(f.bytes.data()), f.bytes.size());
    f.be16(int(sum >> 16));
    f.be16(int(sum & 0xFFFF));
    return f.bytes;
}

// The view is made from the string's own pointer and size. A temporary string lasts until the end
// of the full expression, so such a view should be used within the same call.
byte_view view_of(const std::string& bytes) {
    return byte_view(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(SaveFormat, TheWriterFollowsTheTableByteForByte) {
    const saved_game g = sample();
    // The description is spelled out on the expected side, so a change to the constant shows up
    // here.
    EXPECT_EQ(encode_saved_game(g, SAVE_DESCRIPTION), by_the_table(g, "Save game test"));
}

TEST(SaveFormat, TheReaderGivesBackWhatWasWritten) {
    const saved_game g = sample();
    saved_game read;
    std::string problem;
    ASSERT_TRUE(decode_saved_game(view_of(encode_saved_game(g, "anything")), read, problem)) << problem;
    // Encoding both records again compares every field the file holds at once. A field the writer
    // leaves out would not be noticed by this.
    EXPECT_EQ(encode_saved_game(read, "anything"), encode_saved_game(g, "anything"));
    EXPECT_EQ(read.objects[0].flags, 0x8000);  // not sign-extended
    EXPECT_EQ(read.objects[3].x, -8);          // sign-extended
    EXPECT_EQ(read.replay, g.replay);
}

// Any cut before the terminator is refused, wherever it falls; one inside
// the check sum too. A cut of exactly the check sum leaves the file as an
// earlier Korvel wrote it, which is read.
TEST(SaveFormat, EveryCutFileIsRefused) {
    const std::string whole = encode_saved_game(sample(), SAVE_DESCRIPTION);
    // The check sum is the last four bytes; the terminator is just before it.
    const size_t untrailed = whole.size() - 4;
    for (size_t length = 0; length < whole.size(); ++length) {
        saved_game read;
        std::string problem;
        const bool taken = decode_saved_game(view_of(whole.substr(0, length)), read, problem);
        if (length == untrailed) {
            EXPECT_TRUE(taken) << problem;
            continue;
        }
        ASSERT_FALSE(taken) << length << " bytes";
        // A cut within the check sum leaves one to three bytes after a valid terminator, so the
        // reader complains of extra bytes and not of an early end.
        const char* why = length < untrailed ? "ends early" : "bytes follow its terminator";
        ASSERT_NE(problem.find(why), std::string::npos) << length << " bytes: " << problem;
    }
}

// The check sum is the CRC-32 of zip and PNG.
TEST(SaveFormat, TheCheckSumIsTheCommonCrc32) {
    const std::string text = "123456789";
    // CBF43926 is the well-known check value of CRC-32 for these nine digits.
    EXPECT_EQ(crc32_update(0, reinterpret_cast<const uint8_t*>(text.data()), text.size()), 0xCBF43926u);
    // The sum of the first four bytes is passed in as the start for the other five. The result
    // must equal the sum made in one go, so callers may feed data in pieces.
    EXPECT_EQ(crc32_update(crc32_update(0, reinterpret_cast<const uint8_t*>(text.data()), 4),
                           reinterpret_cast<const uint8_t*>(text.data()) + 4, 5),
              0xCBF43926u);
}

}  // namespace
}  // namespace korvel
