/*
 * Turns script text into commands and plays them out tick by tick. A line loses its comment and
 * outer blanks, its first word picks a row of command_table, and that row's parser fills a
 * script_command or returns an error text. load_script does this before the run for a script file
 * and for --keys, while script_reader does it a line at a time from a stream. script_runner plays
 * the stream's commands first and then the list, keeping its place in streamed, next and progress,
 * and acts on the program through script_actions.
 */
#include "platform/headless/script.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>

#include "core/code_page.h"
#include "core/failure.h"
#include "core/file_read.h"
#include "core/log.h"
#include "core/options.h"
#include "core/run_end.h"
#include "core/status.h"
#include "graphics/screen.h"
#include "input/keys.h"

namespace korvel {

namespace {

constexpr char UTF8_MARK[] = "\xEF\xBB\xBF";

// Names are compared in lower case on both sides, so the spelling here is free. The function keys
// have their code in the high byte, as Alt letters do.
struct key_name {
    const char* name;
    int code;
};

// The named keys of scripts, in key code order.
constexpr key_name key_names[] = {
    {"Backspace", KEY_BACKSPACE},
    {"Tab", KEY_TAB},
    {"Enter", KEY_ENTER},
    {"Esc", KEY_ESCAPE},
    {"Space", ' '},
    {"`", '`'},  // opens the console
    {"F1", 0x3B00},
    {"F2", 0x3C00},
    {"F3", 0x3D00},
    {"F4", 0x3E00},
    {"F5", 0x3F00},
    {"F6", 0x4000},
    {"F7", 0x4100},
    {"F8", 0x4200},
    {"F9", 0x4300},
    {"F10", 0x4400},
    {"Home", KEY_HOME},
    {"Up", KEY_UP},
    {"PgUp", KEY_PGUP},
    {"Left", KEY_LEFT},
    {"Center", KEY_CENTER},
    {"Right", KEY_RIGHT},
    {"End", KEY_END},
    {"Down", KEY_DOWN},
    {"PgDn", KEY_PGDN},
    {"Delete", KEY_DELETE},
    {"F11", KEY_POSITION_DISPLAY},
    {"F12", KEY_PRIORITY_VIEW},
};

// The cast matters: std::tolower is undefined for a negative char, which a UTF-8 byte is where
// char is signed.
std::string lower(std::string text) {
    for (char& c : text) c = char(std::tolower((unsigned char)c));
    return text;
}

// Text of nothing but blanks brings first up to last and gives "". Carriage returns count as
// blanks, so lines ending in CR LF parse like the others.
std::string trim(const std::string& text) {
    size_t first = 0, last = text.size();
    while (first < last && std::isspace((unsigned char)text[first])) ++first;
    while (last > first && std::isspace((unsigned char)text[last - 1])) --last;
    return text.substr(first, last - first);
}

std::vector<std::string> split_words(const std::string& text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace((unsigned char)text[i])) ++i;
        const size_t start = i;
        while (i < text.size() && !std::isspace((unsigned char)text[i])) ++i;
        // Blanks at the end of the text leave i equal to start, and no empty word is added.
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

// A whole string of digits in the base, at most max.
std::optional<int64_t> parse_number(const std::string& text, int base, int64_t max) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars skips no blanks and takes no plus sign or 0x prefix, but it does take a minus,
    // hence the test for value < 0. A number too big for int64_t comes back as an error, and "12a"
    // leaves stop short of end.
    const auto [stop, error] = std::from_chars(text.data(), end, value, base);
    if (text.empty() || error != std::errc() || stop != end || value < 0 || value > max)
        return std::nullopt;
    return value;
}

// The prefix comes in lower case with its plus sign. For "ctrl+" and "c" the letter is 'C', 67,
// and the code is 67 - 64 = 3; an Alt letter has its scan code in the high byte. 0 means no key,
// as in key_code_by_name.
int modified_letter_code(const std::string& prefix, const std::string& rest) {
    if (rest.size() != 1 || !std::isalpha((unsigned char)rest[0])) return 0;
    const char letter = char(std::toupper((unsigned char)rest[0]));
    if (prefix == "ctrl+") return letter - 64;
    return letter_scan_code(letter) << 8;
}

// Looks at the first two words and ignores others, so the caller checks the count. The limits keep
// the point inside the frame, and the command is left alone unless both numbers are good.
bool parse_point(const std::vector<std::string>& words, script_command& command) {
    if (words.size() < 2) return false;
    const auto x = parse_number(words[0], 10, FRAME_WIDTH - 1);
    const auto y = parse_number(words[1], 10, FRAME_HEIGHT - 1);
    if (!x || !y) return false;
    command.x = int(*x);
    command.y = int(*y);
    return true;
}

// The arguments of a command: the text after its name, and that text's words.
struct arguments {
    // Already trimmed at both ends by parse_line, with the blanks inside kept; parse_expect relies
    // on it starting with the first word.
    std::string rest;
    std::vector<std::string> words;
};

// Each parser fills the command from its arguments and returns the error
// text, or "" when they are good.
std::string parse_wait(const arguments& args, script_command& command) {
    // 0 is accepted here, and script_runner::step passes over it without using a tick.
    const auto ticks = args.words.size() == 1 ? parse_number(args.words[0], 10, INT32_MAX) : std::nullopt;
    if (!ticks) return "wait needs a tick count";
    command.ticks = *ticks;
    return "";
}

std::string parse_type(const arguments& args, script_command& command) {
    // step reads the first character before it compares lengths, so an empty text must not get
    // through. Blanks around the text are already gone, and a '#' cannot be typed because it
    // starts a comment.
    if (args.rest.empty()) return "type needs text";
    for (const unsigned char c : args.rest)
        if (c < 32 || c > 126) return "type takes printable ASCII only";
    command.text = args.rest;
    return "";
}

std::string parse_key(const arguments& args, script_command& command) {
    // 0 stands for an unknown name, so "key 0" is refused too.
    command.key = args.words.size() == 1 ? key_code_by_name(args.words[0]) : 0;
    return command.key ? "" : "unknown key \"" + args.rest + "\"";
}

// Only the fast-forward key does anything while held, so it is the one a
// script may hold.
std::string parse_held_key(const arguments& args, script_command& command) {
    // The code is compared and not the name, so another spelling that gives the same code is
    // accepted.
    command.key = args.words.size() == 1 ? key_code_by_name(args.words[0]) : 0;
    return command.key == KEY_FAST_FORWARD ? "" : "only Ctrl+F (fast-forward) can be held, not \"" + args.rest + "\"";
}

std::string parse_click(const arguments& args, script_command& command) {
    const size_t count = args.words.size();
    // A third word other than "right" leaves this false while count is 3, so the test below fails
    // and the click is refused.
    const bool right = count == 3 && lower(args.words[2]) == "right";
    command.key = right ? KEY_MOUSE_RIGHT : KEY_MOUSE_LEFT;
    if ((count == 2 || right) && parse_point(args.words, command)) return "";
    return "click needs X (0..319) and Y (0..199), then optionally \"right\"";
}

std::string parse_move(const arguments& args, script_command& command) {
    if (args.words.size() == 2 && parse_point(args.words, command)) return "";
    return "move needs X (0..319) and Y (0..199)";
}

std::string parse_file(const arguments& args, script_command& command) {
    // The whole rest is the name, so a file name may contain blanks without quotes.
    command.text = args.rest;
    return args.rest.empty() ? "a file name is needed" : "";
}

std::string parse_quit(const arguments& args, script_command&) {
    return args.words.empty() ? "" : "quit takes no arguments";
}

// A number 0..255 of a game (a room, a variable, a value, a flag).
std::optional<int> parse_byte(const std::string& text) {
    // The trim lets parse_expect_var pass the pieces on either side of its '=' with their blanks.
    const auto n = parse_number(trim(text), 10, 255);
    return n ? std::optional<int>(int(*n)) : std::nullopt;
}

// Each kind of expect takes the words after its name.
std::string parse_expect_room(const std::vector<std::string>& words, const std::string&, script_command& command) {
    const auto room = words.size() == 1 ? parse_byte(words[0]) : std::nullopt;
    if (!room) return "expect room needs a room number from 0 to 255";
    command.value = *room;
    return "";
}

// "30 = 5", or without the blanks.
std::string parse_expect_var(const std::vector<std::string>&, const std::string& rest, script_command& command) {
    // "30 = 5" splits at index 3 into "30 " and " 5", giving number 30 and value 5. A second '='
    // ends up in the value and makes it a bad number.
    const size_t equals = rest.find('=');
    const auto number = equals == std::string::npos ? std::nullopt : parse_byte(rest.substr(0, equals));
    const auto value = number ? parse_byte(rest.substr(equals + 1)) : std::nullopt;
    if (!value) return "expect var needs N = V, each from 0 to 255";
    command.number = *number;
    command.value = *value;
    return "";
}

std::string parse_expect_flag(const std::vector<std::string>& words, const std::string&, script_command& command) {
    const auto number = words.size() == 2 ? parse_byte(words[0]) : std::nullopt;
    const std::string state = words.size() == 2 ? lower(words[1]) : "";
    if (!number || (state != "on" && state != "off"))
        return "expect flag needs a flag number from 0 to 255, then on or off";
    command.number = *number;
    command.value = state == "on" ? 1 : 0;
    return "";
}

// The text between the quotes, in UTF-8 as the script is, turned into the
// font's character set, the bytes the game's messages are made of.
std::string parse_expect_message(const std::vector<std::string>&, const std::string& rest, script_command& command) {
    const char* const wanted = "expect message needs a text in double quotes";
    // Under three characters there is nothing between the quotes. Only the outer two are checked,
    // so quotes inside belong to the text. A '#' inside cuts the line there, which usually costs
    // it the closing quote.
    if (rest.size() < 3 || rest.front() != '"' || rest.back() != '"') return wanted;
    const std::string_view quoted = std::string_view(rest).substr(1, rest.size() - 2);
    // Bytes from 128 up pass, being parts of UTF-8 characters; the conversion below judges those.
    for (const unsigned char c : quoted)
        if (c < 32 || c == 127) return wanted;
    // The character set is taken as the line is parsed, so it has to be selected before the script
    // is loaded.
    const charset set = selected_charset();
    if (const std::optional<code_page_fault> fault = utf8_to_code_page(quoted, command.text, set))
        return "expect message: " + code_page_fault_text(*fault, set);
    return "";
}

// The limits are those of a byte and not of the frame, so parse_point does not serve here.
std::string parse_expect_ego(const std::vector<std::string>& words, const std::string&, script_command& command) {
    const auto x = words.size() == 2 ? parse_byte(words[0]) : std::nullopt;
    const auto y = x ? parse_byte(words[1]) : std::nullopt;
    if (!y) return "expect ego needs X and Y, each from 0 to 255";
    command.x = *x;
    command.y = *y;
    return "";
}

// Parsers get both forms of the arguments: var and message need the raw text, the others count
// words. Names must be lower case, because parse_expect lowers the script's word before comparing.
struct expect_row {
    const char* name;
    expect_kind kind;
    std::string (*parse)(const std::vector<std::string>& words, const std::string& rest, script_command&);
};

// The kinds of expect, in expect_kind order.
constexpr expect_row expect_table[] = {
    {"room", expect_kind::room, parse_expect_room},
    {"var", expect_kind::var, parse_expect_var},
    {"flag", expect_kind::flag, parse_expect_flag},
    {"message", expect_kind::message, parse_expect_message},
    {"ego", expect_kind::ego, parse_expect_ego},
};

std::string parse_expect(const arguments& args, script_command& command) {
    const std::string kind = args.words.empty() ? "" : lower(args.words[0]);
    for (const expect_row& row : expect_table) {
        if (kind != row.name) continue;
        command.expected = row.kind;
        // For "var 30 = 5" this cuts the 3 characters of "var" and trims the remainder to "30 =
        // 5". words[0] exists here, since an empty kind matches no row.
        const std::string rest = trim(args.rest.substr(args.words[0].size()));
        return row.parse({args.words.begin() + 1, args.words.end()}, rest, command);
    }
    return "expect needs room N, var N = V, flag N on|off, message \"TEXT\" or ego X Y";
}

// Names must be lower case, because parse_line lowers the command word before it is looked up.
struct command_row {
    const char* name;
    script_op op;
    std::string (*parse)(const arguments&, script_command&);
};

// The script commands, in script_op order.
constexpr command_row command_table[] = {
    {"wait", script_op::wait, parse_wait},
    {"type", script_op::type, parse_type},
    {"key", script_op::key, parse_key},
    {"click", script_op::click, parse_click},
    {"move", script_op::move, parse_move},
    {"shot", script_op::shot, parse_file},
    {"state", script_op::state, parse_file},
    {"quit", script_op::quit, parse_quit},
    {"hold", script_op::hold, parse_held_key},
    {"release", script_op::release, parse_held_key},
    {"expect", script_op::expect, parse_expect},
};

std::string parse_command(const std::string& name, const std::string& rest, script_command& command) {
    for (const command_row& row : command_table) {
        if (name != row.name) continue;
        command.op = row.op;
        return row.parse({rest, split_words(rest)}, command);
    }
    return "unknown command \"" + name + "\"";
}

// Adds one command or one error, or nothing for a blank or comment line; script_reader::next
// relies on there being no more than one command. Without a '#', find gives npos and substr keeps
// the whole line.
void parse_line(const std::string& raw, int line, parsed_script& script) {
    const std::string text = trim(raw.substr(0, raw.find('#')));
    if (text.empty()) return;
    size_t verb_end = 0;
    while (verb_end < text.size() && !std::isspace((unsigned char)text[verb_end])) ++verb_end;
    script_command command;
    command.line = line;
    const std::string error =
        parse_command(lower(text.substr(0, verb_end)), trim(text.substr(verb_end)), command);
    if (error.empty()) script.commands.push_back(std::move(command));
    else script.errors.push_back({line, error});
}

// Appends the good commands; reports each bad one, and the first as the
// cause of the run's end. False when any was bad.
bool take_commands(parsed_script script, const std::string& source, const char* unit,
                   std::vector<script_command>& commands) {
    // Bad lines do not hold back the good ones, which are still appended below; the caller has to
    // heed the result and not run them.
    for (const script_error& error : script.errors) {
        const std::string text = source + ", " + unit + " " + std::to_string(error.line) + ": " + error.message;
        console_print("%s\n", text.c_str());
        note_failure(text);
    }
    for (script_command& command : script.commands) {
        // parse_line does not know the source, so the place is filled in here, for example
        // "--keys:3" for the third inline command.
        if (command.op == script_op::expect) command.where = source + ":" + std::to_string(command.line);
        commands.push_back(std::move(command));
    }
    return script.errors.empty();
}

}  // namespace

