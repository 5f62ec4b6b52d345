// korvel-make's decompilers: each construct of the logic language and
// every picture command, written by the compilers, come back as source
// that compiles to the same bytes, and every logic of the shared games
// makes the round trip through a decompiled game folder.
#include <gtest/gtest.h>

#include <cctype>
#include <iostream>
#include <string>
#include <vector>

#include "game_builder.h"
#include "game_decompiler.h"
#include "logic_compiler.h"
#include "logic_decompiler.h"
#include "picture_compiler.h"
#include "picture_decompiler.h"
#include "support/run_korvel.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

using make::bytes;

make::decompile_words fixture_words() {
    make::decompile_words words;
    for (const auto& [word, number] : std::vector<std::pair<std::string, int>>{{"look", 20}, {"tree", 45}, {"oak", 45}})
        words.numbers[word] = number;
    words.names = {{20, "look"}, {45, "tree"}};
    return words;
}

bytes compiled(const std::string& source, const make::decompile_words& words) {
    make::logic_options options;
    options.words = &words.numbers;
    return make::compile_logic(source, options);
}

struct construct_case {
    const char* what;
    const char* source;
    std::vector<const char*> shows;  // lines or pieces of the decompiled source
};

class Decompiler : public ::testing::TestWithParam<construct_case> {};

// The source comes back structured, shows the construct, and compiles to
// the bytes it was read from.
TEST_P(Decompiler, GivesSourceOfTheSameBytes) {
    const make::decompile_words words = fixture_words();
    const bytes resource = compiled(GetParam().source, words);
    const make::decompiled_logic logic = make::decompile_logic(resource, words, "logic 1");
    EXPECT_EQ(logic.form, make::decompiled_form::structured) << logic.source;
    for (const char* piece : GetParam().shows) EXPECT_NE(logic.source.find(piece), std::string::npos) << piece << " in\n" << logic.source;
    EXPECT_EQ(compiled(logic.source, words), resource) << logic.source;
}

