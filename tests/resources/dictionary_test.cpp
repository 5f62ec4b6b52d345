/*
 * These tests encode a word list in memory, hand the image to build_dictionary and check what
 * lookup, parsing and punctuation blanking make of it; only the LoadDictionary test goes through a
 * file on disk. The dictionary and the parse results (the word list, its count, variable 9, flags
 * 2 and 4) are global, so one test could see what another left behind. That is why the tests end
 * with start_fresh, either through the fixture or as their last statement.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "console/console.h"
#include "core/game_state.h"
#include "core/status.h"
#include "resources/dictionary.h"
#include "resources/parser.h"
#include "support/fresh_start.h"
#include "support/game_folder.h"

namespace korvel {
namespace {

using test::bytes;
using test::encode_words;
using test::word_list;

// The list holds words that begin other words ("look" and "look at", "pick" and "pickle"), two
// words sharing number 60, and two words numbered 0, which the parser drops as filler.
const word_list WORDS = {
    {"look", 20}, {"look at", 21}, {"pick", 30}, {"pickle", 31}, {"the", 0}, {"a", 0},
    {"open", 40}, {"door", 50},    {"get", 60},  {"take", 60},   {"lamp", 70},
};

class Dictionary : public ::testing::Test {
protected:
    void SetUp() override {
        start_fresh();
        const bytes image = encode_words(WORDS);
        // A failed assertion here also keeps the test body from running. The image is gone once
        // SetUp returns, so the dictionary must not depend on it afterwards.
        ASSERT_EQ(build_dictionary(image.data(), image.size()), STATUS_OK);
    }
    void TearDown() override { start_fresh(); }
};

TEST_F(Dictionary, ReadsEveryWordInFileOrder) {
    // WORDS is not in alphabetical order, but the dictionary is expected to be: "a" comes first,
    // and "look" precedes "look at" because a text sorts before its own extensions.
    word_list sorted = WORDS;
    std::sort(sorted.begin(), sorted.end());
    const auto& words = dictionary_words();
    ASSERT_EQ(words.size(), sorted.size());
    for (size_t i = 0; i < sorted.size(); ++i) {
        EXPECT_EQ(words[i].text, sorted[i].first);
        EXPECT_EQ(words[i].word_number, sorted[i].second);
    }
}

struct parse_case {
    const char* input;
    std::vector<std::pair<int, std::string>> parsed;  // (word number, text)
    // The 1-based position of the unknown word in the parsed list, or 0 when every word was known.
    int var9;
};

class ParseInput : public Dictionary, public ::testing::WithParamInterface<parse_case> {};

TEST_P(ParseInput, FillsParsedWords) {
    const parse_case& c = GetParam();
    // An exact-size copy, so a read past its end does not go unnoticed.
    std::vector<char> work(c.input, c.input + std::strlen(c.input) + 1);
    parse_input(work.data());
    // Fatal on purpose: the loop below indexes both lists by the expected size.
    ASSERT_EQ(state.parsed_count, int(c.parsed.size()));
    for (size_t i = 0; i < c.parsed.size(); ++i) {
        EXPECT_EQ(state.parsed_words[i].word_number, c.parsed[i].first) << i;
        EXPECT_EQ(state.parsed_words[i].text, c.parsed[i].second) << i;
    }
    // The slot after the last word must hold WORD_EMPTY, so code that walks the slots can stop
    // there without the count.
    EXPECT_EQ(state.parsed_words[c.parsed.size()].word_number, WORD_EMPTY);
    EXPECT_EQ(get_var(9), c.var9);
    // Holds for the cases with an unknown word too, since that word is itself kept in the list.
    EXPECT_EQ(get_flag(2), 1);
}

// An unknown word is stored with number 19999 and ends the parse: "open xyzzy door" gives two
// entries and variable 9 = 2, and "door" is never reached. In "pickles" both "pick" and "pickle"
// fit the start, but neither is followed by a blank or the end of the text, so the whole typed
// word is reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseInput,
    ::testing::Values(parse_case{"look at door", {{21, "look at"}, {50, "door"}}, 0},  // longest match
                      parse_case{"look", {{20, "look"}}, 0},
                      parse_case{"pickles", {{19999, "pickles"}}, 1},                  // no partial words
                      parse_case{"open the door", {{40, "open"}, {50, "door"}}, 0},    // filler dropped
                      parse_case{"xyzzy door", {{19999, "xyzzy"}}, 1},                 // parse stops
                      parse_case{"open xyzzy door", {{40, "open"}, {19999, "xyzzy"}}, 2},
                      parse_case{"take lamp ", {{60, "take"}, {70, "lamp"}}, 0},
                      // shorter than every word it begins: nothing past the text is read
                      parse_case{"loo", {{19999, "loo"}}, 1},
                      parse_case{"take l", {{60, "take"}, {19999, "l"}}, 2}));

TEST_F(Dictionary, ParseSetsFlag2AndClearsFlag4) {
    // Set beforehand so that the clearing can be seen.
    set_flag(4, 1);
    std::string work = "look";
    parse_input(work.data());
    EXPECT_EQ(get_flag(2), 1);
    EXPECT_EQ(get_flag(4), 0);
}

// Both words have number 0, so nothing is kept, and without a kept word the parser must neither
// set flag 2 nor clear flag 4.
TEST_F(Dictionary, FillerOnlyLeavesTheFlagsAlone) {
    set_flag(4, 1);
    std::string work = "the a";
    parse_input(work.data());
    EXPECT_EQ(state.parsed_count, 0);
    EXPECT_EQ(get_flag(2), 0);
    EXPECT_EQ(get_flag(4), 1);
}

// A nonzero variable 9 on entry stops the parse: "door" is in the dictionary, yet it is not
// stored. The first parse fills the list so that the emptying shows, and flag 2 is reset by hand
// because that parse had set it.
TEST_F(Dictionary, PendingUnknownWordOnlyEmptiesTheList) {
    std::string first = "look";
    parse_input(first.data());
    set_flag(2, 0);
    set_var(9, 3);
    std::string second = "door";
    parse_input(second.data());
    EXPECT_EQ(state.parsed_count, 0);
    EXPECT_EQ(state.parsed_words[0].word_number, WORD_EMPTY);
    EXPECT_EQ(get_flag(2), 0);
}

TEST_F(Dictionary, ClearParsedWordsEmptiesEverySlot) {
    std::string work = "open door";
    parse_input(work.data());
    clear_parsed_words();
    EXPECT_EQ(state.parsed_count, 0);
    // Walks the whole array, not just the two slots that "open door" filled.
    for (const auto& slot : state.parsed_words) {
        EXPECT_EQ(slot.word_number, WORD_EMPTY);
        EXPECT_TRUE(slot.text.empty());
    }
}

// Each blanked character becomes exactly one blank, so the length stays the same. The exception
// goes by character, not by word: once "mr." is in the dictionary, "look." keeps its full stop as
// well, and the apostrophe of "don't" also saves those in "o'hara's".
TEST(BlankPunctuation, MakesTypedPunctuationBlanksUnlessAWordHoldsIt) {
    struct punctuation_case {
        const char* text;
        const char* plain;        // with a dictionary without punctuation
        const char* with_words;   // with "don't" and "mr." in the dictionary
    };
    const punctuation_case cases[] = {
        {"look.", "look ", "look."},
        {"look!", "look ", "look "},
        {"look, door; lamp: a?", "look  door  lamp  a ", "look  door  lamp  a "},
        {"\"don't\"", " don t ", " don't "},
        {"mr. o'hara's", "mr  o hara s", "mr. o'hara's"},
        {".,;:!?\"'", "        ", ".      '"},
        {"look-at (door) #3 & more", "look-at (door) #3 & more", "look-at (door) #3 & more"},
        {"", "", ""},
    };
    const bytes plain = encode_words(WORDS);
    word_list with_words = WORDS;
    with_words.push_back({"don't", 80});
    with_words.push_back({"mr.", 81});
    const bytes punctuated = encode_words(with_words);
    // The result depends on the dictionary loaded at the time, so both are rebuilt in each round;
    // the round before leaves the punctuated one in place.
    for (const punctuation_case& c : cases) {
        ASSERT_EQ(build_dictionary(plain.data(), plain.size()), STATUS_OK);
        EXPECT_EQ(blank_punctuation(c.text), c.plain) << c.text;
        ASSERT_EQ(build_dictionary(punctuated.data(), punctuated.size()), STATUS_OK);
        EXPECT_EQ(blank_punctuation(c.text), c.with_words) << c.text;
    }
    start_fresh();
}

TEST(FindWord, EarlierOfTwoEqualLengthMatchesWins) {
    start_fresh();
    // Two entries with the same text: the first in the file is kept.
    const bytes twins = encode_words({{"ab", 5}, {"ab", 6}});
    ASSERT_EQ(build_dictionary(twins.data(), twins.size()), STATUS_OK);
    // The result is a position in the dictionary, not the word number, which would be 5 here. A
    // match must start at the beginning of the text and stop at a blank or its end, hence -1 for
    // "abc" and "b".
    EXPECT_EQ(find_word("ab"), 0);
    EXPECT_EQ(find_word("ab cd"), 0);
    EXPECT_EQ(find_word("abc"), -1);
    EXPECT_EQ(find_word("b"), -1);
    start_fresh();
}

// Damage never fails the load: the status stays STATUS_OK and the complete entries before the
// break are kept. An entry closes with its two-byte word number, so cutting one byte splits the
// number of "dog", while cutting three also takes a character.
TEST(BuildDictionary, BrokenFilesGiveDefinedResults) {
    const bytes full = encode_words({{"cat", 1}, {"dog", 2}});
    bytes closed = full;
    closed.push_back(0x00);
    struct broken_case {
        const char* name;
        bytes image;
        std::vector<std::string> words;
        bool warns;
    } cases[] = {
        {"empty file", {}, {}, false},
        {"index of zeros", bytes(52, 0), {}, false},
        {"start past the end", {0x01, 0x00}, {}, false},
        {"closing zero byte", closed, {"cat", "dog"}, false},
        {"ends inside the word number", bytes(full.begin(), full.end() - 1), {"cat"}, true},
        {"ends inside the characters", bytes(full.begin(), full.end() - 3), {"cat"}, true},
        {"word longer than 127 characters", encode_words({{std::string(200, 'z'), 7}}), {std::string(127, 'z')}, false},
    };
    for (const auto& c : cases) {
        // The last case expects no warning right after two that warn, so the reset has to empty
        // the console history as well.
        start_fresh();
        ASSERT_EQ(build_dictionary(c.image.data(), c.image.size()), STATUS_OK) << c.name;
        std::vector<std::string> words;
        for (const auto& entry : dictionary_words()) words.push_back(entry.text);
        EXPECT_EQ(words, c.words) << c.name;
        const bool warned = console_history().find("words.tok ends inside the word entry at offset") != std::string::npos;
        EXPECT_EQ(warned, c.warns) << c.name;
    }
    start_fresh();
}

TEST(LoadDictionary, ReadsTheGameFileOrReports4) {
    start_fresh();
    test::game_folder game(test::name_case::upper);
    // Must follow start_fresh, which resets the state.
    state.game_dir = game.path();
    EXPECT_EQ(load_dictionary("words.tok"), STATUS_FILE);
    EXPECT_TRUE(dictionary_words().empty());
    game.add_words({{"look", 20}});
    EXPECT_EQ(load_dictionary("words.tok"), STATUS_OK);
    ASSERT_EQ(dictionary_words().size(), 1u);
    // The message must show the name as spelled on disk, though the load asked for it in lower
    // case.
    EXPECT_NE(console_history().find("Loading dictionary: " + game.file("WORDS.TOK") + "\n"), std::string::npos);
    start_fresh();
}

}  // namespace
}  // namespace korvel
