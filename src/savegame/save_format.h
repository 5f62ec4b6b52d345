// The saved game file: its record, and the bytes of it. All numbers are
// big-endian; a 16-bit field holds the low 16 bits of its value and reads
// back sign-extended, but for the object flags; a string is a 16-bit
// length and that many bytes.
//
//   signature "Korvel:\0", description, run_state, game_id, flags, vars,
//   horizon .. play_area_row, input_mode .. priority_base_set,
//   priority_table, graphics_mode, cursor_char, text_fg, text_bg,
//   object_count and the item rooms, the 24 strings, per logic its
//   entry_flags, scan_start and ip, the entry_flags of every picture, view
//   and sound, the 64 animated objects, the replay records, and a 0 byte;
//   then Korvel's own trailer, the CRC-32 of all the bytes before it (big-
//   endian, 4 bytes). A file without the trailer, as earlier versions wrote
//   it, is read all the same; one with a trailer that does not match is
//   refused as damaged.
//
// Reading checks the whole file before anything uses it: a file that is
// short, longer than its terminator, or holds a value no running game can
// have is refused with the reason.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/anim_object.h"
#include "core/bytes.h"
#include "core/game_state.h"
#include "core/screen_size.h"
#include "savegame/replay_list.h"

namespace korvel {

inline constexpr char SAVE_SIGNATURE[8] = {'K', 'o', 'r', 'v', 'e', 'l', ':', '\0'};
inline constexpr char SAVE_DESCRIPTION[] = "Save game test";
// Far more than any game's state with its replay records; a longer file is
// neither written nor read whole into memory.
constexpr size_t MAX_SAVE_FILE = 16u << 20;
// More add.to.pic calls on one picture than any game makes; a file with more
// is refused before the replay would hold the game up drawing them.
constexpr size_t MAX_REPLAY_RECORDS = 4096;

struct saved_logic {
    uint8_t entry_flags = 0;
    int16_t scan_start = 0;
    int16_t ip = 0;
};

struct saved_game {
    int16_t run_state = 0;
    std::string game_id;
    std::array<uint8_t, 32> flags = {};
    std::array<uint8_t, 256> vars = {};
    int16_t horizon = 0, status_row = 0, input_row = 0, play_area_row = 0;
    int16_t input_mode = 0, current_logic = 0, player_control = 0, quit_request = 0, status_line_on = 0,
            clock_on = 0, new_room_pending = 0, picture_shown = 0, input_line_drawn = 0, game_flags = 0,
            priority_base_set = 0;
    std::array<uint8_t, GAME_HEIGHT> priority_table = {};
    int16_t graphics_mode = 0;
    uint8_t cursor_char = 0;
    int16_t text_fg = 0, text_bg = 0;
    std::vector<int16_t> item_rooms;  // object_count entries
    std::array<std::string, STRING_COUNT> strings;
    std::array<saved_logic, 256> logics = {};
    std::array<uint8_t, 256> picture_flags = {}, view_flags = {}, sound_flags = {};
    std::array<anim_object, MAX_OBJECTS> objects = {};  // without their pointers
    std::vector<replay_record> replay;
};

std::string encode_saved_game(const saved_game& game, const std::string& description);

// The description (item 2) of a file that starts as a saved game does.
std::optional<std::string> saved_description(byte_view bytes);

// Reads and checks the bytes of a file; false with the reason when they are
// not a whole, sound saved game.
bool decode_saved_game(byte_view bytes, saved_game& game, std::string& problem);

}  // namespace korvel
