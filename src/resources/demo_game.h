// Lantern Hill, the small game that comes with Korvel, built from demo/ by
// korvel-make: what --demo plays and the folder chooser offers first.
#pragma once

#include <string>

namespace korvel {

// How the folder chooser lists it.
constexpr const char* DEMO_TITLE = "Lantern Hill (demo game)";

// The demo game's folder, beside the program in the build tree or in
// share/korvel once installed; "" when it is not there.
std::string demo_folder();

}  // namespace korvel
