/*
 * Assembled or hand-written resource bytes are decoded into the game state, and the tests look at
 * the offsets, the deciphered messages and the console lines that result. Installing adds zero
 * padding behind the bytes, so the checks on damaged resources measure against the original size.
 * Decoding succeeds even for damaged data: it falls back to defaults and reports the place.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "logic/logic.h"
#include "logic_fixture.h"

namespace korvel {
namespace {

using bytes = std::vector<uint8_t>;

// Message numbers start at 1 while texts starts at index 0, so message 3 is texts[2]. The list has
// one more entry than there are messages, a closing null. Message 2 is missing from the script but
// still takes a place, because 3 is the highest number.
TEST_F(logic_test, DecodeDeciphersTheMessagesAndIndexesThem) {
    ASSERT_EQ(install_logic(4, "return message 1 \"Hello\" message 3 \"World\""), 0);
    const agi_logic& logic = state.logics[4];
    EXPECT_EQ(logic.code_end, 3);
    EXPECT_EQ(logic.scan_start, 2);
    EXPECT_EQ(logic.ip, 2);
    ASSERT_EQ(logic.num_texts, 3);
    ASSERT_EQ(logic.texts.size(), 4u);
    EXPECT_STREQ(logic.texts[0], "Hello");
    EXPECT_STREQ(logic.texts[1], "");  // offset 0: empty, not the text at L+3
    EXPECT_STREQ(logic.texts[2], "World");
    EXPECT_EQ(logic.texts[3], nullptr);
    EXPECT_STREQ(logic_message(logic, 3), "World");
    EXPECT_EQ(logic_message(logic, 0), nullptr);
    EXPECT_EQ(logic_message(logic, 4), nullptr);
    EXPECT_TRUE(state.dir_logic[4].entry_flags & ENTRY_LOADED);
}

// The key starts over at the first text byte, right behind the offsets.
TEST_F(logic_test, DecodeStartsTheKeyAtTheFirstTextByte) {
    // Code length 1, the return byte, one message, the extent 5 and the text offset 4. Offsets
    // count from the byte behind the message count, here byte 4, so the text starts at byte 8. Its
    // closing zero is enciphered too.
    const bytes resource = {1, 0, 0x00, 1, 5, 0, 4, 0, 'H' ^ 'A', 'i' ^ 'v', 0 ^ 'i'};
    ASSERT_EQ(install_logic_bytes(2, resource), 0);
    EXPECT_STREQ(logic_message(state.logics[2], 1), "Hi");
}

TEST_F(logic_test, LogicWithoutMessagesIsLeftAsItIs) {
    const bytes resource = assemble_logic("assignn 30 5 return");
    ASSERT_EQ(install_logic_bytes(2, resource), 0);
    EXPECT_EQ(state.logics[2].num_texts, 0);
    ASSERT_EQ(state.logics[2].texts.size(), 1u);
    EXPECT_EQ(state.logics[2].texts[0], nullptr);
    // Compares only the resource's own bytes; the installed data is longer by the padding.
    EXPECT_TRUE(std::equal(resource.begin(), resource.end(), state.logics[2].data.begin()));
}

TEST_F(logic_test, ExpandedLogicKeepsItsPlainTexts) {
    bytes resource = assemble_logic("return message 1 \"Plain\"");
    const size_t texts = 2 + 1 + 1 + 2 + 2;  // length, code, count, extent, offset
    // The assembler enciphers the texts, and applying the same key again makes them plain. The
    // flag below must then keep the decoder from applying it once more, which would garble them.
    decrypt_text(resource.data() + texts, resource.size() - texts);
    state.dir_logic[6].entry_flags = ENTRY_EXPANDED;
    ASSERT_EQ(install_logic_bytes(6, resource), 0);
    EXPECT_STREQ(logic_message(state.logics[6], 1), "Plain");
}

TEST_F(logic_test, UnloadForgetsTheLogic) {
    install_logic(5, "set.scan.start return message 1 \"x\"");
    // Moves the start away from 2, so that the check below shows unloading puts it back.
    state.logics[5].scan_start = 3;
    unload_logic(5);
    const agi_logic& logic = state.logics[5];
    EXPECT_FALSE(state.dir_logic[5].entry_flags & ENTRY_LOADED);
    EXPECT_TRUE(logic.data.empty());
    EXPECT_TRUE(logic.texts.empty());
    EXPECT_EQ(logic.num_texts, 0);
    EXPECT_EQ(logic.scan_start, 2);
    EXPECT_EQ(logic.ip, 2);
    EXPECT_EQ(run_logic(5), 0);  // not loaded, and the loader can't bring it back
}

struct corrupt_case {
    const char* name;
    // Works on the resource before the padding is added, so it can also shorten it.
    std::function<void(bytes&)> damage;
    int32_t code_end;
    int num_texts;
    const char* console;
};

class CorruptLogic : public logic_test, public ::testing::WithParamInterface<corrupt_case> {};

// Each resource starts as: code "assignn 30 5 return" (4 bytes), then
// message 1 "Hello" and message 2 "Bye".
TEST_P(CorruptLogic, DecodesToSafeDefaultsAndSaysWhere) {
    bytes resource = assemble_logic("assignn 30 5 return message 1 \"Hello\" message 2 \"Bye\"");
    GetParam().damage(resource);
    ASSERT_EQ(install_logic_bytes(9, resource), 0);
    const agi_logic& logic = state.logics[9];
    EXPECT_EQ(logic.code_end, GetParam().code_end);
    EXPECT_EQ(logic.num_texts, GetParam().num_texts);
    for (int m = 1; m <= logic.num_texts; ++m) {
        const char* text = logic_message(logic, m);
        ASSERT_NE(text, nullptr);
        if (*text == 0) continue;  // the shared empty text
        const char* begin = reinterpret_cast<const char*>(logic.data.data());
        EXPECT_GE(text, begin);
        // The end is that of the resource, not of the padded data: a text that ends only in the
        // padding counts as outside.
        EXPECT_LT(text + std::strlen(text), begin + resource.size());
    }
    EXPECT_TRUE(console_has(GetParam().console)) << console_history();
}

// The undamaged layout is: code at 2 to 5, message count at 6, extent at 7, offsets from 9, texts
// from 13 to the end at 23. Message offsets count from 7, so the damaged 0x80 points to 0x87. A
// code length that is too large makes all the data code and leaves no messages. A cut offset table
// keeps its count of 200, and each of those messages must still give a text.
INSTANTIATE_TEST_SUITE_P(
    Damage, CorruptLogic,
    ::testing::Values(
        corrupt_case{"CodeLengthPastTheData", [](bytes& r) { r[0] = 0xF0; }, 2 + 4 + 1 + 2 + 4 + 10, 0,
                     "Logic 9: code length 240"},
        corrupt_case{"NoMessageHeader", [](bytes& r) { r.resize(2 + 4 + 1); }, 6, 0,
                     "Logic 9: message header at offset 0006"},
        corrupt_case{"OffsetPastTheData", [](bytes& r) { r[2 + 4 + 3] = 0x80; }, 6, 2,
                     "Logic 9: message 1 at offset 0087 is not inside its data"},
        corrupt_case{"TextNotTerminated", [](bytes& r) { r.pop_back(); }, 6, 2,
                     "Logic 9: message 2 at offset"},
        corrupt_case{"OffsetTableCut", [](bytes& r) { r[2 + 4] = 200; }, 6, 200,
                     "Logic 9: offsets of 200 messages at 0009 run past the end"},
        corrupt_case{"TooShortForALength", [](bytes& r) { r.resize(1); }, 2, 0, "Logic 9: code length"}),
    [](const ::testing::TestParamInfo<corrupt_case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvel
