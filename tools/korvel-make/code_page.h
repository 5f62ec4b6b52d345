// The authors' UTF-8 sources in the games' code page 437 (core/code_page.h
// converts).
#pragma once

#include <string>
#include <string_view>

namespace korvel::make {

// A UTF-8 source as code page 437: a byte-order mark at the start is
// skipped, ASCII stays as it is; compile_error (at the line and column)
// for a character the font lacks or bytes that are not UTF-8.
std::string source_in_code_page(std::string_view utf8, const std::string& file);

}  // namespace korvel::make
