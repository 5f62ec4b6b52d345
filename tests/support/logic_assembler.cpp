/*
 * Turns a small script language into the bytes of a logic resource. The text is first cut into
 * tokens; the assembler then walks them once by recursive descent, adding code as it goes. Lengths
 * of if blocks are filled in when the block closes, while gotos wait until the whole script is
 * read, so that they can jump forward. Messages are collected apart and put behind the code at the
 * end. Mistakes in the script are reported through fail, which throws with the script's line.
 */
#include "support/logic_assembler.h"

#include <cctype>
#include <map>
#include <stdexcept>
#include <string>

#include "core/game_state.h"
#include "logic/command_table.h"

namespace korvel {

namespace {

struct token {
    std::string text;
    int line = 0;
    // Keeps a quoted "if" or "}" from being taken for the keyword or the bracket.
    bool quoted = false;
};

// These end a word even without a space, so !isset gives two tokens.
bool is_single_punct(char c) { return c == '{' || c == '}' || c == '(' || c == ')' || c == '!'; }

[[noreturn]] void fail(int line, const std::string& what) {
    throw std::runtime_error("logic script line " + std::to_string(line) + ": " + what);
}

// Reads a quoted text starting behind its opening quote.
std::string read_quoted(std::string_view s, size_t& i, int line) {
    std::string text;
    while (i < s.size() && s[i] != '"') {
        char c = s[i++];
        // After a backslash, n gives a newline and any other character stands for itself, which is
        // how a quote or a backslash gets into a text.
        if (c == '\\') {
            if (i >= s.size()) break;
            c = s[i++];
            if (c == 'n') c = '\n';
        }
        text += c;
    }
    if (i >= s.size()) fail(line, "unterminated text");
    ++i;
    return text;
}

std::vector<token> tokenize(std::string_view s) {
    std::vector<token> tokens;
    int line = 1;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        // The comment branch stops in front of its newline, so that line is counted here as well.
        if (c == '\n') ++line;
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '#') {
            while (i < s.size() && s[i] != '\n') ++i;
        } else if (c == '"') {
            ++i;
            tokens.push_back({read_quoted(s, i, line), line, true});
        } else if (is_single_punct(c)) {
            tokens.push_back({std::string(1, c), line});
            ++i;
        } else if ((c == '&' || c == '|') && i + 1 < s.size() && s[i + 1] == c) {
            tokens.push_back({std::string(2, c), line});
            i += 2;
        } else {
            // A word does not end at & or |, so && and || need a space or a bracket in front of
            // them: 5&& would be one word.
            const size_t start = i;
            while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])) && !is_single_punct(s[i]) &&
                   s[i] != '"' && s[i] != '#')
                ++i;
            tokens.push_back({std::string(s.substr(start, i - start)), line});
        }
    }
    return tokens;
}

// Looks at the first character only. A word such as 12x passes here and is refused by number().
bool is_number(const token& t) {
    return !t.quoted && !t.text.empty() && std::isdigit(static_cast<unsigned char>(t.text[0]));
}

class assembler {
public:
    explicit assembler(std::vector<token> tokens) : tokens_(std::move(tokens)) {}

    std::vector<uint8_t> run() {
        while (!at_end()) statement();
        for (const auto& [pos, fix] : gotos_) {
            const auto label = labels_.find(fix.first);
            if (label == labels_.end()) fail(fix.second, "no label " + fix.first);
            // The displacement counts from the byte behind its own two. A goto at offset 10 has
            // them at 11 and 12, so to reach a label at 0 it stores 0 - 13 = -13, as 0xF3 0xFF.
            patch16(pos, label->second - int(pos + 2));
        }
        return resource();
    }

private:
    std::vector<token> tokens_;
    size_t next_ = 0;
    std::vector<uint8_t> code_;
    std::map<std::string, int> labels_;
    std::map<size_t, std::pair<std::string, int>> gotos_;  // displacement offset -> label, line
    std::map<int, std::string> messages_;

    bool at_end() const { return next_ >= tokens_.size(); }
    // At the end of the script the last token's line is used, or 1 if there are no tokens.
    int line() const { return at_end() ? (tokens_.empty() ? 1 : tokens_.back().line) : tokens_[next_].line; }
    bool peek(const char* text) const { return !at_end() && !tokens_[next_].quoted && tokens_[next_].text == text; }

    // The reference stays valid while parsing goes on, because tokens_ is not changed after
    // construction.
    const token& take(const char* what) {
        if (at_end()) fail(line(), std::string("script ends where ") + what + " should be");
        return tokens_[next_++];
    }

    void expect(const char* text) {
        const token& t = take(text);
        if (t.quoted || t.text != text) fail(t.line, std::string("expected ") + text + ", found " + t.text);
    }

    long number(long max) {
        const token& t = take("a number");
        if (!is_number(t)) fail(t.line, "expected a number, found " + t.text);
        size_t used = 0;
        // Base 0 accepts 0x for hexadecimal and reads a leading 0 as octal, so 010 is 8. The check
        // of used then refuses trailing letters.
        const long value = std::stol(t.text, &used, 0);
        if (used != t.text.size() || value < 0 || value > max) fail(t.line, "bad number " + t.text);
        return value;
    }