parsed_script parse_script(const std::string& text, char separator) {
    parsed_script script;
    int line = 0;
    // An editor may begin a UTF-8 file with a byte-order mark.
    size_t start = text.starts_with(UTF8_MARK) ? std::strlen(UTF8_MARK) : 0;
    // With "a;b" the pieces start at 0 and 2, and start then becomes 4, past the size of 3. A
    // separator at the very end leaves one empty piece, which parse_line ignores. Blank pieces
    // still count, so numbers match the lines of the file.
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        parse_line(text.substr(start, end - start), ++line, script);
        start = end + 1;
    }
    return script;
}

int key_code_by_name(const std::string& name) {
    const std::string wanted = lower(name);
    for (const key_name& row : key_names)
        if (lower(row.name) == wanted) return row.code;
    if (wanted.starts_with("ctrl+") || wanted.starts_with("alt+")) {
        // For "ctrl+c" the plus is at 4, so this is 5 and the parts are "ctrl+" and "c".
        const size_t plus = wanted.find('+') + 1;
        return modified_letter_code(wanted.substr(0, plus), wanted.substr(plus));
    }
    const bool hex = wanted.starts_with("0x");
    // The prefix is cut off because parse_number does not take it: "0x4800" is read as "4800" in
    // base 16. Digits alone are a key code and not a character, so "5" is code 5.
    const auto code = parse_number(hex ? wanted.substr(2) : wanted, hex ? 16 : 10, 0xFFFF);
    return code ? int(*code) : 0;
}

