/*
 * Turns a picture's bytes back into source text and hands it out only when that text compiles to
 * the very same bytes. The reader walks the bytes once, cutting them into a command byte and the
 * argument bytes after it, and statement() writes one command as source. The pen and pattern state
 * carries over from one command to the next, so the commands must be read in order. Whatever has
 * no source form ends the whole attempt with an empty optional, never with partial text.
 */
#include "picture_decompiler.h"

#include "core/screen_size.h"
#include "picture_compiler.h"

namespace korvel::make {

namespace {

class reader {
public:
    explicit reader(const bytes& picture) : p_(picture) {}

    std::optional<std::string> source(const std::string& title) {
        std::string out = "# " + title + "\n";
        while (at_ < p_.size()) {
            const uint8_t command = p_[at_++];
            const bytes args = arguments();
            std::optional<std::string> line = statement(command, args);
            if (!line) return std::nullopt;
            // The end byte must be the last one: bytes after it could not be written in the
            // source, so they refuse the picture.
            if (command == PIC_END) return at_ == p_.size() ? std::optional(out) : std::nullopt;
            out += *line;
        }
        return std::nullopt;  // no end byte
    }

private:
    // Held by reference, so the picture must outlive the reader.
    const bytes& p_;
    size_t at_ = 0;
    bool splatter_ = false;
    // The pattern in force in the text written so far. It starts at 0, so a first splatter plot of
    // pattern 0 gets no pattern line.
    int pattern_ = 0;

    bytes arguments() {
        bytes args;
        while (at_ < p_.size() && p_[at_] < PIC_FIRST_COMMAND) args.push_back(p_[at_++]);
        return args;
    }

    static bool fits(uint8_t value, bool is_x) { return value < (is_x ? GAME_WIDTH : GAME_HEIGHT); }

    static std::optional<std::string> numbers(const char* name, const bytes& args, bool x_first_alternating) {
        std::string out = name;
        for (size_t i = 0; i < args.size(); ++i) {
            const bool is_x = x_first_alternating ? i % 2 == 0 : false;
            if (!fits(args[i], is_x)) return std::nullopt;
            out += " " + std::to_string(args[i]);
        }
        return out + "\n";
    }

    static std::optional<std::string> pairs(const char* name, const bytes& args) {
        if (args.empty() || args.size() % 2 != 0) return std::nullopt;
        return numbers(name, args, true);
    }

    static std::optional<std::string> corners(const char* name, const bytes& args, bool x_first) {
        if (args.size() < 2) return std::nullopt;
        std::string out = name;
        for (size_t i = 0; i < args.size(); ++i) {
            // The first two values are always x then y; from the third on they alternate,
            // beginning with x for xcorner and y for ycorner. In ycorner 10 20 30 40 50 the values
            // are x 10, y 20, y 30, x 40, y 50.
            const bool is_x = i == 0 ? true : i == 1 ? false : ((i - 2) % 2 == 0) == x_first;
            if (!fits(args[i], is_x)) return std::nullopt;
            out += " " + std::to_string(args[i]);
        }
        return out + "\n";
    }

    std::optional<std::string> statement(uint8_t command, const bytes& args) {
        const auto one = [&](const char* name) -> std::optional<std::string> {
            if (args.size() != 1 || args[0] > 15) return std::nullopt;
            return std::string(name) + " " + std::to_string(args[0]) + "\n";
        };
        const auto none = [&](const char* text) -> std::optional<std::string> {
            if (!args.empty()) return std::nullopt;
            return std::string(text);
        };
        switch (command) {
        case PIC_VISUAL: return one("colour");
        case PIC_VISUAL_OFF: return none("colour off\n");
        case PIC_PRIORITY: return one("priority");
        case PIC_PRIORITY_OFF: return none("priority off\n");
        case PIC_Y_CORNER: return corners("ycorner", args, false);
        case PIC_X_CORNER: return corners("xcorner", args, true);
        case PIC_LINE: return pairs("line", args);
        case PIC_FILL: return pairs("fill", args);
        case PIC_PEN: return pen(args);
        case PIC_PLOT: return plot(args);
        case PIC_END: return none("");
        // Takes in the command codes without a statement, and also a picture whose first byte is
        // below 0xF0, since source() reads that byte as a command.
        default: return std::nullopt;
        }
    }

    std::optional<std::string> pen(const bytes& args) {
        if (args.size() != 1 || (args[0] & ~(PEN_SQUARE | PEN_SPLATTER | PEN_SIZE))) return std::nullopt;
        // Remembered because it decides how the argument bytes of later plots are grouped: in
        // pairs when solid, in threes when splattered.
        splatter_ = (args[0] & PEN_SPLATTER) != 0;
        return std::string("pen ") + (args[0] & PEN_SQUARE ? "square " : "circle ") +
               (splatter_ ? "splatter " : "solid ") + std::to_string(args[0] & PEN_SIZE) + "\n";
    }

    // A splatter plot gives each point its pattern byte; the source has one
    // pattern for all the points of a plot.
    std::optional<std::string> plot(const bytes& args) {
        if (!splatter_) return pairs("plot", args);
        if (args.empty() || args.size() % 3 != 0) return std::nullopt;
        bytes points;
        for (size_t i = 0; i < args.size(); i += 3) {
            // The pattern byte is twice the pattern number, so an odd one has no source. The bytes
            // 10 50 60 10 70 80 become "pattern 5" and "plot 50 60 70 80". Arguments stay below
            // 0xF0, so the largest even byte, 238, gives pattern 119, the top of the source's
            // range.
            if (args[i] != args[0] || args[i] % 2 != 0) return std::nullopt;
            points.insert(points.end(), {args[i + 1], args[i + 2]});
        }
        std::string out;
        if (args[0] / 2 != pattern_) {
            pattern_ = args[0] / 2;
            out = "pattern " + std::to_string(pattern_) + "\n";
        }
        const std::optional<std::string> line = pairs("plot", points);
        if (!line) return std::nullopt;
        return out + *line;
    }
};

}  // namespace

std::optional<std::string> decompile_picture(const bytes& picture, const std::string& title) {
    const std::optional<std::string> source = reader(picture).source(title);
    if (!source) return std::nullopt;
    try {
        // The reader's own checks don't prove that the compiler would choose the same bytes, so
        // the text is compiled and compared. A compile_error counts as no source; other exceptions
        // pass through.
        if (compile_picture(*source, title) == picture) return source;
    } catch (const compile_error&) {
    }
    return std::nullopt;
}

}  // namespace korvel::make
