/*
 * Checks the bytes the script assembler produces: the bytecode of small scripts, the layout of the
 * message section and the refusal of malformed scripts. A resource starts with a length word, and
 * the messages follow the code.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "logic/command_table.h"
#include "logic/logic.h"
#include "logic_fixture.h"

namespace korvel {
namespace {

using bytes = std::vector<uint8_t>;

// The bytecode between the length word and the message section.
bytes code_of(const bytes& resource) {
    // The length word is stored low byte first and does not count its own two bytes.
    const size_t length = resource[0] | (resource[1] << 8);
    return bytes(resource.begin() + 2, resource.begin() + 2 + long(length));
}

struct assembly_case {
    const char* script;
    bytes code;
};

class AssemblerCode : public logic_test, public ::testing::WithParamInterface<assembly_case> {};

TEST_P(AssemblerCode, WritesTheBytecode) {
    EXPECT_EQ(code_of(assemble_logic(GetParam().script)), GetParam().code);
}

// Jump distances count from the byte behind the distance word. The first block of the if/else has
// length 5: two bytes for increment plus three for the jump over the else part. "goto top" goes
// back over all five bytes, so -5 is written as 0xFB 0xFF. The word 9999 is 0x270F, stored as 0x0F
// 0x27.
INSTANTIATE_TEST_SUITE_P(
    Scripts, AssemblerCode,
    ::testing::Values(
        assembly_case{"assignn 30 5 return", {3, 30, 5, 0}},
        assembly_case{"if isset 4 { increment 30 } else { decrement 30 }",
                      {0xFF, 7, 4, 0xFF, 5, 0, 1, 30, 0xFE, 2, 0, 2, 30}},
        assembly_case{"if !isset 1 && (isset 2 || said 20 9999) { }",
                      {0xFF, 0xFD, 7, 1, 0xFC, 7, 2, 14, 2, 20, 0, 0x0F, 0x27, 0xFC, 0xFF, 0, 0}},
        assembly_case{"if !(isset 1 || isset 2) { }", {0xFF, 0xFD, 0xFC, 7, 1, 7, 2, 0xFC, 0xFF, 0, 0}},
        assembly_case{"label top increment 30 goto top", {1, 30, 0xFE, 0xFB, 0xFF}},
        assembly_case{"goto end increment 30 label end", {0xFE, 2, 0, 1, 30}},
        assembly_case{"byte 0xB7 0", {0xB7, 0}}));

TEST_F(logic_test, AssemblerWritesTheMessageSectionAsTheGamesDo) {
    const bytes resource = assemble_logic("return message 2 \"Hi\"");
    // Code length 1, the return byte, 2 messages, extent from the byte
    // behind the count to the end, offsets from the same place.
    ASSERT_EQ(resource.size(), 2u + 1 + 1 + 2 + 4 + 3);
    EXPECT_EQ(resource[3], 2);
    EXPECT_EQ(resource[4] | (resource[5] << 8), int(resource.size()) - 4);
    // Message 1 was never defined, so its offset is 0. Message 2 has offset 6: the extent word and
    // two offset words precede its text.
    EXPECT_EQ(resource[6] | (resource[7] << 8), 0);
    EXPECT_EQ(resource[8] | (resource[9] << 8), 6);
    ASSERT_EQ(install_logic_bytes(1, resource), 0);
    EXPECT_STREQ(logic_message(state.logics[1], 2), "Hi");
}

TEST_F(logic_test, AssemblerRejectsScriptsThatDontFitTheTable) {
    // The scripts fail in turn on a missing argument, an unknown command, a condition without its
    // argument, an undefined label, an unclosed block, an unquoted message and a value too large
    // for a byte.
    for (const char* script : {"assignn 30", "frobnicate 1", "if isset { }", "goto nowhere", "if isset 1 { ",
                               "message 1 unquoted", "assignn 30 256"})
        EXPECT_THROW(assemble_logic(script), std::runtime_error) << script;
}

}  // namespace
}  // namespace korvel
