// The one record of the running game: flags, variables, strings, screen and
// input settings, the resource directories and tables, the animated objects.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/anim_object.h"
#include "core/resource_records.h"
#include "core/screen_size.h"

namespace korvel {

enum input_mode_code : int {
    input_normal = 1,
    input_get_string = 2,
    input_menu = 3,
    input_none = 4,
};

constexpr int MAX_PARSED_WORDS = 20;
constexpr int STRING_COUNT = 24;
constexpr int STRING_LENGTH = 40;
constexpr int INPUT_LENGTH = 40;
// Size of the expansion buffers of format_text, terminator included; an
// inventory item's name is cut to fit one.
constexpr int MAX_LEN = 768;

struct parsed_word {
    uint16_t word_number = 65535;
    std::string text;
};

struct controller_key {
    uint8_t fired = 0;   // the controller's key came in this cycle
    uint16_t code = 0;   // the character or scan code bound to it
};

// game_flags bits, set at game load from the run options.
constexpr int32_t GAME_AGDS = 1;          // an AGDS game (its own cipher key)
constexpr int32_t GAME_AMIGA_PADDED = 2;  // object file entries of 4 bytes, as on the Amiga

struct game_state {
    int32_t run_state = 0;        // 0 no game, 1 a game folder recognised, 2 a game loaded
    char file_prefix[9] = {};     // a version 3 game's file name prefix ("KQ4" of KQ4VOL.0); empty for version 2
    char game_id[9] = {};         // set by set.game.id; names the save folder, at most 8 characters
    std::string game_dir;         // the game folder, as the loader's detect found it
    uint32_t crc = 0;             // identification sum of the game files
    int32_t listed_version = 0;   // version of the game in the list of known games; 0 unlisted, -1 warned
    std::array<uint8_t, 32> flags = {};  // the 256 flags: flag n is bit n % 8 of byte n / 8
    std::array<uint8_t, 256> vars = {};  // the 256 variables; arithmetic wraps at 256
    int32_t horizon = 0;          // play-area row objects stay below (set.horizon); 36 in each new room
    int32_t status_row = 0;       // text row of the status line (configure.screen)
    int32_t input_row = 0;        // text row of the input line (configure.screen)
    int32_t play_area_row = 0;    // text row the play area starts at (configure.screen)
    int32_t input_len = 0;        // characters on the input line
    char input_text[INPUT_LENGTH + 1] = {};  // the input line as typed so far
    char last_input[INPUT_LENGTH + 1] = {};  // the line entered last, for echo.line
    int32_t pending_key = 0;      // key kept by the poll while input_mode is input_none, for have.key
    int32_t input_mode = 0;       // an input_mode_code: where the poll sends a key
    int32_t current_logic = 0;    // number of the logic being run
    int32_t player_control = 0;   // 1 the player's keys steer ego, 0 the program does
    int32_t quit_request = 0;     // 0 run on, 1 quit, 255 restart
    int32_t status_line_on = 0;   // the status line is shown
    int32_t clock_on = 0;         // the game clock in variables 11..14 runs
    int32_t new_room_pending = 0; // new.room ran: the logic pass is abandoned
    int32_t picture_shown = 0;    // 1 after show.pic, 0 after draw.pic and overlay.pic
    int32_t input_line_drawn = 0; // 0 when something covered the input line: the next cycle redraws it
    int32_t game_flags = 0;       // GAME_AGDS, GAME_AMIGA_PADDED
    int32_t priority_base_set = 0;  // set.pri.base replaced the default priority table
    std::array<uint8_t, GAME_HEIGHT> priority_table = {};  // priority band of each play-area row
    int32_t message_timer = 0;    // polls left before a timed message window closes
    int32_t block_on = 0, block_x1 = 0, block_y1 = 0, block_x2 = 0, block_y2 = 0;  // the block rectangle
    int32_t window_on = 0, window_x1 = 0, window_y1 = 0, window_x2 = 0, window_y2 = 0;  // the message window's frame
    int32_t dialogue_open = 0;    // open.dialogue ran; cleared when the message window closes
    int32_t graphics_mode = 0;    // 1 the graphics screen, 0 the text screen
    uint8_t cursor_char = 0;      // the input line's cursor (set.cursor.char)
    int32_t text_fg = 0, text_bg = 0;  // text colours (set.text.attribute)
    std::array<uint8_t, HIRES_WIDTH * GAME_HEIGHT> hires_buffer = {};  // the play area at double width
    std::array<uint8_t, GAME_WIDTH * GAME_HEIGHT> pic_buffer = {};     // the play area: colour low nibble, priority high
    std::array<parsed_word, MAX_PARSED_WORDS> parsed_words = {};      // the words of the last parsed line
    int32_t parsed_count = 0;     // entries used in parsed_words
    int32_t object_count = 0;     // inventory items read from the object file
    std::array<controller_key, 256> key_map_ascii = {};  // controllers bound to a character (set.key)
    std::array<controller_key, 256> key_map_scan = {};   // controllers bound to a scan code (set.key)
    std::array<std::array<char, STRING_LENGTH + 1>, STRING_COUNT> strings = {};  // the game strings
    std::array<dir_entry, 256> dir_logic, dir_pic, dir_view, dir_sound;  // the resource directories
    std::array<agi_picture, 256> pictures;  // loaded pictures, by number
    std::array<agi_logic, 256> logics;      // loaded logics, by number
    std::array<agi_view, 256> views;        // loaded views, by number
    std::array<agi_sound, 256> sounds;      // loaded sounds, by number
    std::array<anim_object, MAX_OBJECTS> anim_objects = {};  // the animated objects; 0 is ego
};

// The context's record of the game (context.h).
extern game_state& state;

// Flags and variables. Numbers are 0..255 (callers keep them there).
int get_flag(int n);
void set_flag(int n, int value);
void toggle_flag(int n);
int get_var(int n);
void set_var(int n, int value);

// XORs the buffer with the game files' 11-character key (the AGDS key when
// agds_mode is on). Applying it twice restores the buffer.
void decrypt_text(uint8_t* buffer, size_t length);

void seed_random();
void seed_random_with(uint32_t t);
uint32_t next_random();
uint32_t random_below(uint32_t n);

// Row y of the default priority table: max(4, y / 12 + 1).
void set_default_priority_table();

}  // namespace korvel
