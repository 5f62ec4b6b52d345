/*
 * Translates a picture's text into the bytes of a picture resource. compile_picture cuts the
 * source into lines of tokens and gives them in order to one picture_writer, which picks a method
 * by the first word and appends the command byte and its arguments to out. The writer also
 * remembers pen mode and pattern between lines, since they decide how later plots are laid out, so
 * the order of lines matters. Mistakes are reported through the token at fault, and the code
 * relies on fail not returning.
 */
#include "picture_compiler.h"

#include <array>
#include <cctype>

#include "core/screen_size.h"

namespace korvel::make {

namespace {

// The position is the colour number written to the picture: blue is 1, white 15. Reordering the
// names changes what sources compile to.
const std::array<const char*, 16> COLOUR_NAMES = {
    "black", "blue", "green", "cyan", "red", "magenta", "brown", "lightgrey",
    "darkgrey", "lightblue", "lightgreen", "lightcyan", "lightred", "lightmagenta", "yellow", "white"};

struct picture_writer {
    bytes out;
    // Mirrors the last pen command, because only splatter plots carry pattern bytes.
    bool splatter = false;
    int pattern = 0;

    long coordinate(const token& t, bool is_x) {
        const long limit = is_x ? GAME_WIDTH - 1 : GAME_HEIGHT - 1;
        if (t.is_number()) {
            // The wide range lets an x of 200 through to the test below, whose message names the
            // picture's size.
            const long v = number_of(t, 0, 0xFFFF, is_x ? "an x" : "a y");
            if (v > limit)
                t.fail(std::string(is_x ? "x " : "y ") + t.text + " is outside the " + std::to_string(GAME_WIDTH) +
                       "x" + std::to_string(GAME_HEIGHT) + " picture");
            return v;
        }
        t.fail(std::string("expected ") + (is_x ? "an x" : "a y") + ", found \"" + t.text + "\"");
    }

    // The points of a line's arguments, x then y, each pair complete.
    void points(const std::vector<token>& line, size_t min_pairs) {
        const size_t args = line.size() - 1;
        if (args % 2 != 0 || args / 2 < min_pairs)
            line[0].fail(line[0].text + " takes pairs of x y" +
                         (min_pairs > 1 ? ", at least " + std::to_string(min_pairs) : std::string()) + ", found " +
                         std::to_string(args) + " numbers");
        // The command's name is at index 0, so odd indexes are x and even ones y.
        for (size_t i = 1; i < line.size(); ++i) out.push_back(uint8_t(coordinate(line[i], i % 2 == 1)));
    }

    void colour_command(const std::vector<token>& line, uint8_t on, uint8_t off) {
        if (line.size() != 2) line[0].fail(line[0].text + " takes one colour, or off");
        if (line[1].is("off")) return out.push_back(off);
        const int c = line[1].quoted ? -1 : colour_of(line[1].text);
        if (c < 0) line[1].fail("\"" + line[1].text + "\" is not a colour (0 to 15 or a name such as blue)");
        out.insert(out.end(), {on, uint8_t(c)});
    }

    void pen(const std::vector<token>& line) {
        int style = 0;
        bool have_size = false;
        for (size_t i = 1; i < line.size(); ++i) {
            // Words may come in any order and the later of two opposites wins, but a second size
            // is refused.
            const token& t = line[i];
            if (t.is("circle")) style &= ~PEN_SQUARE;
            else if (t.is("square")) style |= PEN_SQUARE;
            else if (t.is("solid")) style &= ~PEN_SPLATTER;
            else if (t.is("splatter")) style |= PEN_SPLATTER;
            else if (t.is_number() && !have_size) style |= int(number_of(t, 0, 7, "the pen size")), have_size = true;
            else t.fail("pen takes circle or square, solid or splatter and a size 0 to 7, not \"" + t.text + "\"");
        }
        if (!have_size) line[0].fail("pen needs a size 0 to 7");
        splatter = (style & PEN_SPLATTER) != 0;
        out.insert(out.end(), {PIC_PEN, uint8_t(style)});
    }

