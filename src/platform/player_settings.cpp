/*
 * Builds the rows of the settings screen from the values in force and gives each changeable row a
 * function that carries out the player's choice. A choice goes to the settings file and to the
 * running program, and the answer tells the row when it takes effect. The rows are built afresh at
 * each opening, so choices the program cannot report back are kept in chosen_here for the life of
 * the process.
 */
#include "platform/player_settings.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/options.h"
#include "core/platform_driver.h"
#include "core/settings.h"
#include "core/sound_record.h"
#include "graphics/screen.h"
#include "savegame/save_game.h"
#include "sound/sound.h"
#include "ui/settings_screen.h"

namespace korvel {

namespace {

constexpr char AT_ONCE[] = "";
constexpr char NEXT_SOUND[] = "next sound";
constexpr char NEXT_START[] = "next start";
constexpr int VOLUME_STEP = 10;
constexpr int MAX_SCALE = 8;

// Per process, as the screen is: whether it is open, and the values chosen
// on it, by key, with when each takes effect.
struct chosen_value {
    std::string value;
    std::string when;
};
bool screen_open = false;
std::map<std::string, chosen_value> chosen_here;

// A value missing from the list selects the first entry: a launch scale of 9 shows as 1, since the
// list ends at 8.
int index_of(const std::vector<std::string>& values, const std::string& value) {
    const auto found = std::find(values.begin(), values.end(), value);
    return found == values.end() ? 0 : int(found - values.begin());
}

// A row whose values are the settings file's own words. now is the value
// in force; when it is not read from the running program (live false), or
// a value chosen here waits for the next start, the value chosen shows.
settings_row word_row(const char* label, const char* key, std::vector<std::string> values, const std::string& now,
                      bool live, const char* when, std::function<std::string(const std::string&)> apply) {
    settings_row row{label, std::move(values), 0, when, nullptr};
    const auto held = chosen_here.find(key);
    // Full screen is live, so a change made at once is read back from the driver, but one the
    // driver refused shows the player's choice with its "next start" note.
    const bool held_shows = held != chosen_here.end() && (!live || held->second.when == NEXT_START);
    row.chosen = index_of(row.values, held_shows ? held->second.value : now);
    if (held_shows) row.when = held->second.when;
    // The list is copied from row.values because the parameter was moved from above. The function
    // owns its copies, since it is called after word_row has returned.
    row.apply = [values = row.values, key = std::string(key), apply](int chosen) {
        const std::string& value = values[size_t(chosen)];
        write_setting(key, value);
        const std::string taking = apply(value);
        // Recorded after apply, whose answer decides whether the choice overrides a live value at
        // the next opening.
        chosen_here[key] = {value, taking};
        return taking;
    };
    return row;
}

std::string on_off(bool on) { return on ? "on" : "off"; }

// Steps of ten, and the volume in force between them when --volume chose one.
settings_row volume_row() {
    std::vector<int> levels;
    for (int v = 0; v <= FULL_VOLUME; v += VOLUME_STEP) levels.push_back(v);
    // A volume of 35 goes between 30 and 40, so the row can show it exactly instead of falling on
    // a neighbour.
    if (device_volume() % VOLUME_STEP != 0)
        levels.insert(std::upper_bound(levels.begin(), levels.end(), device_volume()), device_volume());
    std::vector<std::string> values;
    for (const int v : levels) values.push_back(std::to_string(v) + " %");
    settings_row row{"Volume", values, 0, AT_ONCE, nullptr};
    row.chosen = int(std::find(levels.begin(), levels.end(), device_volume()) - levels.begin());
    // The index picks from the numeric levels, so the " %" of the shown text never reaches the
    // device or the settings file. No entry in chosen_here is needed, as the next opening asks the
    // device again.
    row.apply = [levels](int chosen) {
        set_device_volume(levels[size_t(chosen)]);
        write_setting("Volume", std::to_string(levels[size_t(chosen)]));
        return std::string(AT_ONCE);
    };
    return row;
}

std::string apply_palette(const std::string& name) {
    change_palette(name);
    return AT_ONCE;
}

std::string apply_sound_mode(const std::string& name) {
    options.sound_mode = sound_mode_named(name);
    return NEXT_SOUND;
}

std::string apply_autosave(const std::string& on) {
    set_autosave(on == "on");
    return AT_ONCE;
}

// The text comes from the row's own list of whole numbers, so stoi has a valid number to read. The
// driver's answer selects the note.
std::string apply_scale(const std::string& scale) { return platform().set_scale(std::stoi(scale)) ? AT_ONCE : NEXT_START; }

std::string apply_fullscreen(const std::string& on) { return platform().set_fullscreen(on == "on") ? AT_ONCE : NEXT_START; }

// Nothing is applied here: word_row has already written the name to the settings file.
std::string apply_renderer(const std::string&) { return NEXT_START; }

std::vector<settings_row> rows_in_force() {
    std::vector<std::string> scales;
    for (int s = 1; s <= MAX_SCALE; ++s) scales.push_back(std::to_string(s));
    const std::string sound = options.sound_mode == SOUND_MODE_PCJR ? "pcjr" : "korvel";
    const std::string renderer = launch.renderer.empty() ? "auto" : launch.renderer;
    const std::string fullscreen = on_off(platform().in_fullscreen());
    const platform_driver::window_changes now = platform().changeable();
    std::vector<settings_row> rows;
    rows.push_back(word_row("Palette", "Palette", {"korvel", "ega"}, palette_name(), true, AT_ONCE, apply_palette));
    rows.push_back(word_row("Sound", "Sound", {"korvel", "pcjr"}, sound, true, NEXT_SOUND, apply_sound_mode));
    rows.push_back(volume_row());
    rows.push_back(word_row("Autosave", "Autosave", {"off", "on"}, on_off(autosave_on()), true, AT_ONCE, apply_autosave));
    // Scale and renderer come from the launch options and are passed as not live, so a choice made
    // on this screen shows in their place.
    rows.push_back(word_row("Scale", "Scale", scales, std::to_string(launch.scale), false,
                            now.scale ? AT_ONCE : NEXT_START, apply_scale));
    rows.push_back(word_row("Full screen", "Fullscreen", {"off", "on"}, fullscreen, true,
                            now.fullscreen ? AT_ONCE : NEXT_START, apply_fullscreen));
    // With a note from the driver, the renderer row has no values and no apply function and only
    // shows that note.
    if (now.renderer_note) rows.push_back(settings_row{"Renderer", {}, 0, now.renderer_note, nullptr});
    else
        rows.push_back(word_row("Renderer", "Renderer", {"auto", "software", "accelerated"}, renderer, false,
                                NEXT_START, apply_renderer));
    return rows;
}

}  // namespace

bool open_settings_screen() {
    if (screen_open) return false;
    // The destructor lowers the flag on every way out, an exception included; left raised, it
    // would refuse the screen for the rest of the process.
    struct open_while_here {
        open_while_here() { screen_open = true; }
        ~open_while_here() { screen_open = false; }
    } open;
    std::vector<settings_row> rows = rows_in_force();
    run_settings_screen(rows);
    return true;
}

}  // namespace korvel
