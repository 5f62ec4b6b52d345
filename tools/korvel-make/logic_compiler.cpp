#include "logic_compiler.h"

#include <set>

#include "code_page.h"
#include "core/game_state.h"
#include "logic/command_table.h"

namespace korvel::make {

namespace {

// Ends the recursion when a file includes itself: eight nested levels are read, an include in the
// eighth is an error.
constexpr int MAX_INCLUDE_DEPTH = 8;
const std::set<std::string> KEYWORDS = {"if", "else", "label", "goto", "byte", "message", "define", "include"};

// A quoted "(" is text, not a mark, so the quoting is checked first.
bool is_mark(const token& t) {
    return !t.quoted && (t.text == "{" || t.text == "}" || t.text == "(" || t.text == ")" || t.text == "!" ||
                         t.text == "&&" || t.text == "||");
}

std::string plural(int n, const char* one) { return std::to_string(n) + " " + one + (n == 1 ? "" : "s"); }

std::string ordinal(int n) {
    const char* ends[] = {"th", "st", "nd", "rd"};
    const int last = n % 10;
    return std::to_string(n) + (n % 100 / 10 == 1 || last > 3 ? "th" : ends[last]);
}

// The words every game's said knows, listed or not.
constexpr int ANY_WORD = 1;
constexpr int REST_OF_LINE = 9999;

// What a kind is called in messages.
std::string kind_name(arg_kind kind) {
    switch (kind) {
    case arg_kind::number: return "number";
    case arg_kind::variable: return "variable";
    case arg_kind::flag: return "flag";
    case arg_kind::message: return "message";
    case arg_kind::object: return "object";
    case arg_kind::item: return "item";
    case arg_kind::string: return "string";
    case arg_kind::controller: return "controller";
    case arg_kind::word_list: return "word list";
    }
    return "argument";
}

// A value of the source: a number of a kind.
struct typed_value {
    arg_kind kind = arg_kind::number;
    long number = 0;
};

// v30, f4, m2, o1, i3, s0, c5: a number of a kind, or none.
std::optional<typed_value> typed_reference(const token& t) {
    if (t.quoted || t.text.size() < 2 || t.text.size() > 4) return std::nullopt;
    const std::string letters = "vfmoisc";
    if (letters.find(t.text[0]) == std::string::npos) return std::nullopt;
    long n = 0;
    for (size_t i = 1; i < t.text.size(); ++i) {
        if (t.text[i] < '0' || t.text[i] > '9') return std::nullopt;
        n = n * 10 + (t.text[i] - '0');
    }
    if (n > 255) t.fail(t.text + ": the number must be 0 to 255");
    return typed_value{arg_kind(t.text[0]), n};
}

// How a found argument is named in a kind mistake.
std::string found_text(const token& t, const typed_value& v) {
    const std::string what = "the " + kind_name(v.kind) + " " + std::to_string(v.number);
    if (t.is_number() || typed_reference(t)) return what;
    return t.text + " (" + what + ")";
}

// The tokens of a source in code page 437 (the tests' assembler takes its
// bytes as they are).
std::vector<token> tokens_of(std::string_view source, const std::string& file, const logic_options& options) {
    if (options.any_kind) return tokenize(source, file, punctuation::logic);
    return tokenize(source_in_code_page(source, file), file, punctuation::logic);
}

// The tokens with every include replaced by the tokens of its file.
void expand(std::vector<token>& out, std::vector<token> tokens, const logic_options& options, int depth) {
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (!tokens[i].is("include")) {
            out.push_back(std::move(tokens[i]));
            continue;
        }
        const token& where = tokens[i];
        if (i + 1 >= tokens.size() || !tokens[i + 1].quoted) where.fail("include needs a quoted file name");
        const token& name = tokens[++i];
        if (depth >= MAX_INCLUDE_DEPTH)
            name.fail("includes nest more than " + std::to_string(MAX_INCLUDE_DEPTH) + " deep");
        std::optional<included_file> file;
        if (options.read_include) file = options.read_include(name.text, *name.file);
        if (!file) name.fail("cannot read the included file \"" + name.text + "\"");
        expand(out, tokens_of(file->text, file->path, options), options, depth + 1);
    }
}

class compiler {
public:
    compiler(std::vector<token> tokens, const logic_options& options, std::string_view source)
        : tokens_(std::move(tokens)), options_(options) {
        // Counts the lines of the main source alone, as a place to report a resource that is too
        // large; a text without a newline has one line.
        int lines = 1;
        for (char c : source) lines += c == '\n';
        last_line_ = lines;
    }

