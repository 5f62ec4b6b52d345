/*
 * Compiles text pixel art into a view resource in two stages. view_reader takes the source line by
 * line and gathers loops, cels and raw pixel rows; its finish method then turns them into a
 * view_plan with encoded rows. encode_view lays the plan out as bytes, filling in offsets once the
 * positions are known. Since pixels are translated only in finish, the last key and transparent
 * settings apply to the whole view, including rows above them.
 */
#include "view_compiler.h"

#include <algorithm>
#include <map>
#include <optional>

#include "core/screen_size.h"
#include "picture_compiler.h"

namespace korvel::make {

namespace {

// Overwrites two bytes that must already exist, low byte first.
void put_le16(bytes& out, size_t at, size_t value) {
    out[at] = uint8_t(value & 0xFF);
    out[at + 1] = uint8_t(value >> 8);
}

struct pixel_row {
    std::string pixels;
    token where;  // the bar's place
};

struct source_cel {
    token where;
    std::vector<pixel_row> rows;
};

// A mirror_of of 0 or more names the loop whose cels are shown, and cels then stays empty; -1
// marks a loop with cels of its own.
struct source_loop {
    token where;
    int mirror_of = -1;
    std::vector<source_cel> cels;
};

class view_reader {
public:
    // '.' is stored as -1 rather than a colour, so it follows a transparent line that comes later.
    explicit view_reader(const std::string& file) : file_(file) { key_['.'] = -1; }

    void line(std::string_view text, int number) {
        const size_t first = text.find_first_not_of(" \t\r");
        if (first == std::string_view::npos) return;
        // Pixel rows must be caught before tokenizing, which would take a '#' or a quote among the
        // pixels for a comment or a quoted text.
        if (text[first] == '|') return row(text, first, number);
        std::vector<token> words;
        try {
            words = tokenize(text, file_, punctuation::none);
        } catch (const compile_error& e) {
            // tokenize sees one line at a time and numbers it 1, so the error is rebuilt with the
            // real line number, as are the tokens below. The column is already right.
            throw compile_error(file_, number, e.column, e.message);
        }
        for (token& t : words) t.line = number;
        if (!words.empty()) command(words);
    }

    // Needs the whole source read first, because a loop's cel headers depend on whether a later
    // loop mirrors it. The first pass builds the cels of loops that have their own; the second
    // gives mirror loops the same cel indexes.
    view_plan finish(int last_line) {
        if (loops_.empty()) throw compile_error(file_, last_line, 1, "the view has no loop");
        view_plan plan;
        plan.description = description_;
        std::vector<std::vector<int>> cels_of(loops_.size());
        for (size_t l = 0; l < loops_.size(); ++l) {
            const source_loop& loop = loops_[l];
            if (loop.mirror_of >= 0) continue;
            if (loop.cels.empty()) loop.where.fail("the loop has no cel");
            const bool mirrored = std::any_of(loops_.begin(), loops_.end(),
                                              [&](const source_loop& o) { return o.mirror_of == int(l); });
            for (const source_cel& cel : loop.cels) {
                cels_of[l].push_back(int(plan.cels.size()));
                // A mirrored loop's number is at most 7, as command checks, so it fits the three
                // bits below 0x80. Loop 2 gives 0xA0, and with transparent colour 3 the header
                // becomes 0xA3.
                plan.cels.push_back(build_cel(cel, mirrored ? uint8_t(0x80 | (l << 4)) : uint8_t(0)));
            }
        }
        for (size_t l = 0; l < loops_.size(); ++l)
            plan.loops.push_back(loops_[l].mirror_of >= 0 ? cels_of[size_t(loops_[l].mirror_of)] : cels_of[l]);
        return plan;
    }

private:
    std::string file_;
    std::string description_;
    int transparent_ = 0;
    std::map<char, int> key_;  // -1: the transparent colour
    std::vector<source_loop> loops_;

    int colour(const token& t) {
        const int c = t.quoted ? -1 : colour_of(t.text);
        if (c < 0) t.fail("\"" + t.text + "\" is not a colour (0 to 15 or a name such as blue)");
        return c;
    }

