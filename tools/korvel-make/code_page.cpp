/*
 * Converts a source with one call to utf8_to_code_page and, on a fault, works out the line and
 * column from the output produced so far.
 */
#include "code_page.h"

#include <algorithm>
#include <optional>

#include "core/code_page.h"
#include "source_text.h"

namespace korvel::make {

std::string source_in_code_page(std::string_view s, const std::string& file) {
    if (s.starts_with("\xEF\xBB\xBF")) s.remove_prefix(3);
    std::string out;
    const std::optional<code_page_fault> fault = utf8_to_code_page(s, out);
    if (!fault) return out;
    // Each character before the fault is one byte of out.
    const int line = 1 + int(std::count(out.begin(), out.end(), '\n'));
    const size_t line_start = out.rfind('\n') == std::string::npos ? 0 : out.rfind('\n') + 1;
    const int column = 1 + int(out.size() - line_start);
    std::string text = code_page_fault_text(*fault);
    if (fault->character == 0) text += ": save the source as UTF-8";
    throw compile_error(file, line, column, text);
}

}  // namespace korvel::make