    bytes run() {
        while (!at_end()) statement();
        for (const auto& [pos, target] : gotos_) {
            const auto label = labels_.find(target.text);
            if (label == labels_.end()) target.fail("the label " + target.text + " is not defined");
            patch16(pos, label->second - int(pos + 2));
        }
        for (const auto& [t, m] : message_uses_)
            if (!messages_.count(int(m))) t.fail("there is no message " + std::to_string(m) + " in this logic");
        number_auto_messages();
        bytes out = resource();
        check_resource_size(out, options_.file, last_line_);
        return out;
    }

private:
    std::vector<token> tokens_;
    const logic_options& options_;
    int last_line_ = 1;
    size_t next_ = 0;
    bytes code_;
    std::map<std::string, int> labels_;
    std::map<size_t, token> gotos_;  // displacement offset -> label token
    std::map<std::string, typed_value> defines_;
    std::map<int, std::string> messages_;
    std::vector<std::pair<size_t, token>> auto_messages_;  // argument offset -> its text
    std::vector<std::pair<token, long>> message_uses_;     // mN arguments, checked once all messages are known

    bool at_end() const { return next_ >= tokens_.size(); }
    bool peek(const char* text) const { return !at_end() && tokens_[next_].is(text); }
    // Whether the next token is on the line of t.
    bool same_line(const token& t) const {
        return !at_end() && tokens_[next_].line == t.line && tokens_[next_].file == t.file;
    }

    [[noreturn]] void fail_at_end(const std::string& message) const {
        if (tokens_.empty()) throw compile_error(options_.file, 1, 1, message);
        const token& last = tokens_.back();
        throw compile_error(*last.file, last.line, last.column + int(last.text.size()), message);
    }

    const token& take(const char* what) {
        if (at_end()) fail_at_end(std::string("the script ends where ") + what + " should be");
        // The reference stays valid during the whole parse, because tokens_ is not changed after
        // construction.
        return tokens_[next_++];
    }

    void expect(const char* text) {
        const token& t = take(text);
        if (!t.is(text)) t.fail(std::string("expected ") + text + ", found \"" + t.text + "\"");
    }

    void emit(long byte) { code_.push_back(uint8_t(byte)); }
    // The statement t begins starts here.
    void place_statement(const token& t) {
        if (options_.places) options_.places->places.push_back({int(code_.size()) + 2, *t.file, t.line});
    }
    void emit16(long value) {
        emit(value & 0xFF);
        emit((value >> 8) & 0xFF);
    }
    void patch16(size_t pos, long value) {
        code_[pos] = uint8_t(value & 0xFF);
        code_[pos + 1] = uint8_t((value >> 8) & 0xFF);
    }

    // A value: a number, a typed reference or a defined name; none for
    // anything else.
    std::optional<typed_value> typed(const token& t, long max) const {
        if (t.quoted) return std::nullopt;
        if (t.is_number()) return typed_value{arg_kind::number, number_of(t, 0, max, "a number")};
        if (const auto reference = typed_reference(t)) return reference;
        const auto defined = defines_.find(t.text);
        if (defined == defines_.end()) return std::nullopt;
        if (defined->second.number > max)
            t.fail(t.text + " is " + std::to_string(defined->second.number) + ", more than " + std::to_string(max));
        return defined->second;
    }