    void plot(const std::vector<token>& line) {
        out.push_back(PIC_PLOT);
        if (!splatter) return points(line, 1);
        const size_t start = out.size();
        points(line, 1);
        // A splatter plot starts each point with its pattern byte.
        bytes with_patterns(out.begin(), out.begin() + long(start));
        // With pattern 7, the points 10 20 30 40 become 14 10 20 14 30 40. The largest pattern,
        // 119, gives 238 and still fits a byte.
        for (size_t i = start; i < out.size(); i += 2)
            with_patterns.insert(with_patterns.end(), {uint8_t(pattern * 2), out[i], out[i + 1]});
        out = std::move(with_patterns);
    }

    void corners(const std::vector<token>& line, uint8_t command) {
        if (line.size() < 3) line[0].fail(line[0].text + " needs a start point x y");
        out.push_back(command);
        const bool x_first = command == PIC_X_CORNER;
        // After the start point, xcorner reads x, y, x and ycorner y, x, y. This picks the limit
        // each number is checked against.
        for (size_t i = 1; i < line.size(); ++i) {
            // Start x, start y, then alternately the new x and the new y
            // (or y and x).
            const bool is_x = i == 1 ? true : i == 2 ? false : ((i - 3) % 2 == 0) == x_first;
            out.push_back(uint8_t(coordinate(line[i], is_x)));
        }
    }

    void rect(const std::vector<token>& line) {
        if (line.size() != 5) line[0].fail("rect takes x1 y1 x2 y2");
        const long x1 = coordinate(line[1], true), y1 = coordinate(line[2], false);
        const long x2 = coordinate(line[3], true), y2 = coordinate(line[4], false);
        // Drawn as corner lines from x1 y1: across to x2, down to y2, back to x1 and up to y1.
        out.insert(out.end(), {PIC_X_CORNER, uint8_t(x1), uint8_t(y1), uint8_t(x2), uint8_t(y2), uint8_t(x1),
                               uint8_t(y1)});
    }

    void command(const std::vector<token>& line) {
        const token& name = line[0];
        if (name.quoted) name.fail("expected a drawing command, found a quoted text");
        if (name.is("colour") || name.is("color")) return colour_command(line, PIC_VISUAL, PIC_VISUAL_OFF);
        if (name.is("priority")) return colour_command(line, PIC_PRIORITY, PIC_PRIORITY_OFF);
        if (name.is("pen")) return pen(line);
        // Writes no bytes itself; the number shows up in later splatter plots.
        if (name.is("pattern")) {
            if (line.size() != 2) name.fail("pattern takes one number 0 to 119");
            pattern = int(number_of(line[1], 0, 119, "the pattern"));
            return;
        }
        if (name.is("line")) {
            out.push_back(PIC_LINE);
            return points(line, 1);
        }
        if (name.is("fill")) {
            out.push_back(PIC_FILL);
            return points(line, 1);
        }
        if (name.is("plot")) return plot(line);
        if (name.is("xcorner")) return corners(line, PIC_X_CORNER);
        if (name.is("ycorner")) return corners(line, PIC_Y_CORNER);
        if (name.is("rect")) return rect(line);
        name.fail("unknown drawing command " + name.text);
    }
};

}  // namespace

int colour_of(const std::string& word) {
    for (size_t i = 0; i < COLOUR_NAMES.size(); ++i)
        if (word == COLOUR_NAMES[i]) return int(i);
    if (word.empty() || word.size() > 2 || !std::isdigit(static_cast<unsigned char>(word[0]))) return -1;
    const int n = std::stoi(word);
    // Turning the number back into text refuses what std::stoi lets pass: 07 comes back as 7, and
    // 1x as 1.
    return std::to_string(n) == word && n < 16 ? n : -1;
}

bytes compile_picture(std::string_view source, const std::string& file) {
    picture_writer writer;
    int last_line = 1;
    for (const auto& line : token_lines(source, file)) {
        writer.command(line);
        last_line = line[0].line;
    }
    // Added before the size check so that the end byte counts too. A source without commands gives
    // this byte alone.
    writer.out.push_back(PIC_END);
    check_resource_size(writer.out, file, last_line);
    return writer.out;
}

}  // namespace korvel::make
