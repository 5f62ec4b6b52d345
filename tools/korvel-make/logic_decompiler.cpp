#include "logic_decompiler.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "core/code_page.h"
#include "core/game_state.h"
#include "logic/command_table.h"

namespace korvel::make {

namespace {

constexpr int BYTES_PER_LINE = 16;

std::string hex_byte(uint8_t b) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", b);
    return text;
}

// A text as a quoted source text: the font's upper half as UTF-8, control
// bytes as \xHH.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') out += std::string("\\") + c;
        else if (c == '\n') out += "\\n";
        else if (b < 0x20 || b == 0x7F) out += "\\x" + hex_byte(b).substr(2);
        else out += code_page_to_utf8(std::string(1, c));
    }
    return out + "\"";
}

// The parts of a logic resource.
struct logic_parts {
    bytes code;
    std::map<int, std::string> messages;  // number -> deciphered text (offset 0: not listed)
};

logic_parts split_resource(const bytes& r) {
    const auto u16 = [&](size_t at) { return size_t(r[at] | (r[at + 1] << 8)); };
    if (r.size() < 2) throw not_decompilable("the logic is shorter than its code length");
    const size_t length = u16(0);
    if (2 + length + 3 > r.size()) throw not_decompilable("the logic ends inside its code or message header");
    logic_parts parts;
    parts.code.assign(r.begin() + 2, r.begin() + 2 + long(length));
    const size_t count = r[2 + length];
    const size_t table = 2 + length + 3;
    if (table + 2 * count > r.size()) throw not_decompilable("the logic ends inside its message table");
    bytes texts(r.begin() + long(table + 2 * count), r.end());
    if (count > 0) decrypt_text(texts.data(), texts.size());
    for (size_t i = 0; i < count; ++i) {
        const size_t offset = u16(table + 2 * i);
        if (offset == 0) continue;
        // Offsets count from the byte behind the count, two bytes before the table.
        const size_t at = offset - 2 - 2 * count;
        if (offset < 2 + 2 * count || at >= texts.size())
            throw not_decompilable("message " + std::to_string(i + 1) + " lies outside the logic");
        std::string text;
        size_t k = at;
        while (k < texts.size() && texts[k] != 0) text += char(texts[k++]);
        parts.messages[int(i + 1)] = text;
    }
    return parts;
}

// One statement of the code, as the decompiler reads it.
struct statement {
    enum kind_t { action, jump, branch, raw } kind = raw;
    size_t offset = 0;
    size_t end = 0;     // the offset behind it (behind the else block for a branch)
    size_t target = 0;  // jump: where it lands
    size_t then_end = 0;  // branch: the end of its IF block's own statements
    std::string condition;  // branch: the condition's source
    std::vector<statement> then_part, else_part;
    bool has_else = false;

    static statement of(kind_t kind, size_t offset, size_t end, size_t target = 0) {
        statement s;
        s.kind = kind;
        s.offset = offset;
        s.end = end;
        s.target = target;
        return s;
    }
};

class decompiler {
public:
    decompiler(const logic_parts& parts, const decompile_words& words) : parts_(parts), words_(words) {
        for (const auto& [m, text] : parts.messages) quotable_[text] = m;  // the highest number of a text
    }

    std::string structured(const std::string& title) {
        std::vector<statement> top = range(0, parts_.code.size());
        std::string out = "# " + title + "\n";
        body(out, top, 0);
        place_label(out, parts_.code.size(), 0);
        return out + messages();
    }

    std::string byte_lines(const std::string& title) {
        std::string out = "# " + title + ": its code as bytes\n";
        raw_lines(out, 0, parts_.code.size(), 0);
        return out + messages();
    }

private:
    const logic_parts& parts_;
    const decompile_words& words_;
    std::map<std::string, int> quotable_;
    std::set<size_t> boundaries_;  // offsets a label can stand at
    std::set<size_t> placed_;

    const bytes& code() const { return parts_.code; }

    static void indent(std::string& out, int depth) { out.append(size_t(depth) * 4, ' '); }

    // The statements of code [from, to); what cannot be read as statements
    // is kept as raw bytes to the end of the range.
    std::vector<statement> range(size_t from, size_t to) {
        std::vector<statement> list;
        size_t at = from;
        while (at < to) {
            boundaries_.insert(at);
            std::optional<statement> s = read_statement(at, to);
            if (!s) {
                list.push_back(statement::of(statement::raw, at, to));
                return list;
            }
            at = s->end;
            list.push_back(std::move(*s));
        }
        boundaries_.insert(to);
        return list;
    }

