#include "platform/headless/state_dump.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <optional>
#include <vector>

#include "console/console.h"
#include "core/atomic_file.h"
#include "core/failure.h"
#include "core/game_state.h"
#include "graphics/text.h"

namespace korvel {

namespace {

// Game texts are bytes, not UTF-8: every byte outside printable ASCII is
// written as \u00XX so the file stays valid JSON and loses nothing.
std::string json_string(const std::string& text) {
    std::string out = "\"";
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c >= 32 && c < 127) {
            out += char(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        }
    }
    return out + "\"";
}

// Builds one JSON object, a field a line, in the order the fields are added.
class json_object {
public:
    void add(const char* name, int value) { field(name, std::to_string(value)); }
    void add(const char* name, const std::string& value) { field(name, json_string(value)); }
    void add(const char* name, const std::vector<int>& values) {
        std::string list = "[";
        for (size_t i = 0; i < values.size(); ++i) {
            if (i) list += ", ";
            list += std::to_string(values[i]);
        }
        field(name, list + "]");
    }
    // A value already written as JSON.
    void add_json(const char* name, const std::string& json) { field(name, json); }
    void add(const char* name, const std::optional<std::string>& value) {
        field(name, value ? json_string(*value) : "null");
    }
    void add(const char* name, const std::deque<std::string>& values) {
        std::string list = "[";
        for (size_t i = 0; i < values.size(); ++i) list += (i ? ", " : "") + json_string(values[i]);
        field(name, list + "]");
    }
    std::string text() const { return body + "\n}\n"; }

private:
    void field(const char* name, const std::string& value) {
        body += body.size() > 1 ? ",\n  " : "\n  ";
        body += json_string(name) + ": " + value;
    }
    std::string body = "{";
};

std::vector<int> all_vars() {
    return std::vector<int>(state.vars.begin(), state.vars.end());
}

std::vector<int> set_flags() {
    std::vector<int> numbers;
    for (int n = 0; n < 256; ++n)
        if (get_flag(n)) numbers.push_back(n);
    return numbers;
}

// One object on one line: {"number": 1, "x": 20, ...}; ego has no number
// (-1). The number is the table index, which the record's own field only
// matches once a room has been entered.
std::string object_json(const anim_object& o, int number) {
    std::string text = "{";
    if (number >= 0) text += "\"number\": " + std::to_string(number) + ", ";
    text += "\"x\": " + std::to_string(o.x) + ", \"y\": " + std::to_string(o.y);
    text += ", \"view\": " + std::to_string(o.view_number) + ", \"loop\": " + std::to_string(o.loop_number);
    text += ", \"cel\": " + std::to_string(o.cel_number) + ", \"direction\": " + std::to_string(o.direction);
    text += ", \"motion\": " + std::to_string(o.motion) + ", \"priority\": " + std::to_string(o.priority);
    text += ", \"flags\": " + std::to_string(o.flags);
    return text + "}";
}

// The animated objects in table order, ego included.
std::string animated_objects_json() {
    std::string list = "[";
    for (int i = 0; i < MAX_OBJECTS; ++i) {
        if (!(state.anim_objects[size_t(i)].flags & OBJ_ANIMATED)) continue;
        list += list.size() > 1 ? ",\n    " : "\n    ";
        list += object_json(state.anim_objects[size_t(i)], i);
    }
    return list.size() > 1 ? list + "\n  ]" : "[]";
}

}  // namespace

std::string state_json() {
    json_object object;
    object.add("room", get_var(0));
    object.add("score", get_var(3));
    object.add("vars", all_vars());
    object.add("flags", set_flags());
    object.add_json("ego", object_json(state.anim_objects[0], -1));
    object.add_json("objects", animated_objects_json());
    object.add("input_mode", int(state.input_mode));
    object.add("game_id", std::string(state.game_id, strnlen(state.game_id, sizeof state.game_id)));
    object.add("status_line", status_line_text());
    object.add("window", window_text());
    object.add("messages", message_history());
    object.add_json("messages_dropped", std::to_string(messages_dropped()));
    const std::vector<std::string> lines = console_lines();
    object.add("console", std::deque<std::string>(lines.begin(), lines.end()));
    object.add_json("console_open", console_open() ? "true" : "false");
    return object.text();
}

bool write_state_file(const std::string& path) {
    std::string error;
    if (write_file_atomically(path, state_json(), {}, error)) return true;
    console_print("headless: %s\n", error.c_str());
    note_failure(error);
    return false;
}

}  // namespace korvel
