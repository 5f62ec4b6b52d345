// The Windows folder chooser: the shell's folder browser, which lets the
// player choose only a folder holding words.tok and starts at the folder
// chosen last (LastFolder under HKEY_CURRENT_USER\SOFTWARE\Vandrel), or,
// with none chosen yet or that one gone, at the folder offered (the demo
// game's).
#pragma once

#include <string>

namespace korvel {

// Shows the browser and returns the chosen folder in UTF-8, or "" after a
// cancel; stores the answer as LastFolder either way. Ends the run with
// STATUS_NO_CHOOSER (end_run) when the shell's allocator cannot be had.
std::string run_win32_folder_chooser(const std::string& offered);

}  // namespace korvel