INSTANTIATE_TEST_SUITE_P(
    Constructs, Decompiler,
    ::testing::Values(
        construct_case{"arguments in their kinds",
                       "assignn v30 5\nset f4\ndraw o1\nget i2\nparse s1\nenable.item c3\nmove.obj o2 10 20 1 f9",
                       {"assignn v30 5\n", "set f4\n", "draw o1\n", "get i2\n", "parse s1\n", "enable.item c3\n",
                        "move.obj o2 10 20 1 f9\n"}},
        construct_case{"if", "if isset f1 { return }", {"if isset f1 {\n    return\n}\n"}},
        construct_case{"if and else", "if isset f1 { set f2 } else { set f3 }",
                       {"if isset f1 {\n    set f2\n} else {\n    set f3\n}\n"}},
        construct_case{"else if", "if isset f1 { set f2 } else if isset f3 { set f4 } else { set f5 }",
                       {"} else if isset f3 {\n", "} else {\n    set f5\n}"}},
        construct_case{"nested blocks", "if isset f1 { if equaln v2 3 { return } increment v2 }",
                       {"if isset f1 {\n    if equaln v2 3 {\n        return\n    }\n    increment v2\n}\n"}},
        construct_case{"and, or and not", "if (isset f1 || !isset f2) && !equaln v3 4 && !(has i1 || posn o0 1 2 3 4) { return }",
                       {"if (isset f1 || !isset f2) && !equaln v3 4 && !(has i1 || posn o0 1 2 3 4) {"}},
        construct_case{"said words", "if said look oak && said anyword rol && said 77 { return }",
                       {"said look tree && said anyword rol && said 77 {"}},
        construct_case{"a loop backwards", "label top\nincrement v1\nif lessn v1 5 { goto top }",
                       {"label at_0002\n", "goto at_0002\n"}},
        construct_case{"a jump that does not nest", "if isset f1 { goto out }\nset f2\nlabel out\nset f3\ngoto out",
                       {"label at_", "goto at_"}},
        construct_case{"messages as texts", "message 2 \"Hello.\"\nmessage 4 \"Hello.\"\nprint \"Hello.\"\nprint m2\ndisplay 1 2 \"Bye.\"",
                       {"print \"Hello.\"\nprint m2\ndisplay 1 2 \"Bye.\"\n", "message 2 \"Hello.\"", "message 4 \"Hello.\""}},
        construct_case{"escapes and the font's letters", "print \"Caf\xC3\xA9 \\\"\\\\\\n\\x01\"",
                       {"print \"Caf\xC3\xA9 \\\"\\\\\\n\\x01\""}},
        construct_case{"a byte no command reads", "set f1\nbyte 0xB7 0\nreturn", {"set f1\n", "byte 0xb7\n"}},
        construct_case{"a jump into an instruction", "byte 0xFE 0x01 0x00\nassignn v1 2", {"byte 0xfe 0x01 0x00\n"}},
        construct_case{"a message the logic lacks", "byte 101 9\nreturn", {"byte 0x65 0x09\n", "return\n"}},
        construct_case{"a condition no source writes", "byte 0xFF 0xFC 0xFC 0xFF 0 0\nreturn", {"byte 0xff 0xfc"}}),
    [](const auto& info) {
        std::string name;
        for (const char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// A message section no compiler writes is refused, never given back as
// source of other bytes.
TEST(DecompilerRefusal, MessagesLaidOutOtherwise) {
    const make::decompile_words words = fixture_words();
    bytes resource = compiled("print \"x\"", words);
    const size_t extent = 2 + 2 + 1;  // behind the code length, the two code bytes and the count
    resource[extent] += 1;
    EXPECT_THROW(make::decompile_logic(resource, words, "logic 1"), make::not_decompilable);
    EXPECT_THROW(make::decompile_logic(bytes{5}, words, "logic 1"), make::not_decompilable);
}

// A picture comes back as its source when that source gives its bytes; a
// relative line, or a splatter plot whose points have other patterns, has
// none.
TEST(PictureDecompiler, EveryCommandAndWhatHasNoSource) {
    const std::string source =
        "colour 4\npriority 9\nline 0 0 159 167 10 20\nxcorner 1 2 30 40 50\nycorner 5 6 70 80\nfill 3 4 5 6\n"
        "pen square splatter 3\npattern 7\nplot 10 10 20 20\npen circle solid 1\nplot 30 30\n"
        "priority off\ncolour off\n";
    const bytes picture = make::compile_picture(source, "p.picture");
    const std::optional<std::string> back = make::decompile_picture(picture, "picture 1");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->substr(back->find('\n') + 1), source);
    const bytes no_source[] = {
        {0xF7, 10, 10, 0x11, 0xFF},                     // a relative line
        {0xF9, 0x20, 0xFA, 2, 10, 10, 4, 20, 20, 0xFF},  // two patterns in one plot
        {0xF0, 4},                                       // no end
        {0xF0, 4, 0xFF, 0xF0},                           // bytes behind the end
    };
    for (const bytes& p : no_source) EXPECT_FALSE(make::decompile_picture(p, "picture 1").has_value()) << p.size();
}

// Every logic of every shared game, decompiled into a source folder that
// korvel-make game builds again, comes out with its original bytes, and
// so does every picture, view and sound.
TEST(DecompilerRoundTrip, EveryLogicOfTheSharedGames) {
    for (const char* name : {"demoquest", "ltec", "buddhies", "origin", "rita"}) {
        const std::string folder = test::shared_game(name);
        if (folder.empty()) {
            std::cout << "[ SKIPPED  ] ../shared/games/" << name << " is not there\n";
            continue;
        }
        SCOPED_TRACE(name);
        test::temp_dir work;
        const make::decompile_counts counts = make::decompile_game(folder, work.str() + "/source");
        make::build_game(work.str() + "/source", work.str() + "/game");
        const make::game_resources original = make::read_game(folder);
        const make::game_resources built = make::read_game(work.str() + "/game");
        int same = 0;
        for (const auto& [n, data] : original.resources[0]) {
            const auto again = built.resources[0].find(n);
            ASSERT_NE(again, built.resources[0].end()) << "logic " << n;
            EXPECT_EQ(again->second, data) << "logic " << n;
            same += again->second == data;
        }
        for (size_t k = 1; k < 4; ++k) EXPECT_EQ(built.resources[k], original.resources[k]) << "resource type " << k;
        EXPECT_EQ(counts.structured + counts.byte_lines, int(original.resources[0].size()));
        std::cout << name << ": " << same << " of " << original.resources[0].size() << " logics the same, "
                  << counts.structured << " structured, " << counts.byte_lines << " as byte lines, " << counts.raw
                  << " raw; " << counts.pictures << " pictures as source\n";
    }
}

}  // namespace
}  // namespace korvel
