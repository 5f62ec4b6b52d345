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

struct parsed_word {
    uint16_t word_number = 65535;
    std::string text;
};

struct controller_key {
    uint8_t fired = 0;
    uint16_t code = 0;
};

struct game_state {
    int32_t run_state = 0;
    char file_prefix[9] = {};
    char game_id[9] = {};
    std::string game_dir;
    uint32_t crc = 0;
    int32_t listed_version = 0;
    std::array<uint8_t, 32> flags = {};
    std::array<uint8_t, 256> vars = {};
    int32_t horizon = 0;
    int32_t status_row = 0;
    int32_t input_row = 0;
    int32_t play_area_row = 0;
    int32_t input_len = 0;
    char input_text[INPUT_LENGTH + 1] = {};
    char last_input[INPUT_LENGTH + 1] = {};
    int32_t pending_key = 0;
    int32_t input_mode = 0;
    int32_t current_logic = 0;
    int32_t player_control = 0;
    int32_t quit_request = 0;
    int32_t status_line_on = 0;
    int32_t clock_on = 0;
    int32_t new_room_pending = 0;
    int32_t picture_shown = 0;
    int32_t input_line_drawn = 0;
    int32_t game_flags = 0;
    int32_t priority_base_set = 0;
    std::array<uint8_t, GAME_HEIGHT> priority_table = {};
    int32_t message_timer = 0;
    int32_t block_on = 0, block_x1 = 0, block_y1 = 0, block_x2 = 0, block_y2 = 0;
    int32_t window_on = 0, window_x1 = 0, window_y1 = 0, window_x2 = 0, window_y2 = 0;
    int32_t dialogue_open = 0;
    int32_t graphics_mode = 0;
    uint8_t cursor_char = 0;
    int32_t text_fg = 0, text_bg = 0;
    std::array<uint8_t, HIRES_WIDTH * GAME_HEIGHT> hires_buffer = {};
    std::array<uint8_t, GAME_WIDTH * GAME_HEIGHT> pic_buffer = {};
    std::array<parsed_word, MAX_PARSED_WORDS> parsed_words = {};
    int32_t parsed_count = 0;
    int32_t object_count = 0;
    std::array<controller_key, 256> key_map_ascii = {};
    std::array<controller_key, 256> key_map_scan = {};
    std::array<std::array<char, STRING_LENGTH + 1>, STRING_COUNT> strings = {};
    std::array<dir_entry, 256> dir_logic, dir_pic, dir_view, dir_sound;
    std::array<agi_picture, 256> pictures;
    std::array<agi_logic, 256> logics;
    std::array<agi_view, 256> views;
    std::array<agi_sound, 256> sounds;
    std::array<anim_object, MAX_OBJECTS> anim_objects = {};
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