    void command(const std::vector<token>& w) {
        const token& name = w[0];
        auto want = [&](size_t n, const char* form) {
            if (w.size() != n) name.fail(std::string("expected ") + form);
        };
        if (name.is("description")) {
            want(2, "description \"TEXT\"");
            if (!w[1].quoted) w[1].fail("the description is a quoted text");
            description_ = w[1].text;
        } else if (name.is("transparent")) {
            want(2, "transparent COLOUR");
            transparent_ = colour(w[1]);
        } else if (name.is("key")) {
            want(3, "key CHARACTER COLOUR");
            // A '|' cannot be a key because row() would drop it as the closing bar when it ends a
            // row.
            if (w[1].text.size() != 1 || w[1].text == "|" || w[1].quoted) w[1].fail("a key names one character");
            if (w[1].text == ".") w[1].fail("'.' always stands for the transparent colour");
            key_[w[1].text[0]] = colour(w[2]);
        } else if (name.is("loop")) {
            source_loop loop{name, -1, {}};
            if (w.size() == 3 && w[1].is("mirror")) {
                loop.mirror_of = int(number_of(w[2], 0, 7, "the mirrored loop"));
                // The size test must come first, as it guards the index. The new loop is not in
                // loops_ yet, so it cannot mirror itself, and refusing mirrors of mirrors lets
                // finish resolve each one in a single step.
                if (loop.mirror_of >= int(loops_.size()) || loops_[size_t(loop.mirror_of)].mirror_of >= 0)
                    w[2].fail("loop " + w[2].text + " is not an earlier loop with cels of its own");
            } else {
                want(1, "loop, or loop mirror N");
            }
            // The counts of loops and of cels in a loop are each stored in one byte.
            if (loops_.size() >= 255) name.fail("a view has at most 255 loops");
            loops_.push_back(std::move(loop));
        } else if (name.is("cel")) {
            want(1, "cel alone on its line");
            if (loops_.empty()) name.fail("a cel needs a loop before it");
            if (loops_.back().mirror_of >= 0) name.fail("a mirror loop has no cels of its own");
            if (loops_.back().cels.size() >= 255) name.fail("a loop has at most 255 cels");
            loops_.back().cels.push_back({name, {}});
        } else {
            name.fail("unknown view command " + name.text);
        }
    }

    void row(std::string_view text, size_t bar, int number) {
        const auto name = std::make_shared<const std::string>(file_);
        const token where{"|", name, number, int(bar) + 1};
        if (loops_.empty() || loops_.back().cels.empty()) where.fail("a row of pixels needs a cel before it");
        std::string pixels(text.substr(bar + 1));
        // Blanks after the closing bar go first, then one bar. Without a closing bar, blanks at
        // the end of the row are lost; blanks before a closing bar stay and count as pixels.
        while (!pixels.empty() && (pixels.back() == '\r' || pixels.back() == ' ' || pixels.back() == '\t'))
            pixels.pop_back();
        if (!pixels.empty() && pixels.back() == '|') pixels.pop_back();
        loops_.back().cels.back().rows.push_back({pixels, where});
    }

