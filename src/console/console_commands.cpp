#include "console/console_commands.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>

#include "console/console.h"
#include "core/context.h"
#include "core/game_state.h"
#include "core/log.h"
#include "core/options.h"
#include "core/run_end.h"
#include "core/status.h"
#include "core/version.h"
#include "graphics/screen.h"
#include "logic/command_help.h"
#include "logic/command_table.h"
#include "logic/conditions.h"
#include "logic/debug_stops.h"
#include "logic/executor.h"
#include "logic/source_map.h"
#include "objects/sprites.h"
#include "resources/objects_file.h"
#include "resources/resource_access.h"
#include "sound/sound.h"

namespace korvel {

namespace {

constexpr int NO_MATCH = 255;
constexpr int LAST_NUMBER = 255;  // of a flag or a variable
constexpr int FLAGS_PER_LINE = 10;
constexpr int VARS_PER_LINE = 5;
constexpr int VARS_SHOWN = 255;   // variable 255 is left out of the dump

std::vector<console_command>& registry() { return ctx().console.registry; }

// Per process: the program's top fills these in once at start-up.
console_hooks hooks;

constexpr uint64_t LARGEST = std::numeric_limits<uint64_t>::max();

unsigned digit_value(char c) {
    const unsigned char u = (unsigned char)c;
    if (std::isdigit(u)) return unsigned(u - '0');
    if (std::isalpha(u)) return unsigned(std::tolower(u) - 'a' + 10);
    return 99;
}

// The digits of the base from text[at] on, with at moved past them. A
// number past 64 bits reads as the largest one.
uint64_t read_digits(std::string_view text, size_t& at, unsigned base) {
    uint64_t value = 0;
    for (; at < text.size(); ++at) {
        const unsigned digit = digit_value(text[at]);
        if (digit >= base) break;
        value = value > (LARGEST - digit) / base ? LARGEST : value * base + digit;
    }
    return value;
}

// An unsigned number as C's strtoul reads it in base 0: hexadecimal after
// "0x", octal after a leading 0, decimal otherwise, up to the first
// character that is not a digit of the base (no digit at all reads 0).
// end, when given, receives the position of that character.
uint64_t read_number(std::string_view text, size_t* end = nullptr) {
    size_t at = text.find_first_not_of(' ');
    if (end) *end = text.size();
    if (at == std::string_view::npos) return 0;
    unsigned base = 10;
    const bool hex_prefix = text.size() > at + 2 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X');
    if (hex_prefix && digit_value(text[at + 2]) < 16) {
        base = 16;
        at += 2;
    } else if (text[at] == '0') {
        base = 8;
    }
    const uint64_t value = read_digits(text, at, base);
    if (end) *end = at;
    return value;
}

std::string trimmed(std::string_view line) {
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) return "";
    return std::string(line.substr(first, line.find_last_not_of(' ') - first + 1));
}

// The pieces of the line between spaces: the name and at most five arguments.
std::vector<std::string> split_words(const std::string& line) {
    std::vector<std::string> words;
    size_t at = 0;
    while (words.size() <= MAX_COMMAND_ARGS) {
        at = line.find_first_not_of(' ', at);
        if (at == std::string::npos) break;
        const size_t end = std::min(line.find(' ', at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// The value of "f5=1" or "v30=0x10", or nothing, with a line saying why,
// when the text is not a number the flag or variable can take: a flag is
// 0 or 1, a variable 0 to 255.
std::optional<uint8_t> assigned_value(char kind, const std::string& line, std::string_view text) {
    size_t end = 0;
    const uint64_t value = read_number(text, &end);
    if (text.empty()) {
        console_print("%s: no number; nothing set\n", line.c_str());
        return std::nullopt;
    }
    if (end != text.size()) {
        console_print("%s: %s is not a number; nothing set\n", line.c_str(), std::string(text).c_str());
        return std::nullopt;
    }
    if (kind == 'f' && value > 1) {
        console_print("%s: a flag is 0 or 1; nothing set\n", line.c_str());
        return std::nullopt;
    }
    if (value > LAST_NUMBER) {
        console_print("%s: a variable holds 0 to 255; nothing set\n", line.c_str());
        return std::nullopt;
    }
    return uint8_t(value);
}

// "f5", "v30", "f5=1", "v30=0x10": the result, or nothing when the line is
// not of that form and is taken as a command name.
std::optional<int> eval_flag_or_variable(const std::string& line) {
    const char kind = line[0];
    if ((kind != 'f' && kind != 'v') || line.size() < 2 || !std::isdigit((unsigned char)line[1])) return std::nullopt;
    size_t end = 1;
    const uint64_t n = read_digits(line, end, 10);
    const bool form = end == line.size() || line[end] == '=';
    if (form && n > LAST_NUMBER) {
        console_print("%s: %s are numbered 0 to 255\n", line.c_str(), kind == 'f' ? "flags" : "variables");
        return NO_MATCH;
    }
    if (end == line.size()) {
        if (kind == 'f') console_print(get_flag(int(n)) ? "TRUE\n" : "FALSE\n");
        else console_print("%3d\n", get_var(int(n)));
        return 0;
    }
    if (line[end] != '=') return std::nullopt;
    const std::optional<uint8_t> value = assigned_value(kind, line, std::string_view(line).substr(end + 1));
    if (!value) return 0;
    if (kind == 'f') set_flag(int(n), *value);
    else set_var(int(n), *value);
    return 0;
}

// An action of the logics with its argument bytes. It runs outside any
// logic: a message it fetches comes from the logic run last. An argument
// that is not a byte is refused rather than cut to its low 8 bits, which
// would send "new.room 300" to room 44.
void run_action(int code, const command_args& args) {
    const agi_command& row = action_command(code);
    if (args.size() != row.arg_count) {
        console_print("AGI command wants %d arguments\n", int(row.arg_count));
        return;
    }
    std::array<uint8_t, MAX_ARGS> block = {};
    for (size_t i = 0; i < args.size(); ++i) {
        size_t end = 0;
        const uint64_t value = read_number(args[i], &end);
        if (end != args[i].size() || value > 255) {
            console_print("%s: %s is not a number from 0 to 255; not run\n", row.name, args[i].c_str());
            return;
        }
        block[i] = uint8_t(value);
    }
    call_action(code, block.data());
}

// Exactly one argument, "on" or "off" as written.
std::optional<bool> on_or_off(const command_args& args) {
    if (args.size() != 1) return std::nullopt;
    if (args[0] == "on") return true;
    if (args[0] == "off") return false;
    return std::nullopt;
}

// The commands.

int show_agi_version(const command_args&) {
    const int v = current_loader() ? current_loader()->version : 0;
    const int major = (v >> 12) & 15;
    if (major == 2) console_print("%x.%03x\n", major, v & 0xFFF);
    else console_print("%x.002.%03x\n", major, v & 0xFFF);
    return 0;
}

int resume(const command_args&) {
    debugger().debug_mode = false;
    debugger().debug_steps = 0;
    return 0;
}

int stop(const command_args&) {
    debugger().debug_mode = true;
    debugger().debug_steps = 0;
    return 0;
}

int show_crc(const command_args&) {
    console_print("0x%05x\n", unsigned(state.crc));
    return 0;
}

// After a dump, with the game's map: each number its sources name, with
// its name and value.
void print_named(char kind, std::string (*value)(int n)) {
    for (int n = 0; n <= LAST_NUMBER; ++n) {
        const std::string* name = name_in_game(kind, n);
        if (name == nullptr) continue;
        const std::string number = kind + std::to_string(n);
        console_print("%-4s %-24s %s\n", number.c_str(), name->c_str(), value(n).c_str());
    }
}

int dump_flags(const command_args&) {
    std::string line = "    ";
    for (int i = 0; i < FLAGS_PER_LINE; ++i) line += std::to_string(i) + " ";
    console_print("%s\n", line.c_str());
    for (int first = 0; first <= LAST_NUMBER; first += FLAGS_PER_LINE) {
        char number[8];
        std::snprintf(number, sizeof number, "%3d ", first);
        line = number;
        for (int n = first; n < first + FLAGS_PER_LINE && n <= LAST_NUMBER; ++n) line += get_flag(n) ? "T " : "F ";
        console_print("%s\n", line.c_str());
    }
    print_named('f', [](int n) { return std::string(get_flag(n) ? "TRUE" : "FALSE"); });
    return 0;
}

// The lines that are not commands of the list: flags, variables, actions.
constexpr const char* FORMS[][2] = {
    {"fN vN", "Show flag N or variable N"},
    {"fN=X", "Set flag N to 0 or 1"},
    {"vN=X", "Set variable N to 0..255 (0x10)"},
    {"ACTION", "Run a logic action: new.room 5"},
};

int help(const command_args& args) {
    if (args.empty()) {
        console_print("Command Description\n");
        console_print("------- --------------------------------\n");
        for (const auto& form : FORMS) console_print("%-8s%s\n", form[0], form[1]);
        for (const console_command& c : registry()) console_print("%-8s%s\n", c.name.c_str(), c.description.c_str());
        return 0;
    }
    for (const console_command& c : registry()) {
        if (c.name != args[0]) continue;
        console_print("%s\n", c.description.c_str());
        return 0;
    }
    if (const int code = find_action(args[0].c_str()); code >= 0) {
        console_print("%s", reference_line(false, code).c_str());
        return 0;
    }
    if (const int code = find_test(args[0].c_str()); code > 0) {
        console_print("%s", reference_line(true, code).c_str());
        return 0;
    }
    console_print("Unknown command or no help available\n");
    return 0;
}

int set_hires(const command_args& args) {
    const std::optional<bool> on = on_or_off(args);
    if (!on) {
        console_print("Usage: hires on|off\n");
        return 0;
    }
    options.hires_mode = *on;
    erase_all_sprites();
    show_game_area();
    draw_all_sprites();
    return 0;
}

// A debugger switch: "on" or "off", or the usage line and no change.
int set_switch(const command_args& args, bool& setting, const char* usage) {
    const std::optional<bool> on = on_or_off(args);
    if (on) setting = *on;
    else console_print("%s", usage);
    return 0;
}

int set_logic0_trace(const command_args& args) {
    return set_switch(args, debugger().trace_logic0, "Usage: logic0 on|off\n");
}

// The console waits on without a game: a game recognised but not loaded
// has nothing to warn the player about.
void report_load_failure(const std::string& cause) {
    if (!cause.empty()) console_print("%s\n", cause.c_str());
    console_print("AGI game load failed.\n");
    state.listed_version = -1;
}

// Only before any game: the console alone is waiting for one.
int load(const command_args& args) {
    stop_sound();
    if (launch.folder_given || state.run_state > 0) {
        console_print("AGI game already loaded.\n");
        return 0;
    }
    const std::string* folder = args.empty() ? nullptr : &args[0];
    console_print("Opening \"%s\".\n", folder ? folder->c_str() : ".");
    std::string cause;
    if (!hooks.detect_game || !hooks.load_game) {
        report_load_failure("no game can be loaded here");
        return 0;
    }
    if (hooks.detect_game(folder, cause) != STATUS_OK || hooks.load_game(cause) != STATUS_OK) {
        report_load_failure(cause);
        return 0;
    }
    state.run_state = 2;
    console_print("AGI game successfully loaded.\n");
    console_prompt();
    return 0;
}

int list_objects(const command_args&) {
    for (int i = 0; i < state.object_count; ++i)
        console_print("%3d]%-24s(%3d)\n", i, get_item_name(i).c_str(), get_item_room(i));
    return 0;
}

int set_opcode_dump(const command_args& args) {
    return set_switch(args, debugger().show_opcodes, "Usage: opcode on|off\n");
}

// Ends the run at once: it unwinds to the program's top, which shuts down.
int quit(const command_args&) { end_run(STATUS_OK); }

int step(const command_args& args) {
    const uint64_t steps = args.empty() ? 1 : read_number(args[0]);
    debugger().debug_mode = true;
    debugger().debug_steps = int32_t(std::min<uint64_t>(steps, std::numeric_limits<int32_t>::max()));
    return 0;
}

int dump_vars(const command_args&) {
    for (int first = 0; first < VARS_SHOWN; first += VARS_PER_LINE) {
        std::string line;
        for (int n = first; n < first + VARS_PER_LINE; ++n) {
            char entry[16];
            std::snprintf(entry, sizeof entry, "%03d:%3d ", n, get_var(n));
            line += entry;
        }
        console_print("%s\n", line.c_str());
    }
    print_named('v', [](int n) { return std::to_string(get_var(n)); });
    return 0;
}

int show_version(const command_args&) {
    console_print("%s\n", KORVEL_VERSION);
    return 0;
}

// Decimal digits alone (the trace shows logic 8 as 008, which is no octal
// number here), up to max; nothing otherwise.
std::optional<int> decimal(std::string_view text, int max) {
    size_t end = 0;
    const uint64_t value = read_digits(text, end, 10);
    if (text.empty() || end != text.size() || value > uint64_t(max)) return std::nullopt;
    return int(value);
}

// Hexadecimal digits, as the trace shows offsets, with or without 0x.
std::optional<int> hexadecimal(std::string_view text, int max) {
    if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
    size_t end = 0;
    const uint64_t value = read_digits(text, end, 16);
    if (text.empty() || end != text.size() || value > uint64_t(max)) return std::nullopt;
    return int(value);
}

void announce_break(int logic, int32_t offset) {
    const int number = add_break(logic, offset);
    console_print("Break %d at %s\n", number, code_place_text(logic, offset).c_str());
}

// FILE:LINE of the game's map: a break where the line's code begins in
// each logic that has it.
int break_at_line(const std::string& where) {
    const size_t colon = where.rfind(':');
    const std::optional<int> line = decimal(std::string_view(where).substr(colon + 1), INT32_MAX);
    if (colon == 0 || !line || *line == 0) {
        console_print("break %s: expected FILE:LINE, as room3.logic:14\n", where.c_str());
        return 0;
    }
    int32_t found = *line;
    std::string problem;
    const std::vector<line_code> code = code_of_line(where.substr(0, colon), found, problem);
    if (code.empty()) console_print("break %s: %s\n", where.c_str(), problem.c_str());
    for (const line_code& c : code) announce_break(c.logic, c.offset);
    return 0;
}

// A break stops where a statement begins: an offset inside one (a test of
// an IF's condition list, an argument) would never stop, so it is refused
// when the logic is loaded and can be read. An unloaded logic's offset is
// taken as it is.
bool break_place_checked(int logic, int32_t offset) {
    const std::vector<int32_t> starts = statement_offsets(logic);
    if (starts.empty() || std::binary_search(starts.begin(), starts.end(), offset)) return true;
    const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
    if (after == starts.begin()) {
        console_print("break: logic %d's code begins at %04x\n", logic, unsigned(starts.front()));
        return false;
    }
    console_print("break: no statement of logic %d begins at %04x; the one around it begins at %04x\n", logic,
                  unsigned(offset), unsigned(*std::prev(after)));
    return false;
}

int set_break(const command_args& args) {
    if (args.size() == 1 && args[0].find(':') != std::string::npos) return break_at_line(args[0]);
    if (args.size() != 2) {
        console_print("Usage: break LOGIC OFFSET | break FILE:LINE\n");
        return 0;
    }
    const std::optional<int> logic = decimal(args[0], LAST_NUMBER);
    const std::optional<int> offset = hexadecimal(args[1], 0xFFFF);
    if (!logic) console_print("break: %s is not a logic number from 0 to 255\n", args[0].c_str());
    else if (!offset) console_print("break: %s is not an offset in hexadecimal, as the trace shows\n", args[1].c_str());
    else if (break_place_checked(*logic, *offset)) announce_break(*logic, *offset);
    return 0;
}

// Each line, or what there is instead when there is none.
int print_lines(const std::vector<std::string>& lines, const char* none) {
    if (lines.empty()) console_print("%s\n", none);
    for (const std::string& line : lines) console_print("%s\n", line.c_str());
    return 0;
}

int list_stops(const command_args&) { return print_lines(stop_lines(), "No breaks or watches"); }

int delete_stop_numbered(const command_args& args) {
    const std::optional<int> number = args.size() == 1 ? decimal(args[0], INT32_MAX) : std::nullopt;
    if (!number) console_print("Usage: delete N, a number breaks lists\n");
    else if (delete_stop(*number)) console_print("Deleted %d\n", *number);
    else console_print("delete: no break or watch %d\n", *number);
    return 0;
}

// vN, fN, or a name the game's map gives a variable or a flag.
int set_watch(const command_args& args) {
    if (args.size() != 1) {
        console_print("Usage: watch vN | watch fN | watch NAME\n");
        return 0;
    }
    const std::string& what = args[0];
    const char kind = what[0];
    std::optional<int> number;
    if ((kind == 'v' || kind == 'f') && what.size() > 1 && std::isdigit((unsigned char)what[1]))
        number = decimal(std::string_view(what).substr(1), LAST_NUMBER);
    bool flag = kind == 'f';
    if (!number) {
        const int v = number_named('v', what);
        const int f = number_named('f', what);
        flag = v < 0 && f >= 0;
        if (v >= 0 || f >= 0) number = flag ? f : v;
    }
    if (!number) {
        console_print("watch: %s is no vN or fN (0 to 255)%s\n", what.c_str(),
                      have_source_map() ? " or name of the map" : "");
        return 0;
    }
    const int n = add_watch(flag, *number);
    console_print("Watch %d: %s\n", n, watch_text(flag, *number).c_str());
    return 0;
}

int where(const command_args&) { return print_lines(call_chain(), "No logic is running"); }

struct command_row {
    const char* name;
    const char* description;
    command_handler handler;
};

// The console's commands in the order help lists them.
constexpr command_row COMMANDS[] = {
    {"agiver", "Show emulated Sierra AGI version", show_agi_version},
    {"cont", "Resume interpreter execution", resume},
    {"debug", "Stop interpreter execution", stop},
    {"crc", "Show AGI game CRC", show_crc},
    {"flags", "Dump all AGI flags", dump_flags},
    {"help", "List available commands", help},
    {"hires", "Turn hi-res mode on/off", set_hires},
    {"logic0", "Turn logic 0 debugging on/off", set_logic0_trace},
    {"load", "Load AGI game", load},
    {"objs", "List all objects and locations", list_objects},
    {"opcode", "Turn opcodes on/off in debug", set_opcode_dump},
    {"quit", "Quit the interpreter", quit},
    {"step", "Execute the next AGI instruction", step},
    {"vars", "Dump all AGI variables", dump_vars},
    {"ver", "Show interpreter version", show_version},
    {"break", "Stop at LOGIC OFFSET, FILE:LINE", set_break},
    {"breaks", "List the breaks and watches", list_stops},
    {"delete", "Delete break or watch N", delete_stop_numbered},
    {"watch", "Stop when vN or fN changes", set_watch},
    {"where", "Show the chain of logic calls", where},
};

}  // namespace

void register_command(const std::string& name, const std::string& description, command_handler handler) {
    registry().push_back({name, description, handler});
}

void register_console_commands() {
    registry().clear();
    for (const command_row& row : COMMANDS) register_command(row.name, row.description, row.handler);
    debugger().debug_mode = false;
    debugger().show_opcodes = false;
    debugger().trace_logic0 = true;
    set_show_priority(0);
    start_console();
}

namespace {

// A line that names nothing says which word was not understood.
int eval_command(const std::string& line) {
    if (const std::optional<int> result = eval_flag_or_variable(line)) return *result;
    const std::vector<std::string> words = split_words(line);
    const command_args args(words.begin() + 1, words.end());
    for (const console_command& c : registry()) {
        if (c.name != words[0] || !c.handler) continue;
        c.handler(args);
        return 0;
    }
    const int code = find_action(words[0].c_str());
    if (code >= 0) {
        run_action(code, args);
        return 0;
    }
    if (find_test(words[0].c_str()) > 0)
        console_print("%s is a test: only actions run here\n", words[0].c_str());
    else
        console_print("%s: no command or action of that name (help lists them)\n", words[0].c_str());
    return NO_MATCH;
}

}  // namespace

int eval_console_line(std::string_view text) {
    const std::string line = trimmed(text);
    if (line.empty()) return 0;
    const int result = eval_command(line);
    note_watched_values();
    return result;
}

void set_console_hooks(const console_hooks& given) { hooks = given; }

}  // namespace korvel
