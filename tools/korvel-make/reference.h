// The reference of the logic language's commands: every test and action
// with its code, its arguments' kinds and a one-line description, from the
// command table itself.
#pragma once

#include <string>

namespace korvel::make {

enum class reference_format { text, markdown };

// The reference as `korvel-make reference` prints it, or as the Markdown
// page docs/commands.md holds.
std::string command_reference(reference_format format);

}  // namespace korvel::make
