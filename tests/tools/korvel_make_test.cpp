// korvel-make's compilers: what each writes for a small source, read back by
// Korvel's own loaders, and the mistakes each reports.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/crc32.h"
#include "core/file_system.h"
#include "core/game_state.h"
#include "graphics/picture.h"
#include "graphics/view.h"
#include "logic/logic.h"
#include "logic/source_map.h"
#include "game_builder.h"
#include "game_decompiler.h"
#include "logic/command_help.h"
#include "logic/command_table.h"
#include "logic_compiler.h"
#include "picture_compiler.h"
#include "reference.h"
#include "sound/sound.h"
#include "sound/sound_test_support.h"
#include "sound_compiler.h"
#include "support/fresh_start.h"
#include "support/pixels.h"
#include "support/run_korvel.h"
#include "support/temp_dir.h"
#include "support/view_builder.h"
#include "view_compiler.h"

namespace korvel {
namespace {

using bytes = std::vector<uint8_t>;
using make::compile_error;

// The bytecode between the length word and the message section.
bytes code_of(const bytes& resource) {
    // The length is little-endian: 0x0A 0x00 gives 10, and bytes 2 to 11 are returned. The
    // resource has to hold the length word and all the code it announces, as neither is checked
    // here.
    const size_t length = resource[0] | (resource[1] << 8);
    return bytes(resource.begin() + 2, resource.begin() + 2 + long(length));
}

// One source and what it must compile to. The code leaves out the length word, as code_of does,
// and just the messages listed are compared.
struct logic_case {
    const char* what;
    const char* source;
    bytes code;
    std::map<int, std::string> messages;
};

class CompiledLogic : public ::testing::TestWithParam<logic_case> {
protected:
    // decode_logic works on the global state, which has to be clean before a logic is placed in it
    // by hand.
    void SetUp() override { start_fresh(); }
};

// The logic is decoded by the loader; its code is the bytecode asked for and
// its messages read back deciphered.
TEST_P(CompiledLogic, ReadsBackAsWritten) {
    // lamp is a word with number 46 here, while one source also defines lamp as 3. Its said must
    // compile to 46, which tells the two meanings apart.
    const make::word_numbers words = {{"look", 20}, {"tree", 45}, {"lamp", 46}};
    make::logic_options options;
    // The options keep a pointer, so the word list has to outlive the call to compile_logic.
    options.words = &words;
    // Stands in for the file system: one name gives its text, and nullopt says that there is no
    // such file.
    options.read_include = [](const std::string& name, const std::string&) -> std::optional<make::included_file> {
        if (name == "names.logic") return make::included_file{name, "define lamp i7\ndefine lit f41"};
        return std::nullopt;
    };
    const bytes resource = make::compile_logic(GetParam().source, options);
    EXPECT_EQ(code_of(resource), GetParam().code);
    bytes loaded = resource;
    // The loader is bypassed here, so the zeros it would put behind a resource are added by hand
    // before the decoder sees the data.
    loaded.resize(loaded.size() + RESOURCE_PADDING, 0);
    state.logics[3].data = std::move(loaded);
    ASSERT_EQ(decode_logic(3), 0);
    // The numbers follow from the source: the declared message 1 keeps its number although it
    // comes last, so "Hello." becomes 2 for both of its prints and "Bye." becomes 3.
    for (const auto& [m, text] : GetParam().messages) EXPECT_STREQ(logic_message(state.logics[3], m), text.c_str()) << m;
}

// Jumps are two bytes, low byte first, and count from the byte behind them. In the first row 4
// skips 12 41 1 30. In the else-if row the first 4 skips the return and the three-byte goto, whose
// 7 then skips the whole second if. In the last row 0xFB 0xFF is -5: back over the three bytes of
// the goto and the two raw ones, to the label.
INSTANTIATE_TEST_SUITE_P(
    Sources, CompiledLogic,
    ::testing::Values(
        logic_case{"named flags", "define lit f40\ndefine counter v30\nif isset lit { set f41 increment counter }",
                   {0xFF, 7, 40, 0xFF, 4, 0, 12, 41, 1, 30},
                   {}},
        logic_case{"else if", "if isset f1 { return } else if isset f2 { return }",
                   {0xFF, 7, 1, 0xFF, 4, 0, 0, 0xFE, 7, 0, 0xFF, 7, 2, 0xFF, 1, 0, 0},
                   {}},
        logic_case{"quoted texts become messages", "print \"Hello.\"\nprint \"Hello.\"\nprint \"Bye.\"\nmessage 1 \"One\"",
                   {101, 2, 101, 2, 101, 3},
                   {{1, "One"}, {2, "Hello."}, {3, "Bye."}}},
        logic_case{"said with the word list", "if said look tree { return }",
                   {0xFF, 14, 2, 20, 0, 45, 0, 0xFF, 1, 0, 0},
                   {}},
        logic_case{"a word wins over a defined name", "define lamp 3\nif said look lamp { return }",
                   {0xFF, 14, 2, 20, 0, 46, 0, 0xFF, 1, 0, 0},
                   {}},
        logic_case{"includes", "include \"names.logic\"\nset lit\nget lamp",
                   {12, 41, 92, 7},
                   {}},
        logic_case{"labels and raw bytes", "label top\nbyte 0xB7 0\ngoto top\nprint \"x\" # a comment",
                   {0xB7, 0, 0xFE, 0xFB, 0xFF, 101, 1},
                   {{1, "x"}}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "else if" becomes else_if.
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can have.
        std::string name;
        for (const char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// What one pixel must show after drawing. The colour and the priority are drawn separately, so a
// row can leave one of them out.
struct pixel_check {
    int x, y;
    int colour;    // -1: not checked
    int priority;  // -1: not checked
};

struct picture_case {
    const char* source;
    std::vector<pixel_check> pixels;
};

class CompiledPicture : public ::testing::TestWithParam<picture_case> {
protected:
    void SetUp() override { start_fresh(); }
};

// The picture is drawn by the picture decoder as the game would draw it.
TEST_P(CompiledPicture, DrawsWhatItSays) {
    bytes data = make::compile_picture(GetParam().source, "p.picture");
    // The source was compiled in memory and not loaded from a volume, so the padding is added
    // here, as it is for the logics above.
    data.resize(data.size() + RESOURCE_PADDING, 0);
    state.pictures[1].data = std::move(data);
    // No load has run, so the directory entry is marked as loaded by hand to match the data just
    // put in place.
    state.dir_pic[1].entry_flags |= ENTRY_LOADED;
    ASSERT_EQ(draw_picture(1, 1), 0);
    for (const pixel_check& p : GetParam().pixels) {
        // Each pixel holds the colour in its low four bits and the priority in the high four. An
        // untouched one is 0x4F: colour 15, priority 4.
        const uint8_t pixel = test::pic_pixel(p.x, p.y);
        SCOPED_TRACE(std::string(GetParam().source) + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
        if (p.colour >= 0) {
            EXPECT_EQ(pixel & 0x0F, p.colour);
        }
        if (p.priority >= 0) {
            EXPECT_EQ(pixel >> 4, p.priority);
        }
    }
}

// Many rows also name a pixel that must stay untouched. The fill turns 19,11 yellow inside the
// rectangle, while 25,15 outside stays 15. With the priority alone on, 5,5 becomes priority 3 and
// keeps colour 15. ycorner goes down first, from 10,10 to 10,20 and then to 30,20, and leaves
// 25,15 blank; xcorner goes across first, to 30,10 and then to 30,20, and leaves 10,15 blank.
INSTANTIATE_TEST_SUITE_P(
    Sources, CompiledPicture,
    ::testing::Values(
        picture_case{"colour red\nline 0 0 5 2", {{0, 0, 4, 4}, {2, 1, 4, 4}, {5, 2, 4, 4}, {1, 1, 15, 4}}},
        picture_case{"colour 1\nrect 10 10 20 20\ncolour yellow\nfill 15 15",
                     {{10, 15, 1, -1}, {20, 20, 1, -1}, {15, 15, 14, -1}, {19, 11, 14, -1}, {25, 15, 15, -1}}},
        picture_case{"priority 3\nline 0 5 10 5\ncolour off", {{5, 5, 15, 3}, {11, 5, 15, 4}}},
        picture_case{"colour green\npen square solid 1\nplot 50 50", {{49, 49, 2, -1}, {50, 51, 2, -1}, {51, 50, 15, -1}}},
        picture_case{"colour black\nycorner 10 10 20 30", {{10, 15, 0, -1}, {25, 20, 0, -1}, {25, 15, 15, -1}}},
        picture_case{"colour black\nxcorner 10 10 30 20", {{25, 10, 0, -1}, {30, 15, 0, -1}, {10, 15, 15, -1}}}));

// The expected pixels are nested as the decoder holds them, with one hex digit for each pixel's
// colour, so a failure prints as a small picture.
struct view_case {
    const char* source;
    std::string description;
    std::vector<std::vector<std::vector<std::string>>> loops;  // loop -> cel -> rows of hex digits
};

class CompiledView : public ::testing::TestWithParam<view_case> {
protected:
    void SetUp() override { start_fresh(); }
};

// Turns a decoded cel back into text. The pixels lie row by row, one colour to an element, so
// column c of row r is at r * width + c; a colour above 15 would fall outside the digits.
std::vector<std::string> rows_of(const view_cel& cel) {
    std::vector<std::string> rows;
    for (int r = 0; r < cel.cel_height; ++r) {
        std::string row;
        for (int c = 0; c < cel.cel_width; ++c) row += "0123456789abcdef"[cel.pixels[size_t(r * cel.cel_width + c)]];
        rows.push_back(row);
    }
    return rows;
}

// The view decoder expands the cels to the pixels drawn, mirrored loops
// flipped.
TEST_P(CompiledView, DecodesToThePixelArt) {
    // Compiling and decoding are tested together, so a failure here can come from either side. The
    // result 0 means that the decoder accepted the view.
    ASSERT_EQ(test::install_view(2, make::compile_view(GetParam().source, "v.view")), 0);
    const agi_view& view = state.views[2];
    EXPECT_EQ(view.description, GetParam().description);
    // The counts are asserted before the loops and cels are indexed, since a view with too few of
    // them would be read past its end.
    ASSERT_EQ(view.loop_count, int(GetParam().loops.size()));
    for (size_t l = 0; l < GetParam().loops.size(); ++l) {
        ASSERT_EQ(view.loops[l].cel_count, int(GetParam().loops[l].size())) << "loop " << l;
        for (size_t c = 0; c < GetParam().loops[l].size(); ++c)
            EXPECT_EQ(rows_of(view.loops[l].cels[c]), GetParam().loops[l][c]) << "loop " << l << " cel " << c;
    }
}

// A short row is filled up with the transparent colour: .RR beside the four pixels of yyy. becomes
// 5445. Without a transparent line that colour is 0, so ab. gives 120. The second view also shows
// that a row may be indented and lack its closing bar, and that the mirror of loop 0 flips each
// cel: 120 becomes 021 and 221 becomes 122.
INSTANTIATE_TEST_SUITE_P(
    Sources, CompiledView,
    ::testing::Values(
        view_case{"description \"A lamp.\"\ntransparent 5\nkey R red\nkey y 14\nloop\ncel\n|.RR|\n|yyy.|",
                  "A lamp.",
                  {{{"5445", "eee5"}}}},
        view_case{"key a blue\nkey b 2   # green\nloop\ncel\n|ab.|\ncel\n  |bba\nloop mirror 0\nloop\ncel\n|a|",
                  "",
                  {{{"120"}, {"221"}}, {{"021"}, {"122"}}, {{"1"}}}}));

// The period and volume are those the channel holds after the steps. Divisor 100 at attenuation 4
// must give 10 x 100 = 1000 and 255 - 2 x 4 = 247.
struct sound_case {
    const char* source;
    int steps;    // sixtieths of a second stepped before looking
    int channel;
    int period;   // 10 x the divisor
    int volume;   // 255 - 2 x the attenuation
};

// sound_test is a fixture already, so the parameter is added through WithParamInterface;
// TestWithParam would bring in a second base of type Test.
class CompiledSound : public sound_test, public ::testing::WithParamInterface<sound_case> {};

// The sequencer reads the notes: the channel plays the divisor at the volume
// of the attenuation.
TEST_P(CompiledSound, PlaysTheNotes) {
    test::install_sound(1, make::compile_sound(GetParam().source, "s.sound"));
    start_sound(1, 40);
    // The steps choose which note is heard. With three notes of two sixtieths each, the fifth step
    // falls in the third, so the last row expects the period of g4. In the row with the rest, the
    // third step is the first that sounds.
    run_steps(GetParam().steps);
    EXPECT_EQ(channel(GetParam().channel).period, GetParam().period) << GetParam().source;
    EXPECT_EQ(channel(GetParam().channel).volume, GetParam().volume) << GetParam().source;
}

// A note is a name, a duration and, if given, an attenuation: "c#5 2 6" lasts two sixtieths at 255
// - 2 x 6 = 243. Without one the note plays at the full 255.
INSTANTIATE_TEST_SUITE_P(Sources, CompiledSound,
                         ::testing::Values(sound_case{"a4 3", 1, 0, 2540, 255},
                                           sound_case{"voice 2\nvolume 4\ndivisor 100 2", 1, 2, 1000, 247},
                                           sound_case{"voice 1\nc#5 2 6", 1, 1, 2020, 243},
                                           sound_case{"rest 2\nbb3 1 1", 3, 0, 4800, 253},
                                           sound_case{"c4 2\ne4 2\ng4 2", 5, 0, 2850, 255}));

TEST(NoteNames, GiveTheChipsDivisors) {
    EXPECT_EQ(make::note_divisor("a4"), 254);
    // An octave up doubles the frequency and so halves the divisor, from 254 to 127.
    EXPECT_EQ(make::note_divisor("a5"), 127);
    EXPECT_EQ(make::note_divisor("bb3"), make::note_divisor("a#3"));
    EXPECT_EQ(make::note_divisor("c1"), 0);  // below what the chip can play
    // -1 means that the text is no note at all: h is not a note letter, and c lacks its octave. It
    // is kept apart from 0, a proper note that is too low, so that the compiler can report the two
    // differently.
    EXPECT_EQ(make::note_divisor("h4"), -1);
    EXPECT_EQ(make::note_divisor("c"), -1);
}

// The mistakes of each compiler, with the place they are reported at.
struct error_case {
    // The compile step is held as a function and not run while the table is built, so that its
    // exception is thrown inside the try block of the test that walks the table.
    const char* what;
    std::function<void()> compile;
    const char* place;   // FILE:LINE:COLUMN
    const char* says;
};

// The source is captured by value, because the function returned is called long after this
// parameter is gone. The file name is fixed, as the expected places start with it.
std::function<void()> logic(std::string source) {
    return [source] {
        make::logic_options options;
        options.file = "x.logic";
        make::compile_logic(source, options);
    };
}
std::function<void()> picture(std::string source) { return [source] { make::compile_picture(source, "x.picture"); }; }
std::function<void()> view(std::string source) { return [source] { make::compile_view(source, "x.view"); }; }
std::function<void()> sound(std::string source) { return [source] { make::compile_sound(source, "x.sound"); }; }

// One command for each argument kind, and the argument written in every
// kind's form: the right form compiles to its number, every other form is
// refused naming the kind asked for.
struct kind_case {
    // The command has to take a single argument, since the test writes one form behind it and
    // expects two bytes of code.
    const char* command;  // takes the kind as its only argument
    const char* kind;     // as the message names it
    std::vector<const char*> right;  // forms of this kind
};

TEST(ArgumentKinds, EachKindTakesOnlyItsForms) {
    // Nine forms against eight commands make 72 sources. Nine of them are right, as print takes
    // two forms, and the other 63 must be refused.
    const char* forms[] = {"7", "v7", "f7", "m1", "o7", "i7", "s7", "c7", "\"text\""};
    const kind_case cases[] = {
        {"new.room", "number", {"7"}},       {"load.pic", "variable", {"v7"}}, {"set", "flag", {"f7"}},
        {"print", "message", {"m1", "\"text\""}}, {"draw", "object", {"o7"}},   {"get", "item", {"i7"}},
        {"parse", "string", {"s7"}},         {"enable.item", "controller", {"c7"}},
    };
    for (const kind_case& c : cases) {
        for (const char* form : forms) {
            // Message 1 is defined in every source, so m1 refers to something that exists and the
            // quoted text finds the message it repeats.
            const std::string source = std::string(c.command) + " " + form + "\nmessage 1 \"text\"";
            make::logic_options options;
            options.file = "k.logic";
            bool right = false;
            for (const char* r : c.right) right = right || std::string(r) == form;
            if (right) {
                const bytes code = code_of(make::compile_logic(source, options));
                ASSERT_EQ(code.size(), 2u) << source;
                // Both forms of a message lead to message 1; the other forms were all written with
                // the number 7.
                EXPECT_EQ(code[1], form[0] == 'm' || form[0] == '"' ? 1 : 7) << source;
                continue;
            }
            try {
                make::compile_logic(source, options);
                ADD_FAILURE() << source << ": no error";
            } catch (const compile_error& e) {
                // The text is built up to "found", since what follows differs with the form.
                // "item" is the one kind in the table that needs "an".
                const std::string says = std::string(c.command) + " takes a" + (c.kind[0] == 'i' ? "n " : " ") + c.kind +
                                         " as its 1st argument, found ";
                EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << source << ": " << e.what();
            }
        }
    }
}

// Defined names carry their kinds; the test assembler's plain numbers
// stand for any kind.
TEST(ArgumentKinds, DefinedNamesAndTheTestAssembler) {
    // The names are given with their kinds, so room can stand where a variable is asked for
    // although only its number, 0, reaches the code. The 4 in the expected bytes is the length of
    // the block: set with its flag and draw with its object.
    const char* source = "define room v0\ndefine lit f40\ndefine ego o0\nif equaln room 2 { set lit draw ego }";
    const bytes want = {0xFF, 1, 0, 2, 0xFF, 4, 0, 12, 40, 35, 0};
    EXPECT_EQ(code_of(make::compile_logic(source)), want);
    EXPECT_EQ(code_of(assemble_logic("if equaln 0 2 { set 40 draw 0 }")), want);
    // Only plain numbers are free of a kind. Once an argument is written as v40, the test
    // assembler refuses it for a flag just as the compiler would.
    EXPECT_THROW(assemble_logic("set v40"), compile_error);
}

// The source is UTF-8: its texts reach the game in code page 437, and a
// byte-order mark is no part of it.
TEST(SourceText, UTF8BecomesTheFontsCodePage) {
    start_fresh();
    // The string is split before "ber" because a hex escape takes in every hex digit that follows,
    // and b and e are both hex digits. The same split is needed in the expected text below.
    bytes resource = make::compile_logic("\xEF\xBB\xBFprint \"Caf\xC3\xA9 \xC3\x9C" "ber \xCF\x80\"");
    resource.resize(resource.size() + RESOURCE_PADDING, 0);
    state.logics[3].data = std::move(resource);
    ASSERT_EQ(decode_logic(3), 0);
    // Each of the three letters takes two bytes in the source and one in the game: é becomes 0x82,
    // Ü 0x9A and π 0xE3. The print is the first statement, so its text is message 1, which also
    // shows that the byte-order mark was skipped.
    EXPECT_STREQ(logic_message(state.logics[3], 1), "Caf\x82 \x9A" "ber \xE3");
}

// anyword and rol are known to said without a word list.
TEST(SaidWords, AnywordAndRolNeedNoList) {
    // The two words have fixed numbers: anyword is 1, and rol is 9999, or 0x270F, written low byte
    // first as 0x0F 0x27. The block is empty, so the jump at the end is 0.
    EXPECT_EQ(code_of(make::compile_logic("if said anyword rol { }")),
              (bytes{0xFF, 14, 2, 1, 0, 0x0F, 0x27, 0xFF, 0, 0}));
}

// An error in an included file names the file as it can be opened.
TEST(Includes, ErrorsNameTheIncludedFilesPath) {
    test::temp_dir dir;
    dir.write("names/flags.logic", "define lit f40\nset 3\n");
    make::logic_options options;
    // The include is looked up from the folder of the file that names it, so this path decides
    // where names/flags.logic is found.
    options.file = dir.str() + "/room.logic";
    options.read_include = make::read_included_file;
    try {
        make::compile_logic("include \"names/flags.logic\"\nset lit", options);
        ADD_FAILURE() << "no error";
    } catch (const compile_error& e) {
        EXPECT_EQ(e.file, join_path(dir.str(), "names/flags.logic"));
        EXPECT_EQ(e.line, 2);
        EXPECT_NE(e.message.find("set takes a flag"), std::string::npos) << e.what();
    }
}

// A game is built with its logic 0, and korvel-make names the line of the
// game list that makes Korvel know it.
TEST(GameBuild, NeedsLogicZeroAndPrintsTheGameListLine) {
    test::temp_dir dir;
    const std::string src = dir.str() + "/src";
    dir.write("src/words.txt", "20 look\n");
    dir.write("src/objects.txt", "0 ?\n");
    dir.write("src/room.logic", "return\n");
    // The same source is first listed as logic 1, so the missing logic 0 is the one thing wrong
    // with this game.
    dir.write("src/game.txt", "logic 1 room.logic\nwords words.txt\nobjects objects.txt\n");
    try {
        make::build_game(src, dir.str() + "/none");
        ADD_FAILURE() << "built without a logic 0";
    } catch (const compile_error& e) {
        EXPECT_NE(e.message.find("needs a logic 0"), std::string::npos) << e.what();
    }
    // The check has to come before any output, so even the folder must not have been made.
    EXPECT_FALSE(std::filesystem::exists(dir.str() + "/none"));
    dir.write("src/game.txt", "logic 0 room.logic\nwords words.txt\nobjects objects.txt\n");
    // --map puts the game's map elsewhere.
    const test::run_result run =
        test::run_korvel_make({"game", src, dir.str() + "/Hill Walk", "--map", dir.str() + "/hill.map"}, dir.str());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(test::read_file(dir.str() + "/hill.map").starts_with("korvel-map 1\n"));
    EXPECT_FALSE(std::filesystem::exists(dir.str() + "/Hill Walk/korvel.map"));
    // Builds the same sources again to learn the sum that the command should have printed. This
    // works because the sum does not depend on the folder or on where the map went.
    const make::built_game built = make::build_game(src, dir.str() + "/again");
    char line[64];
    // The leading line break makes the match start at the beginning of a line. The title in it is
    // the name of the output folder, Hill Walk, with its space kept.
    std::snprintf(line, sizeof line, "\n0x%x 0x2917 Hill Walk\n", built.sum);
    EXPECT_NE(run.output.find(line), std::string::npos) << run.output;
}

// logic --map writes the map of that logic alone: its lines, names and the
// CRC-32 of the bytes it compiled to, and no game line, so Korvel never
// takes it for a game's map; a game's korvel.map is refused as its file.
TEST(KorvelMakeCommands, ALogicsMapNamesNoGame) {
    test::temp_dir dir;
    const std::string source = join_path(dir.str(), "room.logic");
    dir.write("room.logic", "define counter v30\nif isset f40 {\n    increment counter\n}\nreturn\n");
    const std::string out = dir.file("room.lgc"), map = dir.file("room.map");
    const test::run_result run =
        test::run_korvel_make({"logic", source, out, "--map", map, "--logic", "3"}, dir.str());
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string logic = test::read_file(out);
    // The sum is computed from the file as it was written, so the map is checked against the very
    // bytes it describes.
    char crc[32];
    std::snprintf(crc, sizeof crc, "0x%08x",
                  unsigned(crc32_update(0, reinterpret_cast<const uint8_t*>(logic.data()), logic.size())));
    const std::string text = test::read_file(map);
    EXPECT_NE(text.find(std::string("\nlogic 3 ") + crc + "\nfile room.logic\nline 0002 2\nline 0008 3\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\nname v 30 counter\n"), std::string::npos) << text;
    std::string problem;
    // With no game line in it, the map must be turned down whatever sum is asked for; the reason
    // is returned in problem.
    EXPECT_FALSE(parse_source_map(text, 0, problem));
    EXPECT_NE(problem.find("a game line must come before the logics"), std::string::npos) << problem;

    // The source compiles, so these options are what gets the call refused. The first row writes
    // the name in capitals, since it is refused in either case. The next two give one half of a
    // pair, and 256 is the first number past the range.
    const std::pair<std::vector<std::string>, const char*> refused[] = {
        {{"--map", dir.file("game/KORVEL.MAP"), "--logic", "3"}, "korvel.map is written by korvel-make game"},
        {{"--map", dir.file("x.map")}, "--map FILE and --logic N, the logic's number, go together"},
        {{"--logic", "3"}, "--map FILE and --logic N, the logic's number, go together"},
        {{"--map", dir.file("x.map"), "--logic", "256"}, "--logic takes a logic number 0..255, not 256"},
    };
    for (const auto& [options, why] : refused) {
        std::vector<std::string> args = {"logic", source, dir.file("refused.lgc")};
        args.insert(args.end(), options.begin(), options.end());
        const test::run_result no = test::run_korvel_make(args, dir.str());
        EXPECT_EQ(no.status, 2) << why;
        EXPECT_NE(no.errors.find(why), std::string::npos) << no.errors;
        EXPECT_FALSE(std::filesystem::exists(dir.file("refused.lgc"))) << why;
        // The first row names a map in a folder that does not exist, and refusing it must not
        // create that folder.
        EXPECT_FALSE(std::filesystem::exists(dir.file("game"))) << why;
    }
}

// From the command line: a kind mistake is reported at its place, and one
// logic of a game is decompiled to a file that compiles to its bytes.
TEST(KorvelMakeCommands, KindMistakesAndOneLogicDecompiled) {
    test::temp_dir dir;
    const std::string bad = join_path(dir.str(), "room.logic");
    dir.write("room.logic", "return\nload.pic 1\n");
    const test::run_result refused = test::run_korvel_make({"logic", bad, dir.str() + "/out"}, dir.str());
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.errors.find(bad + ":2:10: load.pic takes a variable as its 1st argument, found the number 1"),
              std::string::npos)
        << refused.errors;
    EXPECT_FALSE(std::filesystem::exists(dir.str() + "/out"));

    dir.write("src/words.txt", "20 look\n");
    dir.write("src/objects.txt", "0 ?\n");
    dir.write("src/main.logic", "if said look && isset f3 { print \"Hello.\" } else { assignn v30 2 }\n");
    dir.write("src/game.txt", "logic 0 main.logic\nwords words.txt\nobjects objects.txt\n");
    make::build_game(dir.str() + "/src", dir.str() + "/game");
    const test::run_result run =
        test::run_korvel_make({"decompile", dir.str() + "/game", "--logic", "0", dir.str() + "/0.logic"}, dir.str());
    ASSERT_EQ(run.status, 0) << run.output;
    const make::game_resources game = make::read_game(dir.str() + "/game");
    const make::decompile_words words = make::words_of(game.words_tok);
    make::logic_options options;
    // Points into words, which therefore has to stay alive until the source has been compiled
    // again.
    options.words = &words.numbers;
    const std::string source = test::read_file(dir.str() + "/0.logic");
    EXPECT_NE(source.find("if said look && isset f3 {"), std::string::npos) << source;
    EXPECT_EQ(make::compile_logic(source, options), game.resources[0].at(0)) << source;
    const test::run_result missing =
        test::run_korvel_make({"decompile", dir.str() + "/game", "--logic", "9", dir.str() + "/9.logic"}, dir.str());
    // A logic that the game does not have is a failure of the input, status 1, and not a wrong
    // command line, which would give 2.
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.errors.find("has no logic 9"), std::string::npos) << missing.errors;
}

// The reference lists every test and action; docs/commands.md is its page.
TEST(Reference, ListsEveryCommandAndIsTheDocsPage) {
    const std::string text = make::command_reference(make::reference_format::text);
    // Tests are counted from 1 and actions from 0. The spaces around a name make sure that it
    // stands alone and is not found as part of a longer one.
    for (int code = 1; code < TEST_COUNT; ++code)
        EXPECT_NE(text.find(std::string(" ") + test_command(code).name + " "), std::string::npos) << code;
    for (int code = 0; code < ACTION_COUNT; ++code) {
        EXPECT_NE(text.find(std::string(" ") + action_command(code).name + " "), std::string::npos) << code;
        // Adding an action without a description fails here, so the two tables have to grow
        // together.
        EXPECT_STRNE(action_description(code), "") << code;
    }
    EXPECT_NE(text.find("action  24  load.pic             vN "), std::string::npos);
    EXPECT_NE(text.find("test    10  obj.in.room          iN vN "), std::string::npos);
    const std::string page = test::read_file(KORVEL_TESTS_SOURCE "/../docs/commands.md");
    // The page is compared whole, so a changed name, argument or description calls for writing the
    // page anew.
    EXPECT_EQ(page, make::command_reference(make::reference_format::markdown))
        << "docs/commands.md is out of date: korvel-make reference --markdown > docs/commands.md";
}

std::string repeated(const std::string& line, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += line;
    return out;
}

TEST(CompilerErrors, NameTheFileLineAndColumn) {
    // The column points at the word or argument to blame, counted from 1. A block or text left
    // open is reported where it starts: the brace in "if isset f1 {" is character 13, so the place
    // is 2:13, however far the source goes on.
    const error_case cases[] = {
        {"unclosed block", logic("set f1\nif isset f1 { return"), "x.logic:2:13", "not closed"},
        {"unclosed text", logic("print \"abc"), "x.logic:1:7", "not closed"},
        {"stray brace", logic("return }"), "x.logic:1:8", "unexpected \"}\""},
        {"unknown command", logic("return\n  frobnicate 1"), "x.logic:2:3", "unknown command frobnicate"},
        {"unknown test", logic("if frob 1 { }"), "x.logic:1:4", "unknown test frob"},
        {"too few arguments", logic("assignn v30"), "x.logic:1:1", "assignn takes 2 arguments, found 1"},
        {"too many arguments", logic("print \"a\" 2"), "x.logic:1:11", "print takes 1 argument, found more"},
        {"a test's arguments", logic("if isset { }"), "x.logic:1:4", "isset takes 1 argument, found 0"},
        {"undefined label", logic("goto nowhere"), "x.logic:1:6", "the label nowhere is not defined"},
        {"undefined name", logic("set lamp"), "x.logic:1:5", "\"lamp\" is not a number or a defined name"},
        {"message number", logic("message 256 \"x\""), "x.logic:1:9", "must be 1 to 255"},
        {"message zero", logic("message 0 \"x\""), "x.logic:1:9", "must be 1 to 255"},
        {"too many messages", logic([] {
             std::string s;
             for (int i = 0; i < 256; ++i) s += "print \"m" + std::to_string(i) + "\"\n";
             return s;
         }()),
         "x.logic:256:7", "more than 255 messages"},
        {"argument past 255", logic("assignn v30 256"), "x.logic:1:13", "must be 0 to 255"},
        {"logic past 64 KB", logic("message 1 \"" + std::string(70000, 'z') + "\""), "x.logic:1:1",
         "more than the 65535"},
        {"a number for a variable", logic("load.pic 1"), "x.logic:1:10",
         "load.pic takes a variable as its 1st argument, found the number 1"},
        {"a message by its number", logic("print 5"), "x.logic:1:7",
         "print takes a message as its 1st argument, found the number 5, and the logic has no message 5"},
        {"a message that is not there", logic("print m5"), "x.logic:1:7", "there is no message 5 in this logic"},
        {"a text for a variable", logic("assignn \"x\" 1"), "x.logic:1:9",
         "assignn takes a variable as its 1st argument, found the text \"x\""},
        {"a name of the wrong kind", logic("define lit 40\nset lit"), "x.logic:2:5",
         "set takes a flag as its 1st argument, found lit (the number 40)"},
        {"a test's argument kind", logic("if obj.in.room i1 5 { }"), "x.logic:1:19",
         "obj.in.room takes a variable as its 2nd argument, found the number 5"},
        {"a typed name past 255", logic("set f256"), "x.logic:1:5", "must be 0 to 255"},
        {"a name like a variable", logic("define v3 4"), "x.logic:1:8", "cannot be a defined name"},
        {"else without if", logic("return\nelse { }"), "x.logic:2:1", "else without an if"},
        {"|| after && without brackets", logic("if isset f1 && isset f2 || isset f3 { }"), "x.logic:1:25",
         "needs brackets"},
        {"|| first without brackets", logic("if isset f1 || isset f2 { }"), "x.logic:1:13", "needs brackets"},
        {"&& inside a group", logic("if (isset f1 && isset f2) { }"), "x.logic:1:14", "a group holds || tests only"},
        {"a character the font lacks", logic("print \"10 \xE2\x82\xAC\""), "x.logic:1:11",
         "the character \xE2\x82\xAC (U+20AC) is not in the games' font"},
        {"bytes that are not UTF-8", logic("return\n  print \"\xFF\""), "x.logic:2:10", "is not UTF-8"},
        {"unknown picture command", picture("colour 1\nsquiggle 1 2"), "x.picture:2:1", "unknown drawing command"},
        {"x outside the picture", picture("colour 1\nline 0 0 160 10"), "x.picture:2:10", "outside the 160x168"},
        {"y outside the picture", picture("fill 5 168"), "x.picture:1:8", "outside the 160x168"},
        {"odd coordinates", picture("line 1 2 3"), "x.picture:1:1", "pairs of x y"},
        {"bad colour", picture("colour purple"), "x.picture:1:8", "not a colour"},
        {"picture past 64 KB", picture(repeated("line 0 0 1 1\n", 20000)), "x.picture:20000:1", "more than the 65535"},
        {"pixel not in the key", view("key a 1\nloop\ncel\n|aXa|"), "x.view:4:3", "the pixel 'X' is not in the key"},
        {"cel without a loop", view("cel"), "x.view:1:1", "needs a loop"},
        {"mirror of a later loop", view("loop mirror 1"), "x.view:1:13", "not an earlier loop"},
        {"cel larger than the picture", view("key a 1\nloop\ncel\n|" + std::string(161, 'a') + "|"), "x.view:3:1",
         "larger than the 160x168"},
        {"unknown view command", view("loop\nflip"), "x.view:2:1", "unknown view command"},
        {"unknown note", sound("c4 8\nh4 8"), "x.sound:2:1", "unknown note"},
        {"duration 0", sound("c4 0"), "x.sound:1:4", "must be 1 to 65534"},
        {"voice 4", sound("voice 4"), "x.sound:1:7", "must be 0 to 3"},
        {"attenuation 16", sound("volume 16"), "x.sound:1:8", "must be 0 to 15"},
        {"note too low", sound("c1 8"), "x.sound:1:1", "outside what the sound chip can play"},
    };
    for (const error_case& c : cases) {
        try {
            // A failure is recorded when no error comes. An exception of another type is not
            // caught below and ends the whole test.
            c.compile();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const compile_error& e) {
            const std::string what = e.what();
            // The message begins with the place, followed by a colon and a space. The colons
            // inside the place have no space behind them, so cutting at the first such pair leaves
            // x.logic:2:13 whole, and comparing it exactly catches a column that is off by one.
            EXPECT_EQ(what.substr(0, what.find(": ")), c.place) << c.what << ": " << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << c.what << ": " << what;
        }
    }
}

}  // namespace
}  // namespace korvel