    std::optional<statement> read_statement(size_t at, size_t to) {
        const uint8_t b = code()[at];
        if (b == CODE_IF) return read_branch(at, to);
        if (b == CODE_ELSE) {
            if (at + 3 > to) return std::nullopt;
            const int d = int16_t(code()[at + 1] | (code()[at + 2] << 8));
            const long target = long(at) + 3 + d;
            if (target < 0 || target > long(code().size())) return std::nullopt;
            return statement::of(statement::jump, at, at + 3, size_t(target));
        }
        if (b >= ACTION_COUNT || b == CODE_OR || b == CODE_NOT) return statement::of(statement::raw, at, at + 1);
        const size_t end = at + 1 + action_command(b).arg_count;
        if (end > to) return std::nullopt;
        if (!action_text(at)) return statement::of(statement::raw, at, end);
        return statement::of(statement::action, at, end);
    }

    std::optional<statement> read_branch(size_t at, size_t to) {
        size_t p = at + 1;
        std::optional<std::string> condition = read_condition(p, to);
        if (!condition || p + 3 > to) return std::nullopt;
        const size_t length = code()[p + 1] | (code()[p + 2] << 8);
        const size_t start = p + 3, end = start + length;
        if (end > to) return std::nullopt;
        statement s = statement::of(statement::branch, at, end);
        s.condition = *condition;
        if (length >= 3 && code()[end - 3] == CODE_ELSE) {
            const int d = int16_t(code()[end - 2] | (code()[end - 1] << 8));
            if (d >= 0 && end + size_t(d) <= to) {
                s.has_else = true;
                s.then_end = end - 3;
                s.then_part = range(start, end - 3);
                s.else_part = range(end, end + size_t(d));
                s.end = end + size_t(d);
                return s;
            }
        }
        s.then_end = end;
        s.then_part = range(start, end);
        return s;
    }

    // The condition list at p up to its closing IF byte, p left on that
    // byte; none when no source writes these bytes.
    std::optional<std::string> read_condition(size_t& p, size_t to) {
        std::string out;
        int factors = 0;
        while (p < to && code()[p] != CODE_IF) {
            std::string nots = read_nots(p, to);
            if (p >= to) return std::nullopt;
            std::string factor;
            if (code()[p] == CODE_OR) {
                ++p;
                int tests = 0;
                while (p < to && code()[p] != CODE_OR) {
                    const std::optional<std::string> t = read_test(p, to);
                    if (!t) return std::nullopt;
                    factor += (tests++ ? " || " : "") + *t;
                }
                if (p >= to || tests == 0) return std::nullopt;
                ++p;
                factor = "(" + factor + ")";
            } else {
                const std::optional<std::string> t = read_test(p, to);
                if (!t) return std::nullopt;
                factor = *t;
            }
            out += (factors++ ? " && " : "") + nots + factor;
        }
        if (p >= to || factors == 0) return std::nullopt;
        return out;
    }

    std::string read_nots(size_t& p, size_t to) {
        std::string nots;
        while (p < to && code()[p] == CODE_NOT) {
            nots += "!";
            ++p;
        }
        return nots;
    }

    std::optional<std::string> read_test(size_t& p, size_t to) {
        std::string out = read_nots(p, to);
        if (p >= to) return std::nullopt;
        const uint8_t t = code()[p];
        if (t == 0 || t >= TEST_COUNT) return std::nullopt;
        const agi_command& row = test_command(t);
        out += row.name;
        if (t == TEST_SAID) {
            if (p + 2 > to) return std::nullopt;
            const size_t count = code()[p + 1];
            if (p + 2 + 2 * count > to) return std::nullopt;
            for (size_t i = 0; i < count; ++i) out += " " + word(code()[p + 2 + 2 * i] | (code()[p + 3 + 2 * i] << 8));
            p += 2 + 2 * count;
            return out;
        }
        if (p + 1 + row.arg_count > to) return std::nullopt;
        for (int i = 0; i < row.arg_count; ++i) {
            const std::optional<std::string> a = argument(row, i, code()[p + 1 + size_t(i)]);
            if (!a) return std::nullopt;
            out += " " + *a;
        }
        p += 1 + row.arg_count;
        return out;
    }

    std::string word(int number) const {
        const auto name = words_.names.find(number);
        if (name != words_.names.end()) return name->second;
        if (number == 1 && !words_.numbers.count("anyword")) return "anyword";
        if (number == 9999 && !words_.numbers.count("rol")) return "rol";
        return std::to_string(number);
    }

