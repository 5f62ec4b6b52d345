#include "platform/headless/state_dump.h"

#include <cstring>
#include <ctime>
#include <optional>

#include <nlohmann/json.hpp>

#include "console/console.h"
#include "core/anim_object.h"
#include "core/atomic_file.h"
#include "core/failure.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/reserved.h"
#include "graphics/text.h"
#include "resources/objects_file.h"
#include "savegame/save_paths.h"
#include "savegame/save_slots.h"
#include "ui/message_window.h"

namespace korvel {

namespace {

using json = nlohmann::ordered_json;

// Game texts are bytes, not UTF-8: each byte becomes the code point of the
// same value, which the ASCII-only dump writes as \u00XX, so the file stays
// valid JSON and a reader gets every byte back.
std::string code_points(const std::string& text) {
    std::string utf8;
    for (const unsigned char c : text) {
        if (c < 0x80) {
            utf8 += char(c);
        } else {
            utf8 += char(0xC0 | (c >> 6));
            utf8 += char(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

json game_text(const std::optional<std::string>& text) { return text ? json(code_points(*text)) : json(nullptr); }

json set_flags() {
    json numbers = json::array();
    for (int n = 0; n < 256; ++n)
        if (get_flag(n)) numbers.push_back(n);
    return numbers;
}

json object_json(const anim_object& o) {
    return {{"x", o.x},
            {"y", o.y},
            {"view", o.view_number},
            {"loop", o.loop_number},
            {"cel", o.cel_number},
            {"direction", o.direction},
            {"motion", o.motion},
            {"priority", o.priority},
            {"flags", o.flags}};
}

// The animated objects in table order, ego included. The number is the
// table index, which the record's own field only matches once a room has
// been entered.
json animated_objects() {
    json list = json::array();
    for (int i = 0; i < MAX_OBJECTS; ++i) {
        const anim_object& o = state.anim_objects[size_t(i)];
        if (!(o.flags & OBJ_ANIMATED)) continue;
        json entry = {{"number", i}};
        entry.update(object_json(o));
        list.push_back(std::move(entry));
    }
    return list;
}

// The game's items in the object file's order, with the room each is in
// (255: ego carries it).
json inventory() {
    json list = json::array();
    const std::vector<inv_item>& items = inventory_items();
    for (size_t i = 0; i < items.size(); ++i)
        list.push_back({{"number", i}, {"name", code_points(items[i].item_name)}, {"room", items[i].item_room}});
    return list;
}

json messages() {
    json list = json::array();
    for (const std::string& text : message_history()) list.push_back(code_points(text));
    return list;
}

json console_text() {
    json list = json::array();
    for (const std::string& line : console_lines()) list.push_back(code_points(line));
    return list;
}

// The used slots of the running game's save folder, with the local time
// each was saved.
json save_slots() {
    json list = json::array();
    std::string home;
    if (state.game_dir.empty() || get_home_dir(home) != 0) return list;
    for (const save_slot& slot : list_slots(home, false)) {
        if (!slot.used || slot.unreadable) continue;
        const std::time_t when = std::time_t(slot.saved_at);
        char time_text[32] = "";
        if (const std::tm* local = std::localtime(&when)) std::strftime(time_text, sizeof time_text, "%Y-%m-%d %H:%M:%S", local);
        list.push_back({{"slot", slot.number}, {"description", code_points(slot.description)}, {"time", time_text}});
    }
    return list;
}

}  // namespace

std::string state_json() {
    const json object = {
        {"room", get_var(VAR_ROOM)},
        {"score", get_var(VAR_SCORE)},
        {"vars", state.vars},
        {"flags", set_flags()},
        {"ego", object_json(state.anim_objects[EGO])},
        {"objects", animated_objects()},
        {"input_mode", int(state.input_mode)},
        {"game_id", code_points(std::string(state.game_id, strnlen(state.game_id, sizeof state.game_id)))},
        {"status_line", game_text(status_line_text())},
        {"window", game_text(window_text())},
        {"messages", messages()},
        {"messages_dropped", messages_dropped()},
        {"console", console_text()},
        {"console_open", console_open()},
        {"save_slots", save_slots()},
        {"inventory", inventory()},
    };
    return object.dump(2, ' ', true) + "\n";
}

bool write_state_file(const std::string& path) {
    std::string error;
    if (write_file_atomically(path, state_json(), {}, error)) return true;
    console_print("headless: %s\n", error.c_str());
    note_failure(error);
    return false;
}

}  // namespace korvel
