// The map korvel-make writes beside a game it built, korvel.map: for each
// logic, where its statements come from in the sources and the names the
// sources give flags, variables, objects and the rest. With it the trace,
// step, where and the console's dumps speak the author's names and lines.
//
//   korvel-map 1             the format, on the first line
//   game 0x1A2B              the game's sum: a map of another build is not used
//   logic 3 0x5E1F00A2       the lines below are logic 3's, made from its bytes
//                            of that CRC-32 (which may be left out)
//   file logic/room3.logic   the source of the statements below
//   line 0002 12             the statement at offset 0002 (hexadecimal, as the
//                            trace shows offsets) is on line 12 of the file
//   name f 5 new_room        flag 5 is new_room (v, f, o, i, s or c)
//
// Blank lines and lines starting with # are left out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/logic_record.h"

namespace korvel {

constexpr char SOURCE_MAP_FILE[] = "korvel.map";

// Reads the running game's korvel.map when its folder has one. A map that
// cannot be read or is not of the format is named on the console with what
// is wrong, and the game goes on without it.
void load_source_map();
// The map in text, for the game whose sum is given; nothing when it is not
// a map of that game, with problem saying why ("LINE: WHAT").
std::optional<source_map> parse_source_map(std::string_view text, uint32_t game_sum, std::string& problem);

// Called as logic n is loaded, with its bytes as the game holds them: when
// the map gives another CRC-32 for them, the logic has been rebuilt since
// the map was made, and its part of the map is dropped with a console line
// rather than showing lines and names of other code.
void check_mapped_logic(int n, const uint8_t* data, size_t size);

bool have_source_map();
// "FILE:LINE" of the statement at or before offset in logic n; "" without one.
std::string source_place_text(int n, int32_t offset);
// The place of the statement at or before offset, or null.
const source_place* source_place_of(int n, int32_t offset);
// The name logic n's sources give number of the kind, or null.
const std::string* name_in_logic(int n, char kind, int number);
// The name the game's sources give it, logic 0's first, or null.
const std::string* name_in_game(char kind, int number);
// A name of the kind in any logic, back to its number, or -1.
int number_named(char kind, const std::string& name);

// Where the code of LINE of FILE begins in each logic whose source holds
// it (FILE as the map names it, or its last parts, as "room3.logic" for
// "logic/room3.logic"). A line without code gives the next line that has
// some, in line. Empty, with problem saying why, when nothing matches.
struct line_code {
    int logic = 0;
    int32_t offset = 0;
};
std::vector<line_code> code_of_line(const std::string& file, int32_t& line, std::string& problem);

}  // namespace korvel