    cel_plan build_cel(const source_cel& cel, uint8_t mirror_bits) {
        if (cel.rows.empty()) cel.where.fail("the cel has no rows");
        size_t width = 0;
        // The widest row sets the cel's width, so the rows can differ in length.
        for (const pixel_row& r : cel.rows) width = std::max(width, r.pixels.size());
        if (width == 0) cel.where.fail("the cel has no pixels");
        // This limit also makes the width and height fit their one-byte fields.
        if (width > size_t(GAME_WIDTH) || cel.rows.size() > size_t(GAME_HEIGHT))
            cel.where.fail("the cel is " + std::to_string(width) + "x" + std::to_string(cel.rows.size()) +
                           ", larger than the " + std::to_string(GAME_WIDTH) + "x" + std::to_string(GAME_HEIGHT) +
                           " picture");
        cel_plan plan{uint8_t(width), uint8_t(cel.rows.size()), uint8_t(mirror_bits | transparent_), {}};
        for (const pixel_row& r : cel.rows) {
            // Starting from the transparent colour pads a short row on the right.
            std::vector<uint8_t> colours(width, uint8_t(transparent_));
            for (size_t i = 0; i < r.pixels.size(); ++i) {
                const auto found = key_.find(r.pixels[i]);
                if (found == key_.end()) {
                    // The pixel's place is counted from the bar: with the bar in column 1, pixel 0
                    // is in column 2.
                    const token at{"", r.where.file, r.where.line, r.where.column + 1 + int(i)};
                    at.fail(std::string("the pixel '") + r.pixels[i] + "' is not in the key");
                }
                colours[i] = uint8_t(found->second < 0 ? transparent_ : found->second);
            }
            append_runs(plan.runs, colours, uint8_t(transparent_));
        }
        return plan;
    }
};

}  // namespace

// With transparent colour 0, the row 0 0 5 0 becomes 02 51 00: the leading zeros need a run to
// place the 5, while the trailing one is dropped. A run is at least 1 long, so no run byte equals
// the closing 0.
void append_runs(bytes& out, const std::vector<uint8_t>& row, uint8_t transparent) {
    size_t end = row.size();
    while (end > 0 && row[end - 1] == transparent) --end;
    for (size_t i = 0; i < end;) {
        // The length has four bits, so longer runs are split: 20 pixels of colour 2 give 2F 25.
        size_t run = 1;
        while (i + run < end && run < 15 && row[i + run] == row[i]) ++run;
        out.push_back(uint8_t(row[i] << 4 | run));
        i += run;
    }
    out.push_back(0);
}

bytes encode_view(const view_plan& plan) {
    // Two bytes left zero, the loop count and the description offset make five, followed by two
    // bytes for each loop's offset.
    bytes out(5 + 2 * plan.loops.size(), 0);
    out[2] = uint8_t(plan.loops.size());
    std::vector<size_t> loop_at;
    for (size_t i = 0; i < plan.loops.size(); ++i) {
        loop_at.push_back(out.size());
        put_le16(out, 5 + 2 * i, out.size());
        out.push_back(uint8_t(plan.loops[i].size()));
        // Reserves the cel offsets as zeros; they are filled in after the cels are written.
        out.resize(out.size() + 2 * plan.loops[i].size(), 0);
    }
    std::vector<size_t> cel_at;
    for (const cel_plan& cel : plan.cels) {
        cel_at.push_back(out.size());
        out.insert(out.end(), {cel.width, cel.height, cel.header});
        out.insert(out.end(), cel.runs.begin(), cel.runs.end());
    }
    // Cel offsets count from their loop's table, not from the start of the view. With one loop of
    // one cel, the table is at 7 and the cel at 10, so 3 is stored. Offsets are cut to 16 bits, so
    // the caller must check the size, as compile_view does.
    for (size_t i = 0; i < plan.loops.size(); ++i)
        for (size_t j = 0; j < plan.loops[i].size(); ++j)
            put_le16(out, loop_at[i] + 1 + 2 * j, (cel_at[size_t(plan.loops[i][j])] - loop_at[i]) & 0xFFFF);
    // Without a description the offset at byte 3 stays 0.
    if (!plan.description.empty()) {
        put_le16(out, 3, out.size() & 0xFFFF);
        out.insert(out.end(), plan.description.begin(), plan.description.end());
        out.push_back(0);
    }
    return out;
}

bytes compile_view(std::string_view source, const std::string& file) {
    view_reader reader(file);
    int number = 0;
    size_t start = 0;
    // The <= lets an empty source count as one line. On the last line find returns npos, which min
    // turns into the source's end, so start then passes the size and the loop stops.
    while (start <= source.size()) {
        const size_t end = std::min(source.find('\n', start), source.size());
        reader.line(source.substr(start, end - start), ++number);
        start = end + 1;
    }
    const bytes out = encode_view(reader.finish(number));
    check_resource_size(out, file, number);
    return out;
}

}  // namespace korvel::make