int load_script(std::vector<script_command>& commands) {
    bool good = true;
    if (!launch.script_file.empty() && launch.script_file != "-") {
        const std::string& path = launch.script_file;
        const std::string& source = path;
        std::vector<uint8_t> bytes;
        std::string problem;
        // A file that cannot be read returns at once, and --keys is then not parsed.
        if (const int status = read_file(path, bytes, problem, SCRIPT_MAX); status != STATUS_OK) {
            const std::string cause = source + ": " + problem;
            console_print("headless: the script %s\n", cause.c_str());
            note_failure(cause);
            // A script that cannot be read is a bad command line.
            return status == STATUS_NO_MEMORY ? status : STATUS_NO_GAME;
        }
        good = take_commands(parse_script(std::string(bytes.begin(), bytes.end()), '\n'), source, "line", commands);
    }
    if (!launch.inline_keys.empty())
        good = take_commands(parse_script(launch.inline_keys, ';'), "--keys", "command", commands) && good;
    // A script that cannot run ends the run as a missing game does.
    return good ? STATUS_OK : STATUS_NO_GAME;
}

std::optional<script_command> script_reader::next() {
    std::string text;
    int c = 0;
    while (true) {
        text.clear();
        while ((c = std::getc(in)) != EOF && c != '\n') {
            // Counted before the byte is stored, so a stream that never sends a line break cannot
            // grow text past SCRIPT_MAX.
            if (++taken > SCRIPT_MAX) {
                const std::string cause = source + ": is larger than " + std::to_string(SCRIPT_MAX) + " bytes";
                console_print("headless: the script %s\n", cause.c_str());
                note_failure(cause);
                end_run(STATUS_NO_GAME);
            }
            text.push_back(char(c));
        }
        // getc returns EOF for a failed read as well as for the end. This test comes first so that
        // a line cut short by a failure is not run as a command.
        if (c == EOF && std::ferror(in)) {
            const std::string cause = source + ": " + read_problem(errno);
            console_print("headless: the script %s\n", cause.c_str());
            note_failure(cause);
            end_run(STATUS_NO_GAME);
        }
        // A last line without a line break still has text and is parsed; the end is then reported
        // by the following call.
        if (c == EOF && text.empty()) return std::nullopt;
        ++taken;
        // line is raised only in parse_line's call below, so it is 0 here for the first line
        // alone.
        if (line == 0 && text.starts_with(UTF8_MARK)) text.erase(0, std::strlen(UTF8_MARK));
        parsed_script script;
        parse_line(text, ++line, script);
        std::vector<script_command> commands;
        if (!take_commands(std::move(script), source, "line", commands)) end_run(STATUS_NO_GAME);
        // Blank and comment lines leave the list empty, and the loop goes on to read the next
        // line.
        if (!commands.empty()) return std::move(commands.front());
    }
}

