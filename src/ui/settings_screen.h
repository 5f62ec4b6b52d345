// Korvel's settings screen, drawn in the style of the game's text windows
// as the slot dialog is: a row a setting, its value beside it. Up and Down
// (or a click) choose a row, Left and Right step its value, Enter (or a
// click on the chosen row) takes the next one, round again after the last;
// Esc or the settings key closes it. Each change is handed to the row's
// apply at once. It waits as every other dialog does, without the game's
// clock, so the game goes on afterwards where it stood.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace korvel {

struct settings_row {
    std::string label;
    std::vector<std::string> values;
    int chosen = 0;  // the value shown, an index into values
    // Shown beside the value: when a change takes effect, if not at once
    // ("next sound", "next start"); "" for at once. A row without values
    // (nothing to choose here) shows it in their place.
    std::string when;
    // Called with the newly chosen value; returns when it takes effect.
    std::function<std::string(int chosen)> apply;
};

// Runs the screen until it is closed; the rows keep the values chosen. The
// screen under it is put back.
void run_settings_screen(std::vector<settings_row>& rows);

}  // namespace korvel
