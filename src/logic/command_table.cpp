#include "logic/command_table.h"

#include <array>
#include <cstring>
#include <vector>

#include "core/context.h"

namespace korvel {

namespace {

// Test codes 0..18; code 0 is not a test.
constexpr std::array<agi_command, TEST_COUNT> TEST_TABLE = {{
    {"", 0, 0},                         // 0
    {"equaln", 2, 0x80},                // 1
    {"equalv", 2, 0xC0},                // 2
    {"lessn", 2, 0x80},                 // 3
    {"lessv", 2, 0xC0},                 // 4
    {"greatern", 2, 0x80},              // 5
    {"greaterv", 2, 0xC0},              // 6
    {"isset", 1, 0},                    // 7
    {"issetv", 1, 0x80},                // 8
    {"has", 1, 0},                      // 9
    {"obj.in.room", 2, 0x40},           // 10
    {"posn", 5, 0},                     // 11
    {"controller", 1, 0},               // 12
    {"have.key", 0, 0},                 // 13
    {"said", 0, 0},                     // 14
    {"compare.strings", 2, 0},          // 15
    {"obj.in.box", 5, 0},               // 16
    {"center.posn", 5, 0},              // 17
    {"right.posn", 5, 0},               // 18
}};

// The control codes 0xFC..0xFF, indexed by code - 0xFC.
constexpr std::array<agi_command, 4> CONTROL_TABLE = {{
    {"OR", 0, 0},                       // 0xFC
    {"NOT", 0, 0},                      // 0xFD
    {"ELSE", 0, 0},                     // 0xFE
    {"IF", 0, 0},                       // 0xFF
}};

// Action codes 0..182 as stored, then the null row that ends a name search.
constexpr std::array<agi_command, ACTION_COUNT + 1> STORED_ACTION_TABLE = {{
    {"return", 0, 0},                   // 0
    {"increment", 1, 0x80},             // 1
    {"decrement", 1, 0x80},             // 2
    {"assignn", 2, 0x80},               // 3
    {"assignv", 2, 0xC0},               // 4
    {"addn", 2, 0x80},                  // 5
    {"addv", 2, 0xC0},                  // 6
    {"subn", 2, 0x80},                  // 7
    {"subv", 2, 0xC0},                  // 8
    {"lindirectv", 2, 0xC0},            // 9
    {"rindirect", 2, 0xC0},             // 10
    {"lindirectn", 2, 0x80},            // 11
    {"set", 1, 0},                      // 12
    {"reset", 1, 0},                    // 13
    {"toggle", 1, 0},                   // 14
    {"set.v", 1, 0x80},                 // 15
    {"reset.v", 1, 0x80},               // 16
    {"toggle.v", 1, 0x80},              // 17
    {"new.room", 1, 0},                 // 18
    {"new.room.v", 1, 0x80},            // 19
    {"load.logics", 1, 0},              // 20
    {"load.logics.v", 1, 0x80},         // 21
    {"call", 1, 0},                     // 22
    {"call.v", 1, 0x80},                // 23
    {"load.pic", 1, 0x80},              // 24
    {"draw.pic", 1, 0x80},              // 25
    {"show.pic", 0, 0},                 // 26
    {"discard.pic", 1, 0x80},           // 27
    {"overlay.pic", 1, 0x80},           // 28
    {"show.pri.screen", 0, 0},          // 29
    {"load.view", 1, 0},                // 30
    {"load.view.v", 1, 0x80},           // 31
    {"discard.view", 1, 0},             // 32
    {"animate.obj", 1, 0},              // 33
    {"unanimate.all", 0, 0},            // 34
    {"draw", 1, 0},                     // 35
    {"erase", 1, 0},                    // 36
    {"position", 3, 0},                 // 37
    {"position.v", 3, 0x60},            // 38
    {"get.posn", 3, 0x60},              // 39
    {"reposition", 3, 0x60},            // 40
    {"set.view", 2, 0},                 // 41
    {"set.view.v", 2, 0x40},            // 42
    {"set.loop", 2, 0},                 // 43
    {"set.loop.v", 2, 0x40},            // 44
    {"fix.loop", 1, 0},                 // 45
    {"release.loop", 1, 0},             // 46
    {"set.cel", 2, 0},                  // 47
    {"set.cel.v", 2, 0x40},             // 48
    {"last.cel", 2, 0x40},              // 49
    {"current.cel", 2, 0x40},           // 50
    {"current.loop", 2, 0x40},          // 51
    {"current.view", 2, 0x40},          // 52
    {"number.of.loops", 2, 0x40},       // 53
    {"set.priority", 2, 0},             // 54
    {"set.priority.v", 2, 0x40},        // 55
    {"release.priority", 1, 0},         // 56
    {"get.priority", 2, 0x40},          // 57
    {"stop.update", 1, 0},              // 58
    {"start.update", 1, 0},             // 59
    {"force.update", 1, 0},             // 60
    {"ignore.horizon", 1, 0},           // 61
    {"observe.horizon", 1, 0},          // 62
    {"set.horizon", 1, 0},              // 63
    {"object.on.water", 1, 0},          // 64
    {"object.on.land", 1, 0},           // 65
    {"object.on.anything", 1, 0},       // 66
    {"ignore.objs", 1, 0},              // 67
    {"observe.objs", 1, 0},             // 68
    {"distance", 3, 0x20},              // 69
    {"stop.cycling", 1, 0},             // 70
    {"start.cycling", 1, 0},            // 71
    {"normal.cycle", 1, 0},             // 72
    {"end.of.loop", 2, 0},              // 73
    {"reverse.cycle", 1, 0},            // 74
    {"reverse.loop", 2, 0},             // 75
    {"cycle.time", 2, 0x40},            // 76
    {"stop.motion", 1, 0},              // 77
    {"start.motion", 1, 0},             // 78
    {"step.size", 2, 0x40},             // 79
    {"step.time", 2, 0x40},             // 80
    {"move.obj", 5, 0},                 // 81
    {"move.obj.v", 5, 0x70},            // 82
    {"follow.ego", 3, 0},               // 83
    {"wander", 1, 0},                   // 84
    {"normal.motion", 1, 0},            // 85
    {"set.dir", 2, 0x40},               // 86
    {"get.dir", 2, 0x40},               // 87
    {"ignore.blocks", 1, 0},            // 88
    {"observe.blocks", 1, 0},           // 89
    {"block", 4, 0},                    // 90
    {"unblock", 0, 0},                  // 91
    {"get", 1, 0},                      // 92
    {"get.v", 1, 0x80},                 // 93
    {"drop", 1, 0},                     // 94
    {"put", 2, 0},                      // 95
    {"put.v", 2, 0x40},                 // 96
    {"get.room.v", 2, 0xC0},            // 97
    {"load.sound", 1, 0},               // 98
    {"sound", 2, 0},                    // 99
    {"stop.sound", 0, 0},               // 100
    {"print", 1, 0},                    // 101
    {"print.v", 1, 0x80},               // 102
    {"display", 3, 0},                  // 103
    {"display.v", 3, 0xE0},             // 104
    {"clear.lines", 3, 0},              // 105
    {"text.screen", 0, 0},              // 106
    {"graphics", 0, 0},                 // 107
    {"set.cursor.char", 1, 0},          // 108
    {"set.text.attribute", 2, 0},       // 109
    {"shake.screen", 1, 0},             // 110
    {"configure.screen", 3, 0},         // 111
    {"status.line.on", 0, 0},           // 112
    {"status.line.off", 0, 0},          // 113
    {"set.string", 2, 0},               // 114
    {"get.string", 5, 0},               // 115
    {"word.to.string", 2, 0},           // 116
    {"parse", 1, 0},                    // 117
    {"get.num", 2, 0x40},               // 118
    {"prevent.input", 0, 0},            // 119
    {"accept.input", 0, 0},             // 120
    {"set.key", 3, 0},                  // 121
    {"add.to.pic", 7, 0},               // 122
    {"add.to.pic.v", 7, 0xFE},          // 123
    {"status", 0, 0},                   // 124
    {"save.game", 0, 0},                // 125
    {"restore.game", 0, 0},             // 126
    {"init.disk", 0, 0},                // 127
    {"restart.game", 0, 0},             // 128
    {"show.obj", 1, 0},                 // 129
    {"random", 3, 0x20},                // 130
    {"program.control", 0, 0},          // 131
    {"player.control", 0, 0},           // 132
    {"obj.status.v", 1, 0x80},          // 133
    {"quit", 1, 0},                     // 134
    {"show.mem", 0, 0},                 // 135
    {"pause", 0, 0},                    // 136
    {"echo.line", 0, 0},                // 137
    {"cancel.line", 0, 0},              // 138
    {"init.joy", 0, 0},                 // 139
    {"toggle.monitor", 0, 0},           // 140
    {"version", 0, 0},                  // 141
    {"script.size", 1, 0},              // 142
    {"set.game.id", 1, 0},              // 143
    {"log", 1, 0},                      // 144
    {"set.scan.start", 0, 0},           // 145
    {"reset.scan.start", 0, 0},         // 146
    {"reposition.to", 3, 0},            // 147
    {"reposition.to.v", 3, 0x60},       // 148
    {"trace.on", 0, 0},                 // 149
    {"trace.info", 3, 0},               // 150
    {"print.at", 4, 0},                 // 151
    {"print.at.v", 4, 0x80},            // 152
    {"discard.view.v", 1, 0x80},        // 153
    {"clear.text.rect", 5, 0},          // 154
    {"set.upper.left", 2, 0},           // 155
    {"set.menu", 1, 0},                 // 156
    {"set.menu.item", 2, 0},            // 157
    {"submit.menu", 0, 0},              // 158
    {"enable.item", 1, 0},              // 159
    {"disable.item", 1, 0},             // 160
    {"menu.input", 0, 0},               // 161
    {"show.obj.v", 1, 0x80},            // 162
    {"open.dialogue", 0, 0},            // 163
    {"close.dialogue", 0, 0},           // 164
    {"mul.n", 2, 0x80},                 // 165
    {"mul.v", 2, 0xC0},                 // 166
    {"div.n", 2, 0x80},                 // 167
    {"div.v", 2, 0xC0},                 // 168
    {"close.window", 0, 0},             // 169
    {"set.simple", 1, 0},               // 170
    {"push.script", 0, 0},              // 171
    {"pop.script", 0, 0},               // 172
    {"hold.key", 0, 0},                 // 173
    {"set.pri.base", 1, 0},             // 174
    {"discard.sound", 1, 0},            // 175
    {"hide.mouse", 0, 0},               // 176
    {"allow.menu", 1, 0},               // 177
    {"show.mouse", 0, 0},               // 178
    {"fence.mouse", 4, 0},              // 179
    {"mouse.posn", 2, 0},               // 180
    {"release.key", 0, 0},              // 181
    {"adj.ego.move.to.xy", 0, 0},       // 182
    {nullptr, 0, 0},                    // end of the name search
}};

// Argument counts that differ in particular interpreter versions.
struct version_change {
    int version;
    int code;
    uint16_t arg_count;
};

constexpr version_change VERSION_CHANGES[] = {
    {0x2089, 134, 0},  // quit
    {0x2089, 151, 3},  // print.at
    {0x2089, 152, 3},  // print.at.v
    {0x2272, 151, 3},  // print.at
    {0x2272, 152, 3},  // print.at.v
    {0x3086, 173, 1},  // hold.key
    {0x3149, 173, 0},  // hold.key
};

// What a code outside its table reads as: no name, no arguments.
constexpr agi_command NO_COMMAND = {"", 0, 0};

// The live table: the stored one with the version changes applied, once
// identification has changed it.
const agi_command* action_table() {
    const std::vector<agi_command>& changed = ctx().logic.action_table;
    return changed.empty() ? STORED_ACTION_TABLE.data() : changed.data();
}

}  // namespace

const agi_command& test_command(int code) {
    return code >= 0 && code < TEST_COUNT ? TEST_TABLE[code] : NO_COMMAND;
}

const agi_command& action_command(int code) {
    return code >= 0 && code < ACTION_COUNT ? action_table()[code] : NO_COMMAND;
}

const agi_command& special_command(int code) {
    return code >= CODE_OR && code <= CODE_IF ? CONTROL_TABLE[code - CODE_OR] : NO_COMMAND;
}

int find_action(const char* name) {
    for (int code = 0; action_table()[code].name != nullptr; ++code)
        if (std::strcmp(action_table()[code].name, name) == 0) return code;
    return -1;
}

void adjust_commands_for_version(int version) {
    std::vector<agi_command>& table = ctx().logic.action_table;
    if (table.empty()) table.assign(STORED_ACTION_TABLE.begin(), STORED_ACTION_TABLE.end());
    for (const version_change& change : VERSION_CHANGES)
        if (change.version == version) table[size_t(change.code)].arg_count = change.arg_count;
}

void reset_command_table() { ctx().logic.action_table.clear(); }

}  // namespace korvel
