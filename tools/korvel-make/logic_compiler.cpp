/*
 * Compiles a script in one pass over a flat token list, in which includes have already been
 * replaced by their files' tokens. Each statement writes its bytecode as it is parsed; whatever is
 * not yet known, such as a jump distance or the number of a quoted text, is written as zero and
 * its offset remembered. After the last statement the gotos are resolved, then the quoted texts
 * get message numbers, and only then are code and messages joined into the resource. The first
 * mistake ends the compilation with an exception.
 */
#include "logic_compiler.h"

#include <set>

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

// The search starts at 1, which leaves 0 free to mean that no test has the name.
int find_test(const std::string& name) {
    for (int c = 1; c < TEST_COUNT; ++c)
        if (name == test_command(c).name) return c;
    return 0;
}

std::string plural(int n, const char* one) { return std::to_string(n) + " " + one + (n == 1 ? "" : "s"); }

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
        std::optional<std::string> text;
        if (options.read_include) text = options.read_include(name.text, *name.file);
        if (!text) name.fail("cannot read the included file \"" + name.text + "\"");
        expand(out, tokenize(*text, name.text, punctuation::logic), options, depth + 1);
    }
}

// A recursive descent parser that serves for one script: next_ only moves forward, and the code
// and tables fill up as it goes. The options are held by reference and must outlive it.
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
            // A distance counts from behind its own two bytes. A goto at offset 10 has them at 11
            // and 12, so a label at 5 gives 5 - 13 = -8, stored as F8 FF.
            patch16(pos, label->second - int(pos + 2));
        }
        // Must wait until every message statement has been read, so that no automatic number takes
        // one the script gives itself, and must come before resource() copies the code.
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
    std::map<std::string, long> defines_;
    std::map<int, std::string> messages_;
    std::vector<std::pair<size_t, token>> auto_messages_;  // argument offset -> its text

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

    // Keeps the low eight bits only, so the range has to be checked before the call.
    void emit(long byte) { code_.push_back(uint8_t(byte)); }
    void emit16(long value) {
        emit(value & 0xFF);
        emit((value >> 8) & 0xFF);
    }
    void patch16(size_t pos, long value) {
        code_[pos] = uint8_t(value & 0xFF);
        code_[pos + 1] = uint8_t((value >> 8) & 0xFF);
    }

    // A number, a defined name, from min to max.
    long value_of(const token& t, long max, const std::string& what) {
        if (t.is_number()) return number_of(t, 0, max, what);
        const auto defined = defines_.find(t.text);
        // A quoted text is refused even if it spells a defined name.
        if (t.quoted || defined == defines_.end()) t.fail("\"" + t.text + "\" is not a number or a defined name");
        // A define may hold up to 65535, so its value is checked again where it is used: a name
        // for 300 is fine as a word number but not as a one-byte argument.
        if (defined->second > max)
            t.fail(t.text + " is " + std::to_string(defined->second) + ", more than " + std::to_string(max));
        return defined->second;
    }

    // Whether the next token can be an argument of a command on t's line.
    bool argument_follows(const token& t) const {
        if (!same_line(t)) return false;
        const token& a = tokens_[next_];
        if (a.quoted || a.is_number()) return true;
        return !is_mark(a) && defines_.count(a.text) != 0;
    }

    // Whether the next token, on t's line, starts something else: a mark,
    // a command or a keyword that is no defined name.
    bool statement_follows(const token& t) const {
        // The end of the line counts as the start of something else, so a missing argument is
        // reported at the command rather than at the next line's first word.
        if (!same_line(t)) return true;
        const token& a = tokens_[next_];
        if (is_mark(a)) return true;
        // A defined name counts as an argument even when a command has the same name.
        if (a.quoted || a.is_number() || defines_.count(a.text)) return false;
        return find_action(a.text.c_str()) >= 0 || find_test(a.text) || KEYWORDS.count(a.text);
    }

    // The arguments of command t, exactly count of them, on its line.
    void arguments(const token& t, int count) {
        const std::string takes = t.text + " takes " + plural(count, "argument");
        for (int i = 0; i < count; ++i) {
            // An unknown name passes this check and fails in value_of instead, which names the
            // misspelt word.
            if (statement_follows(t)) t.fail(takes + ", found " + std::to_string(i));
            const token& a = take("an argument");
            if (a.quoted) {
                // The offset is noted before the zero is written, so it points at the byte that
                // number_auto_messages fills in.
                auto_messages_.emplace_back(code_.size(), a);
                emit(0);
            } else {
                emit(value_of(a, 255, "an argument"));
            }
        }
        if (argument_follows(t)) tokens_[next_].fail(takes + ", found more");
    }

    void statement() {
        // The keyword is only peeked at, because if_statement takes it itself, as it also does
        // after an else.
        if (peek("if")) return if_statement();
        const token& t = take("a statement");
        if (t.quoted) t.fail("a quoted text cannot stand alone: \"" + t.text + "\"");
        if (t.text == "label") return label();
        if (t.text == "goto") return goto_statement();
        if (t.text == "byte") return raw_bytes(t);
        if (t.text == "message") return message();
        if (t.text == "define") return define();
        if (is_mark(t)) t.fail("unexpected \"" + t.text + "\"");
        action(t);
    }

    void action(const token& t) {
        const int code = find_action(t.text.c_str());
        // Action code 0 is valid, so an unknown action is negative, unlike an unknown test.
        if (code < 0) {
            if (find_test(t.text)) t.fail(t.text + " is a test: it belongs in an if condition");
            t.fail("unknown command " + t.text);
        }
        emit(code);
        arguments(t, action_command(code).arg_count);
    }

    void label() {
        const token& name = take("a label name");
        // A label writes no bytes; it records the offset that the next statement's code will have.
        if (!labels_.emplace(name.text, int(code_.size())).second)
            name.fail("the label " + name.text + " is defined twice");
    }

    void goto_statement() {
        const token& name = take("a label name");
        emit(CODE_ELSE);
        // The token is kept along with the offset so that an undefined label can be reported where
        // the goto names it.
        gotos_.emplace(code_.size(), name);
        emit16(0);
    }

    void raw_bytes(const token& t) {
        // A quoted text gets past this check but is not taken by the loop; the next statement()
        // call then rejects it.
        if (!argument_follows(t)) t.fail("byte needs at least one number");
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
        if (name.quoted || name.is_number() || is_mark(name) || KEYWORDS.count(name.text))
            name.fail("\"" + name.text + "\" cannot be a defined name");
        // Without this check a define with no value would take the first word of the next line as
        // its value.
        if (!same_line(name)) name.fail("define needs a value after " + name.text);
        // The value may itself be a name defined earlier; its number is copied now.
        const long value = value_of(take("a value"), 65535, "a value");
        if (!defines_.emplace(name.text, value).second) name.fail(name.text + " is defined twice");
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
        expect("if");
        emit(CODE_IF);
        condition();
        emit(CODE_IF);
        // The distance to skip when the condition fails goes here, once the block's size is known.
        const size_t length_pos = code_.size();
        emit16(0);
        block();
        if (!peek("else")) {
            patch16(length_pos, long(code_.size() - length_pos - 2));
            return;
        }
        expect("else");
        emit(CODE_ELSE);
        const size_t jump_pos = code_.size();
        emit16(0);
        // Measured after the else jump is written, so a failed condition also skips those three
        // bytes and lands on the else part. A 4-byte block with a 2-byte else part gets the
        // distances 7 and 2; without an else the first would be 4.
        patch16(length_pos, long(code_.size() - length_pos - 2));
        // An else if is a whole if nested in the else part, so the jump patched below passes over
        // the rest of the chain.
        if (peek("if")) if_statement();
        else block();
        patch16(jump_pos, long(code_.size() - jump_pos - 2));
    }

    void condition() {
        // Factors are written one behind the other with no byte between them; && exists only in
        // the script.
        factor();
        while (peek("&&")) {
            expect("&&");
            factor();
        }
    }

    void nots() {
        while (peek("!")) {
            expect("!");
            emit(CODE_NOT);
        }
    }

    void factor() {
        // Written before the bracket is looked at, so a ! in front of a group lands before its OR
        // byte.
        nots();
        if (!peek("(")) return test();
        expect("(");
        // The same byte opens and closes the group. Only tests are read between the two, so groups
        // cannot nest and && cannot stand inside one.
        emit(CODE_OR);
        test();
        while (peek("||")) {
            expect("||");
            test();
        }
        expect(")");
        emit(CODE_OR);
    }

    void test() {
        nots();
        const token& t = take("a test");
        const int code = t.quoted ? 0 : find_test(t.text);
        if (code == 0) {
            if (find_action(t.text.c_str()) >= 0) t.fail(t.text + " is an action, not a test");
            t.fail("unknown test " + t.text);
        }
        emit(code);
        // The table's argument count is not used for said, whose number of words varies.
        if (code == TEST_SAID) return said_words(t);
        arguments(t, test_command(code).arg_count);
    }

    // A word of the word list first (an item may be named like its word),
    // else a number or a defined name.
    int word_number(const token& w) {
        // A token written as a number skips the word list and is used as it stands.
        if (options_.words && !w.is_number()) {
            const auto found = options_.words->find(w.text);
            if (found != options_.words->end()) return found->second;
        }
        if (w.is_number() || (!w.quoted && defines_.count(w.text))) return int(value_of(w, 65535, "a word number"));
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
    expand(tokens, tokenize(source, options.file, punctuation::logic), options, 0);
    // The source is passed again only for its line count; the parser itself works from the
    // expanded tokens.
    return compiler(std::move(tokens), options, source).run();
}

}  // namespace korvel::make
