#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/code_page.h"

namespace korvel {
namespace {

// Each byte of either character set stands for its own character, which
// comes back to the byte through UTF-8 and the way back.
TEST(CodePage, EveryByteRoundTripsThroughUtf8) {
    for (const charset set : {charset::cp437, charset::cp866}) {
        for (int b = 0; b < 256; ++b) {
            const std::string byte(1, char(b));
            const std::string utf8 = code_page_to_utf8(byte, set);
            std::string back;
            EXPECT_EQ(utf8_to_code_page(utf8, back, set), std::nullopt) << code_page_name(set) << " byte " << b;
            EXPECT_EQ(back, byte) << code_page_name(set) << " byte " << b;
        }
    }
    // 866's letters where the font draws them, 437's characters elsewhere.
    EXPECT_EQ(code_page_character(0x80, charset::cp866), U'\u0410');
    EXPECT_EQ(code_page_character(0xEF, charset::cp866), U'\u044F');
    EXPECT_EQ(code_page_character(0xB0, charset::cp866), code_page_character(0xB0, charset::cp437));
}

TEST(CodePage, AFaultNamesWhereAndWhat) {
    std::string out;
    const std::optional<code_page_fault> missing = utf8_to_code_page("ab\xE2\x82\xAC", out);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->at, 2u);
    EXPECT_EQ(out, "ab");
    EXPECT_EQ(code_page_fault_text(*missing),
              "the character \xE2\x82\xAC (U+20AC) is not in the games' font (code page 437)");
    // A cut sequence, an overlong form and a lone continuation byte.
    for (const char* bad : {"x\xC3", "x\xC0\xAF", "x\x80"}) {
        const std::optional<code_page_fault> fault = utf8_to_code_page(bad, out);
        ASSERT_TRUE(fault) << bad;
        EXPECT_EQ(fault->at, 1u);
        EXPECT_EQ(fault->character, 0u);
    }
    EXPECT_EQ(code_page_fault_text(*utf8_to_code_page("\xFF", out)), "the byte 0xFF is not UTF-8");
}

}  // namespace
}  // namespace korvel