    // An argument in its kind; none for a message the logic lacks.
    std::optional<std::string> argument(const agi_command& row, int i, uint8_t value) const {
        const arg_kind kind = argument_kind(row, i);
        if (kind == arg_kind::number) return std::to_string(value);
        if (kind == arg_kind::message) {
            const auto text = parts_.messages.find(value);
            if (text == parts_.messages.end()) return std::nullopt;
            if (quotable_.at(text->second) == value) return quoted(text->second);
        }
        return std::string(1, char(kind)) + std::to_string(value);
    }

    std::optional<std::string> action_text(size_t at) const {
        const agi_command& row = action_command(code()[at]);
        std::string out = row.name;
        for (int i = 0; i < row.arg_count; ++i) {
            const std::optional<std::string> a = argument(row, i, code()[at + 1 + size_t(i)]);
            if (!a) return std::nullopt;
            out += " " + *a;
        }
        return out;
    }

    static std::string label_name(size_t offset) {
        char text[16];
        std::snprintf(text, sizeof text, "at_%04zx", offset + 2);
        return text;
    }

    // The label of a jump target at this offset, once.
    void place_label(std::string& out, size_t offset, int depth) {
        if (!targets_.count(offset) || placed_.count(offset)) return;
        placed_.insert(offset);
        indent(out, depth);
        out += "label " + label_name(offset) + "\n";
    }

    std::set<size_t> targets_;

    void collect_targets(const std::vector<statement>& list) {
        for (const statement& s : list) {
            if (s.kind == statement::jump && boundaries_.count(s.target)) targets_.insert(s.target);
            collect_targets(s.then_part);
            collect_targets(s.else_part);
        }
    }

    void body(std::string& out, const std::vector<statement>& list, int depth) {
        if (depth == 0) collect_targets(list);
        for (const statement& s : list) {
            place_label(out, s.offset, depth);
            switch (s.kind) {
            case statement::action:
                indent(out, depth);
                out += *action_text(s.offset) + "\n";
                break;
            case statement::jump:
                if (!targets_.count(s.target)) {
                    raw_lines(out, s.offset, s.end, depth);
                    break;
                }
                indent(out, depth);
                out += "goto " + label_name(s.target) + "\n";
                break;
            case statement::raw: raw_lines(out, s.offset, s.end, depth); break;
            case statement::branch: branch(out, s, depth, false); break;
            }
        }
    }

    void branch(std::string& out, const statement& s, int depth, bool after_else) {
        if (!after_else) indent(out, depth);
        out += "if " + s.condition + " {\n";
        body(out, s.then_part, depth + 1);
        close_block(out, s.then_end, depth);
        if (!s.has_else) {
            out += "}\n";
            return;
        }
        if (s.else_part.size() == 1 && s.else_part[0].kind == statement::branch &&
            !targets_.count(s.else_part[0].offset)) {
            out += "} else ";
            branch(out, s.else_part[0], depth, true);
            return;
        }
        out += "} else {\n";
        body(out, s.else_part, depth + 1);
        close_block(out, s.end, depth);
        out += "}\n";
    }

    // A label at the end of a block stands inside it, before the }.
    void close_block(std::string& out, size_t end, int depth) {
        place_label(out, end, depth + 1);
        indent(out, depth);
    }

    void raw_lines(std::string& out, size_t from, size_t to, int depth) const {
        for (size_t at = from; at < to; at += BYTES_PER_LINE) {
            indent(out, depth);
            out += "byte";
            for (size_t k = at; k < to && k < at + BYTES_PER_LINE; ++k) out += " " + hex_byte(code()[k]);
            out += "\n";
        }
    }

    std::string messages() const {
        std::string out;
        if (!parts_.messages.empty()) out += "\n";
        for (const auto& [m, text] : parts_.messages) out += "message " + std::to_string(m) + " " + quoted(text) + "\n";
        return out;
    }
};

bool compiles_to(const std::string& source, const bytes& resource, const decompile_words& words) {
    logic_options options;
    options.words = &words.numbers;
    try {
        return compile_logic(source, options) == resource;
    } catch (const compile_error&) {
        return false;
    }
}

}  // namespace

decompiled_logic decompile_logic(const bytes& resource, const decompile_words& words, const std::string& title) {
    const logic_parts parts = split_resource(resource);
    {
        decompiler d(parts, words);
        decompiled_logic out{d.structured(title), decompiled_form::structured};
        if (compiles_to(out.source, resource, words)) return out;
    }
    decompiler d(parts, words);
    decompiled_logic out{d.byte_lines(title), decompiled_form::byte_lines};
    if (compiles_to(out.source, resource, words)) return out;
    throw not_decompilable("its message section is not laid out as a compiled logic's");
}

}  // namespace korvel::make
