// The picture decompiler: a picture resource back to korvel-make's picture
// source, when that source compiles to the same bytes (relative lines and
// splatter plots of mixed patterns have no such source).
#pragma once

#include <optional>
#include <string>

#include "source_text.h"

namespace korvel::make {

// The source of the picture, or none when no source gives its bytes.
std::optional<std::string> decompile_picture(const bytes& picture, const std::string& title);

}  // namespace korvel::make