    // A number or a name defined as one, from 0 to max.
    long value_of(const token& t, long max, const std::string& what) {
        const std::optional<typed_value> v = typed(t, max);
        if (!v) t.fail("\"" + t.text + "\" is not a number or a defined name");
        if (v->kind != arg_kind::number) t.fail("expected " + what + ", found " + found_text(t, *v));
        return v->number;
    }

    // Argument i of command t, of the kind the row gives it.
    void argument(const token& t, const agi_command& row, int i, const token& a) {
        const arg_kind wanted = argument_kind(row, i);
        const std::string takes = t.text + " takes " + (wanted == arg_kind::item ? "an " : "a ") +
                                  kind_name(wanted) + " as its " + ordinal(i + 1) + " argument, found ";
        if (a.quoted) {
            if (wanted != arg_kind::message && !options_.any_kind) a.fail(takes + "the text \"" + a.text + "\"");
            auto_messages_.emplace_back(code_.size(), a);
            emit(0);
            return;
        }
        const std::optional<typed_value> v = typed(a, 255);
        if (!v) a.fail("\"" + a.text + "\" is not a number or a defined name");
        const bool plain = v->kind == arg_kind::number && (a.is_number() || options_.any_kind);
        if (v->kind != wanted && !(plain && options_.any_kind)) {
            std::string hint;
            if (wanted == arg_kind::message && v->kind == arg_kind::number)
                hint = messages_.count(int(v->number)) ? " (write m" + std::to_string(v->number) + " for message " +
                                                             std::to_string(v->number) + ")"
                                                       : ", and the logic has no message " + std::to_string(v->number);
            a.fail(takes + found_text(a, *v) + hint);
        }
        if (v->kind == arg_kind::message) message_uses_.emplace_back(a, v->number);
        emit(v->number);
    }

    // Whether the next token can be an argument of a command on t's line.
    bool argument_follows(const token& t) const {
        if (!same_line(t)) return false;
        const token& a = tokens_[next_];
        if (a.quoted || a.is_number() || typed_reference(a)) return true;
        return !is_mark(a) && defines_.count(a.text) != 0;
    }

    // Whether the next token, on t's line, starts something else: a mark,
    // a command or a keyword that is no defined name.
    bool statement_follows(const token& t) const {
        if (!same_line(t)) return true;
        const token& a = tokens_[next_];
        if (is_mark(a)) return true;
        if (a.quoted || a.is_number() || typed_reference(a) || defines_.count(a.text)) return false;
        return find_action(a.text.c_str()) >= 0 || find_test(a.text.c_str()) || KEYWORDS.count(a.text);
    }

    // The arguments of command t, exactly the row's count of them, on its line.
    void arguments(const token& t, const agi_command& row) {
        const int count = row.arg_count;
        const std::string takes = t.text + " takes " + plural(count, "argument");
        for (int i = 0; i < count; ++i) {
            if (statement_follows(t)) t.fail(takes + ", found " + std::to_string(i));
            argument(t, row, i, take("an argument"));
        }
        if (argument_follows(t)) tokens_[next_].fail(takes + ", found more");
    }

    void statement() {
        if (peek("if")) return if_statement();
        const token& t = take("a statement");
        if (t.quoted) t.fail("a quoted text cannot stand alone: \"" + t.text + "\"");
        if (t.text == "label") return label();
        if (t.text == "goto") return goto_statement(t);
        if (t.text == "byte") return raw_bytes(t);
        if (t.text == "message") return message();
        if (t.text == "define") return define();
        if (t.text == "else") t.fail("else without an if: else follows the } that closes an if block");
        if (t.text == "&&" || t.text == "||") t.fail(t.text + " joins the tests of an if condition, not statements");
        if (is_mark(t)) t.fail("unexpected \"" + t.text + "\"");
        action(t);
    }

    void action(const token& t) {
        const int code = find_action(t.text.c_str());
        if (code < 0) {
            if (find_test(t.text.c_str())) t.fail(t.text + " is a test: it belongs in an if condition");
            t.fail("unknown command " + t.text);
        }
        place_statement(t);
        emit(code);
        arguments(t, action_command(code));
    }

