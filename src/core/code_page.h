// Texts between UTF-8 (authors' sources, headless scripts, the terminal)
// and the games' own bytes, which the font draws in its character set:
// code page 437, the PC's own, or 866's Cyrillic letters where the font
// has them (graphics/font.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/screen_record.h"

namespace korvel {

// The byte of a character above 127 in the character set, or none when the
// font has no such character.
std::optional<uint8_t> code_page_byte(char32_t character, charset set = charset::cp437);

// The character a byte stands for in the character set.
char32_t code_page_character(uint8_t byte, charset set = charset::cp437);

// The code page's number, as players and authors name it: "437".
const char* code_page_name(charset set);

// A character in UTF-8.
std::string utf8_of(char32_t character);

// Where a UTF-8 text cannot be written in the character set.
struct code_page_fault {
    size_t at = 0;           // the byte offset in the text
    uint8_t byte = 0;        // the byte there
    char32_t character = 0;  // the character the font lacks; 0 when the bytes there are not UTF-8
};

// The UTF-8 text as the character set's bytes into out, ASCII as it is;
// the first fault, out then holding what came before it.
std::optional<code_page_fault> utf8_to_code_page(std::string_view utf8, std::string& out,
                                                 charset set = charset::cp437);

// What is wrong, for a message: "the byte 0xFF is not UTF-8", "the character
// € (U+20AC) is not in the games' font (code page 437)".
std::string code_page_fault_text(const code_page_fault& fault, charset set = charset::cp437);

// A text of the character set's bytes as UTF-8.
std::string code_page_to_utf8(std::string_view text, charset set = charset::cp437);

}  // namespace korvel