std::unique_ptr<script_reader> script_stream() {
    if (launch.script_file != "-") return nullptr;
    // This name stands where a file's path would in messages, as in "standard input:4" for an
    // expect.
    return std::make_unique<script_reader>(stdin, "standard input");
}

// Gives the same command until advance is called, and the pointer holds only until then. With a
// reader it may have to read a line first, which can block. At the end of the stream the reader is
// dropped, so the stream is not read again and the list takes over.
const script_command* script_runner::current() {
    if (streamed) return &*streamed;
    if (reader) {
        if ((streamed = reader->next())) return &*streamed;
        reader.reset();
    }
    return next < commands.size() ? &commands[next] : nullptr;
}

// An expect stays current while its check runs, so one that ends the run by failing is still found
// here; headless_display tests expect_failed first for that reason.
const script_command* script_runner::unrun_expect() const {
    if (streamed && streamed->op == script_op::expect) return &*streamed;
    for (size_t i = next; i < commands.size(); ++i)
        if (commands[i].op == script_op::expect) return &commands[i];
    return nullptr;
}

// Call it only when current has given a command, or next would skip one of the list. progress must
// return to 0 because wait and type both count up from there.
void script_runner::advance() {
    if (streamed) streamed.reset();
    else ++next;
    progress = 0;
}