    void label() {
        const token& name = take("a label name");
        // A label writes no bytes; it records the offset that the next statement's code will have.
        if (!labels_.emplace(name.text, int(code_.size())).second)
            name.fail("the label " + name.text + " is defined twice");
    }

    void goto_statement(const token& t) {
        const token& name = take("a label name");
        place_statement(t);
        emit(CODE_ELSE);
        gotos_.emplace(code_.size(), name);
        emit16(0);
    }

    void raw_bytes(const token& t) {
        if (!argument_follows(t)) t.fail("byte needs at least one number");
        place_statement(t);
        while (argument_follows(t) && !tokens_[next_].quoted) emit(value_of(take("a number"), 255, "a byte"));
    }

    void message() {
        const token& n = take("a message number");
        const int m = int(number_of(n, 1, 255, "a message number"));
        const token& text = take("a quoted text");
        if (!text.quoted) text.fail("message needs a quoted text after its number");
        if (!messages_.emplace(m, text.text).second) n.fail("message " + std::to_string(m) + " is given twice");
    }

    void define() {
        const token& name = take("a name");
        if (name.quoted || name.is_number() || is_mark(name) || KEYWORDS.count(name.text) || typed_reference(name))
            name.fail("\"" + name.text + "\" cannot be a defined name");
        if (!same_line(name)) name.fail("define needs a value after " + name.text);
        const token& value = take("a value");
        const std::optional<typed_value> v = typed(value, 65535);
        if (!v) value.fail("\"" + value.text + "\" is not a number, a vN, fN, mN, oN, iN, sN, cN or a defined name");
        if (!defines_.emplace(name.text, *v).second) name.fail(name.text + " is defined twice");
        if (options_.places && v->kind != arg_kind::number && v->kind != arg_kind::message) note_name(name.text, *v);
    }

    void note_name(const std::string& name, const typed_value& v) {
        for (const logic_places::name& n : options_.places->names)
            if (n.kind == char(v.kind) && n.number == v.number) return;
        options_.places->names.push_back({char(v.kind), int(v.number), name});
    }

    void block() {
        const token& open = take("{");
        if (!open.is("{")) open.fail("expected {, found \"" + open.text + "\"");
        while (!peek("}")) {
            // Checked before statement() so that the error points at the opening brace and not at
            // the end of the script.
            if (at_end()) open.fail("the block opened here is not closed");
            statement();
        }
        expect("}");
    }

    void if_statement() {
        place_statement(tokens_[next_]);
        expect("if");
        emit(CODE_IF);
        condition();
        emit(CODE_IF);
        const size_t length_pos = code_.size();
        emit16(0);
        block();
        if (!peek("else")) {
            patch16(length_pos, long(code_.size() - length_pos - 2));
            return;
        }
        place_statement(tokens_[next_]);
        expect("else");
        emit(CODE_ELSE);
        const size_t jump_pos = code_.size();
        emit16(0);
        patch16(length_pos, long(code_.size() - length_pos - 2));
        if (peek("if")) if_statement();
        else block();
        patch16(jump_pos, long(code_.size() - jump_pos - 2));
    }

    void condition() {
        factor();
        while (peek("&&")) {
            expect("&&");
            factor();
        }
        if (peek("||"))
            tokens_[next_].fail("|| needs brackets around the tests it joins, as in A && ( B || C ): "
                                "a condition of && and || without them is not clear");
    }

    void nots() {
        while (peek("!")) {
            expect("!");
            emit(CODE_NOT);
        }
    }

    void factor() {
        nots();
        if (!peek("(")) return test();
        expect("(");
        emit(CODE_OR);
        test();
        while (peek("||")) {
            expect("||");
            test();
        }
        if (peek("&&")) tokens_[next_].fail("&& inside ( ... ) needs no brackets there: a group holds || tests only");
        expect(")");
        emit(CODE_OR);
    }

    void test() {
        nots();
        const token& t = take("a test");
        const int code = t.quoted ? 0 : find_test(t.text.c_str());
        if (code == 0) {
            if (find_action(t.text.c_str()) >= 0) t.fail(t.text + " is an action, not a test");
            t.fail("unknown test " + t.text);
        }
        emit(code);
        if (code == TEST_SAID) return said_words(t);
        arguments(t, test_command(code));
    }

