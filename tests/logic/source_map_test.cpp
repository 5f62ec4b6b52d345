// korvel.map as Korvel reads it: what a good map gives, and what is wrong
// with each broken one, named by its line.
#include <gtest/gtest.h>

#include <string>

#include "logic/source_map.h"

namespace korvel {
namespace {

// The sum parse_source_map is told the running game has. The good map carries the same value in
// its game line, while the broken map with 0x99 must be refused because of it.
constexpr uint32_t SUM = 0x1a2b;

TEST(SourceMap, ReadsPlacesAndNamesByLogic) {
    std::string problem;
    const std::optional<source_map> map = parse_source_map(
        "# a comment\n\nkorvel-map 1\r\ngame 0x1a2b\nlogic 3 0x5e1f00a2\nfile logic/room 3.logic\nline 0010 7\nline 0x0002 5\n"
        "name f 5 new_room\nname f 5 again\nlogic 0\nfile logic/room 3.logic\nline 2 1\n",
        SUM, problem);
    ASSERT_TRUE(map) << problem;
    ASSERT_EQ(map->files, std::vector<std::string>{"logic/room 3.logic"});  // one entry, though named twice
    ASSERT_EQ(map->logics[3].places.size(), 2u);
    EXPECT_EQ(map->logics[3].places[0].offset, 2);  // sorted by offset
    EXPECT_EQ(map->logics[3].places[0].line, 5);
    EXPECT_EQ(map->logics[3].places[1].offset, 0x10);
    ASSERT_EQ(map->logics[3].names.size(), 1u);  // the first name of a number stays
    EXPECT_EQ(map->logics[3].names[0].name, "new_room");
    EXPECT_EQ(map->logics[0].places.size(), 1u);
    EXPECT_EQ(map->logics[3].crc, 0x5e1f00a2u);  // the bytes logic 3 was made from
    EXPECT_EQ(map->logics[0].crc, std::nullopt);  // a map that does not say
}

TEST(SourceMap, ABrokenMapSaysWhichLineAndWhy) {
    // Each text is paired with the exact message it must give. The number in front is the line at
    // fault; an empty map and one that ends before its game line get no number. Several cases sit
    // just past a limit: logic 256, and offset 10000, which is 65536 in hexadecimal and too large
    // for sixteen bits. The literal of the last case is split because E is a hexadecimal digit and
    // would be read as part of \x7f.
    const std::pair<const char*, const char*> cases[] = {
        {"", "the first line is not \"korvel-map 1\""},
        {"korvel-map 2\n", "1: the first line is not \"korvel-map 1\""},
        {"korvel-map 1\n", "there is no game line"},
        {"korvel-map 1\nlogic 1\n", "2: a game line must come before the logics"},
        {"korvel-map 1\ngame 0x99\n", "2: made for the game of sum 0x99, not this one (0x1a2b)"},
        {"korvel-map 1\ngame 1a2b\n", "2: expected game 0xSUM"},
        {"korvel-map 1\ngame 0x1a2b\nfile a.logic\n", "3: a logic line must come before its file"},
        {"korvel-map 1\ngame 0x1a2b\nlogic 256\n", "3: expected logic N [0xCRC], N from 0 to 255"},
        {"korvel-map 1\ngame 0x1a2b\nlogic 1 5e1f\n", "3: expected logic N [0xCRC], N from 0 to 255"},
        {"korvel-map 1\ngame 0x1a2b\nlogic 1 0x5e1f 2\n", "3: expected logic N [0xCRC], N from 0 to 255"},
        {"korvel-map 1\ngame 0x1a2b\nlogic 1\nlogic 1\n", "4: logic 1 is given twice"},
        {"korvel-map 1\ngame 0x1a2b\nlogic 1\nline 2 3\n", "4: a file line must come before the lines of its statements"},
        {"korvel-map 1\ngame 0x1a2b\nlogic 1\nfile a\nline 10000 3\n", "5: expected line OFFSET LINE, the offset in hexadecimal"},
        {"korvel-map 1\ngame 0x1a2b\nlogic 1\nfile a\nline 2 0\n", "5: expected line OFFSET LINE, the offset in hexadecimal"},
        {"korvel-map 1\ngame 0x1a2b\nlogic 1\nname m 3 text\n", "4: expected name KIND N NAME, KIND one of v f o i s c"},
        {"korvel-map 1\ngame 0x1a2b\nlogic 1\nname v 3 two words\n", "4: expected name KIND N NAME, KIND one of v f o i s c"},
        {"korvel-map 1\ngame 0x1a2b\nlogic 1\nlabel x\n", "4: \"label\" is not a line of the map"},
        {"\x7f" "ELF\x01\x02", "1: the first line is not \"korvel-map 1\""},
    };
    for (const auto& [text, why] : cases) {
        // A new string for each case, so a message left by the case before cannot pass for this
        // one's.
        std::string problem;
        EXPECT_FALSE(parse_source_map(text, SUM, problem)) << text;
        EXPECT_EQ(problem, why) << text;
    }
}

}  // namespace
}  // namespace korvel
