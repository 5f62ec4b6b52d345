// Texts between the authors' UTF-8 sources and the games' code page 437,
// the PC's own character set that the games' font draws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvel::make {

// The code page 437 byte of a character above 127, or none when the font
// has no such character.
std::optional<uint8_t> code_page_byte(char32_t character);

// The character a byte above 127 stands for.
char32_t code_page_character(uint8_t byte);

// A UTF-8 source as code page 437: a byte-order mark at the start is
// skipped, ASCII stays as it is; compile_error (at the line and column)
// for a character the font lacks or bytes that are not UTF-8.
std::string source_in_code_page(std::string_view utf8, const std::string& file);

// A code page 437 text as UTF-8, for the sources the decompiler writes.
std::string code_page_to_utf8(std::string_view text);

}  // namespace korvel::make