    // A word of the word list first (an item may be named like its word),
    // else a number or a defined name, else anyword or rol.
    int word_number(const token& w) {
        if (options_.words && !w.is_number()) {
            const auto found = options_.words->find(w.text);
            if (found != options_.words->end()) return found->second;
        }
        if (w.is_number() || (!w.quoted && defines_.count(w.text))) return int(value_of(w, 65535, "a word number"));
        if (w.is("anyword")) return ANY_WORD;
        if (w.is("rol")) return REST_OF_LINE;
        if (!options_.words) w.fail("no word list to look up \"" + w.text + "\" in");
        w.fail("\"" + w.text + "\" is not in the word list");
    }

    void said_words(const token& said) {
        // The words are collected first because their count is written before them: said 20 9999
        // gives the test code, then 02, 14 00, 0F 27. The end of the line or a mark such as &&
        // ends the list.
        std::vector<int> words;
        while (same_line(said) && !is_mark(tokens_[next_])) words.push_back(word_number(take("a word")));
        if (words.size() > 255) said.fail("said takes at most 255 words");
        emit(long(words.size()));
        for (int w : words) emit16(w);
    }

    // Quoted arguments become messages: an equal text shares its number,
    // a new one takes the lowest number still free.
    void number_auto_messages() {
        int free_number = 1;
        for (const auto& [pos, text] : auto_messages_) {
            int number = 0;
            // If the script gave the same text to several messages, the highest of their numbers
            // is used.
            for (const auto& [m, t] : messages_)
                if (t == text.text) number = m;
            if (number == 0) {
                while (messages_.count(free_number)) ++free_number;
                if (free_number > 255) text.fail("more than 255 messages in one logic");
                number = free_number;
                messages_[number] = text.text;
            }
            code_[pos] = uint8_t(number);
        }
    }

    // Code length, code, then the message section: count, extent, offsets
    // (counted from the byte behind the count) and the enciphered texts.
    // The extent is counted from the same place, as in the games' files.
    bytes resource() const {
        // This is the highest number, not how many messages there are; the numbers missing in
        // between keep offset 0.
        const int count = messages_.empty() ? 0 : messages_.rbegin()->first;
        bytes texts;
        std::vector<size_t> offsets(size_t(count), 0);
        for (const auto& [m, text] : messages_) {
            // Counts the two extent bytes, the offset table and the texts so far. Messages 1 "Hi"
            // and 3 "Yo" give the offsets 8, 0 and 11, and an extent of 14.
            offsets[size_t(m - 1)] = 2 + 2 * size_t(count) + texts.size();
            texts.insert(texts.end(), text.begin(), text.end());
            texts.push_back(0);
        }
        // One call covers all the texts with their closing zeros, so they are enciphered as a
        // single run and not one by one.
        decrypt_text(texts.data(), texts.size());
        // The 3 stands for the count byte and the two extent bytes. The size must match what is
        // written below exactly, as the writes go by index.
        bytes out(2 + code_.size() + 3 + 2 * size_t(count) + texts.size());
        size_t at = 0;
        auto put16 = [&out, &at](size_t v) {
            out[at++] = uint8_t(v & 0xFF);
            out[at++] = uint8_t((v >> 8) & 0xFF);
        };
        put16(code_.size());
        for (uint8_t b : code_) out[at++] = b;
        out[at++] = uint8_t(count);
        put16(2 + 2 * size_t(count) + texts.size());
        for (size_t offset : offsets) put16(offset);
        for (uint8_t b : texts) out[at++] = b;
        return out;
    }
};

}  // namespace

bytes compile_logic(std::string_view source, const logic_options& options) {
    std::vector<token> tokens;
    expand(tokens, tokens_of(source, options.file, options), options, 0);
    return compiler(std::move(tokens), options, source).run();
}

}  // namespace korvel::make