    void emit(long byte) { code_.push_back(uint8_t(byte)); }
    void emit16(long value) {
        emit(value & 0xFF);
        emit((value >> 8) & 0xFF);
    }
    void patch16(size_t pos, long value) {
        code_[pos] = uint8_t(value & 0xFF);
        code_[pos + 1] = uint8_t((value >> 8) & 0xFF);
    }

    void statement() {
        // Only peeked at, because if_statement takes the word itself. The words below are tried
        // before the command table; return has no case of its own and is an ordinary action.
        if (peek("if")) return if_statement();
        const token& t = take("a statement");
        if (t.quoted) fail(t.line, "unexpected text \"" + t.text + "\"");
        if (t.text == "label") return label();
        if (t.text == "goto") return goto_statement();
        if (t.text == "byte") return raw_bytes();
        if (t.text == "message") return message();
        action(t);
    }

    void action(const token& t) {
        const int code = find_action(t.text.c_str());
        if (code < 0) fail(t.line, "unknown action " + t.text);
        emit(code);
        // The command table says how many arguments follow, one byte each, without brackets or
        // commas.
        for (int i = 0; i < action_command(code).arg_count; ++i) emit(number(255));
    }

    void label() {
        const token& name = take("a label name");
        // A label adds no code; it records the offset of the next byte. Labels belong to the whole
        // script, also when they stand inside a block, and emplace refuses a second one of the
        // same name.
        if (!labels_.emplace(name.text, int(code_.size())).second) fail(name.line, "label " + name.text + " twice");
    }

    void goto_statement() {
        const token& name = take("a label name");
        emit(CODE_ELSE);
        // Noted after the opcode, so the key is the place of the displacement, which holds zeros
        // until run() fills it in.
        gotos_[code_.size()] = {name.text, name.line};
        emit16(0);
    }

    void raw_bytes() {
        // At least one number is required; the list ends at the first token that is not one.
        do emit(number(255));
        while (!at_end() && is_number(tokens_[next_]));
    }

    void message() {
        const int m = int(number(255));
        const token& text = take("a quoted text");
        if (m == 0 || !text.quoted) fail(text.line, "message needs a number 1..255 and a quoted text");
        // Adds no code. A later text for the same number replaces the earlier one.
        messages_[m] = text.text;
    }

    void block() {
        expect("{");
        while (!peek("}")) {
            // At the end of the script peek is false as well, so without this check the cause
            // would be reported as a missing statement.
            if (at_end()) fail(line(), "block not closed");
            statement();
        }
        expect("}");
    }

    void if_statement() {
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
        expect("else");
        emit(CODE_ELSE);
        const size_t jump_pos = code_.size();
        emit16(0);
        // The length includes the three bytes of the jump just added, so a false condition lands
        // on the else block: a block of 4 bytes gets 7. A true one runs into the jump, which skips
        // the else block.
        patch16(length_pos, long(code_.size() - length_pos - 2));
        block();
        patch16(jump_pos, long(code_.size() - jump_pos - 2));
    }

    void condition() {
        factor();
        // Tests joined by && simply follow each other in the code, with no byte between them.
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

    // Brackets hold only tests joined by ||, marked by CODE_OR on both sides. Another bracket or
    // an && inside them is refused.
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
        expect(")");
        emit(CODE_OR);
    }

    void test() {
        nots();
        const token& t = take("a test");
        // The search starts at 1, so 0 can mean that no test has this name.
        int code = 0;
        for (int c = 1; c < TEST_COUNT; ++c)
            if (t.text == test_command(c).name) code = c;
        if (code == 0 || t.quoted) fail(t.line, "unknown test " + t.text);
        emit(code);
        if (code == TEST_SAID) return said_words();
        for (int i = 0; i < test_command(code).arg_count; ++i) emit(number(255));
    }

    void said_words() {
        // Collected first, because the count stands in front of the words in the code.
        std::vector<long> words;
        while (!at_end() && is_number(tokens_[next_])) words.push_back(number(65535));
        emit(long(words.size()));
        for (long w : words) emit16(w);
    }

    // Code length, code, then the message section: count, extent, offsets
    // (counted from the byte behind the count) and the enciphered texts.
    // The extent is counted from the same place, as in the games' files.
    std::vector<uint8_t> resource() const {
        // The highest number decides, not how many there are: messages 1 and 3 give a table of
        // three, in which the offset of 2 stays 0.
        const int count = messages_.empty() ? 0 : messages_.rbegin()->first;
        std::vector<uint8_t> texts;
        std::vector<size_t> offsets(size_t(count), 0);
        for (const auto& [m, text] : messages_) {
            // Two bytes of extent and the offset table come first. With a count of 3 the first
            // text is at 2 + 6 = 8; if it is "Hi" with its zero, the next one is at 11.
            offsets[size_t(m - 1)] = 2 + 2 * size_t(count) + texts.size();
            texts.insert(texts.end(), text.begin(), text.end());
            texts.push_back(0);
        }
        // One call covers all the texts with their zero ends, so they have to be joined before it.
        decrypt_text(texts.data(), texts.size());
        // The 2 is the code length in front, the 3 the message count and the extent. The size must
        // be exact, as the writes below go by index.
        std::vector<uint8_t> out(2 + code_.size() + 3 + 2 * size_t(count) + texts.size());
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

std::vector<uint8_t> assemble_logic(std::string_view source) { return assembler(tokenize(source)).run(); }

}  // namespace korvel