// Commands that take no tick run on into the next one, so lines written one
// after another describe the same moment.
void script_runner::step(script_actions& actions) {
    // return ends the tick, while break and continue stay in it. With a reader, this may wait for
    // the stream's next line in the middle of a tick.
    while (const script_command* now = current()) {
        const script_command& command = *now;
        switch (command.op) {
        case script_op::wait:
            // Needed apart from the count below: progress would go to 1 first and never equal 0,
            // and the wait would not end.
            if (command.ticks == 0) {
                advance();
                continue;
            }
            // "wait 3" returns on three steps and advances on the third, so the next command runs
            // on the fourth.
            if (++progress == command.ticks) advance();
            return;
        case script_op::type:
            // One character a tick: "ab" queues 'a' on one step, then 'b' on the next, which also
            // advances.
            actions.queue_key((unsigned char)command.text[size_t(progress)]);
            if (++progress == int64_t(command.text.size())) advance();
            return;
        case script_op::key:
            // The action comes before advance, which destroys a streamed command and leaves the
            // reference to it dangling.
            actions.queue_key(command.key);
            advance();
            return;
        case script_op::click:
            actions.press_button(command.x, command.y, command.key);
            advance();
            return;
        case script_op::move: actions.move_pointer(command.x, command.y); break;
        case script_op::shot: actions.write_shot(command.text); break;
        case script_op::state: actions.write_state(command.text); break;
        case script_op::quit: actions.quit(); break;
        case script_op::hold: actions.hold_key(command.key, true); break;
        case script_op::release: actions.hold_key(command.key, false); break;
        case script_op::expect: actions.check(command); break;
        }
        // Reached by the commands that take no tick; the loop then goes straight on to the next
        // command.
        advance();
    }
}

}  // namespace korvel
