/*
 * Supplies a one-line explanation for every test and action command and builds the lines of a
 * command reference from them. The two text tables are indexed directly by command code, so the
 * position of an entry is its only link to a command; the number and name behind it are just a
 * comment. reference_line joins three sources: the command table's row for the name,
 * argument_forms for the way arguments are written, and the description for the meaning. The
 * functions only read constant tables and keep no state, so they can be called in any order.
 */
#include "logic/command_help.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "logic/command_table.h"

namespace korvel {

namespace {

// Test codes 0..18.
constexpr std::array<const char*, TEST_COUNT> TEST_LINES = {{
    "",                                                                         // 0
    "true when the variable equals the number",                                // 1 equaln
    "true when the two variables are equal",                                   // 2 equalv
    "true when the variable is less than the number",                          // 3 lessn
    "true when the first variable is less than the second",                    // 4 lessv
    "true when the variable is greater than the number",                       // 5 greatern
    "true when the first variable is greater than the second",                 // 6 greaterv
    "true when the flag is set",                                               // 7 isset
    "true when the flag the variable numbers is set",                          // 8 issetv
    "true when ego carries the item",                                          // 9 has
    "true when the item is in the room the variable holds",                    // 10 obj.in.room
    "true when the object's position lies in the box x1 y1 x2 y2",             // 11 posn
    "true when the controller was triggered this cycle (key or menu item)",    // 12 controller
    "true when a key was pressed; takes the key",                              // 13 have.key
    "true when the typed line matches the words (anyword: any one, rol: the rest)",  // 14 said
    "true when the two strings are equal",                                     // 15 compare.strings
    "true when the object's whole base line lies in the box x1 y1 x2 y2",      // 16 obj.in.box
    "true when the middle of the object's base line lies in the box",          // 17 center.posn
    "true when the right end of the object's base line lies in the box",       // 18 right.posn
}};

// Action codes 0..182.
constexpr std::array<const char*, ACTION_COUNT> ACTION_LINES = {{
    "ends this run of the logic",                                              // 0 return
    "adds 1 to the variable, stopping at 255",                                 // 1 increment
    "takes 1 from the variable, stopping at 0",                                // 2 decrement
    "sets the variable to the number",                                         // 3 assignn
    "sets the first variable to the second's value",                           // 4 assignv
    "adds the number to the variable (modulo 256)",                            // 5 addn
    "adds the second variable to the first (modulo 256)",                      // 6 addv
    "takes the number from the variable (modulo 256)",                         // 7 subn
    "takes the second variable from the first (modulo 256)",                   // 8 subv
    "sets the variable the first one numbers to the second's value",           // 9 lindirectv
    "sets the first variable to the value of the variable the second numbers", // 10 rindirect
    "sets the variable the first one numbers to the number",                   // 11 lindirectn
    "sets the flag",                                                           // 12 set
    "clears the flag",                                                         // 13 reset
    "flips the flag",                                                          // 14 toggle
    "sets the flag the variable numbers",                                      // 15 set.v
    "clears the flag the variable numbers",                                    // 16 reset.v
    "flips the flag the variable numbers",                                     // 17 toggle.v
    "goes to the room: its logic runs from the next cycle",                    // 18 new.room
    "goes to the room the variable holds",                                     // 19 new.room.v
    "loads the logic",                                                         // 20 load.logics
    "loads the logic the variable numbers",                                    // 21 load.logics.v
    "runs the logic, then goes on after the call",                             // 22 call
    "runs the logic the variable numbers",                                     // 23 call.v
    "loads the picture the variable numbers",                                  // 24 load.pic
    "draws the picture the variable numbers into the picture buffer",          // 25 draw.pic
    "shows the picture buffer on the screen",                                  // 26 show.pic
    "forgets the picture the variable numbers",                                // 27 discard.pic
    "draws the picture the variable numbers over the one drawn",               // 28 overlay.pic
    "shows the priority screen until a key is pressed",                        // 29 show.pri.screen
    "loads the view",                                                          // 30 load.view
    "loads the view the variable numbers",                                     // 31 load.view.v
    "forgets the view",                                                        // 32 discard.view
    "makes the object an animated object of the room",                        // 33 animate.obj
    "takes every object out of the room",                                      // 34 unanimate.all
    "draws the object on the screen",                                          // 35 draw
    "takes the object off the screen",                                         // 36 erase
    "puts the object at x y",                                                  // 37 position
    "puts the object at the x and y the variables hold",                      // 38 position.v
    "stores the object's x and y in the variables",                            // 39 get.posn
    "moves the object by the (signed) amounts the variables hold",            // 40 reposition
    "gives the object the view",                                               // 41 set.view
    "gives the object the view the variable numbers",                          // 42 set.view.v
    "sets the object's loop",                                                  // 43 set.loop
    "sets the object's loop to the variable's value",                          // 44 set.loop.v
    "keeps the object's loop from following its direction",                    // 45 fix.loop
    "lets the object's loop follow its direction again",                       // 46 release.loop
    "sets the object's cel",                                                   // 47 set.cel
    "sets the object's cel to the variable's value",                           // 48 set.cel.v
    "stores the number of the last cel of the object's loop in the variable", // 49 last.cel
    "stores the object's cel in the variable",                                 // 50 current.cel
    "stores the object's loop in the variable",                                // 51 current.loop
    "stores the object's view in the variable",                                // 52 current.view
    "stores the number of loops of the object's view in the variable",         // 53 number.of.loops
    "fixes the object's priority",                                             // 54 set.priority
    "fixes the object's priority to the variable's value",                     // 55 set.priority.v
    "lets the object's priority follow its y again",                           // 56 release.priority
    "stores the object's priority in the variable",                            // 57 get.priority
    "stops redrawing the object each cycle",                                   // 58 stop.update
    "redraws the object each cycle again",                                     // 59 start.update
    "redraws the object now",                                                  // 60 force.update
    "lets the object go above the horizon",                                    // 61 ignore.horizon
    "keeps the object below the horizon",                                      // 62 observe.horizon
    "sets the horizon's y",                                                    // 63 set.horizon
    "keeps the object on water",                                               // 64 object.on.water
    "keeps the object off water",                                              // 65 object.on.land
    "lets the object go on water and land",                                    // 66 object.on.anything
    "lets the object pass through other objects",                              // 67 ignore.objs
    "makes the object stop at other objects",                                  // 68 observe.objs
    "stores the distance of the two objects in the variable (255: not both on screen)",  // 69 distance
    "stops the object's cel cycling",                                          // 70 stop.cycling
    "starts the object's cel cycling",                                         // 71 start.cycling
    "cycles the object's cels forwards, round and round",                      // 72 normal.cycle
    "cycles the object's cels to the last one, then sets the flag",            // 73 end.of.loop
    "cycles the object's cels backwards, round and round",                     // 74 reverse.cycle
    "cycles the object's cels back to the first one, then sets the flag",      // 75 reverse.loop
    "sets how many cycles pass between the object's cels to the variable's value",  // 76 cycle.time
    "stops the object moving",                                                 // 77 stop.motion
    "lets the object move again",                                              // 78 start.motion
    "sets the object's step size in pixels to the variable's value",           // 79 step.size
    "sets how many cycles pass between the object's steps to the variable's value",  // 80 step.time
    "moves the object to x y with the step size (0: its own), then sets the flag",  // 81 move.obj
    "moves the object to the x and y the variables hold, then sets the flag",  // 82 move.obj.v
    "makes the object walk to ego until within the distance, then sets the flag",  // 83 follow.ego
    "makes the object wander about",                                           // 84 wander
    "ends the object's move, follow or wander",                                // 85 normal.motion
    "sets the object's direction to the variable's value",                     // 86 set.dir
    "stores the object's direction in the variable",                           // 87 get.dir
    "lets the object cross blocks and barriers",                               // 88 ignore.blocks
    "keeps the object out of blocks and barriers",                             // 89 observe.blocks
    "sets the block x1 y1 x2 y2 that objects keep out of",                     // 90 block
    "removes the block",                                                       // 91 unblock
    "gives the item to ego",                                                   // 92 get
    "gives ego the item the variable numbers",                                 // 93 get.v
    "takes the item from ego (to room 0)",                                     // 94 drop
    "puts the item in the room the variable holds",                            // 95 put
    "puts the item the first variable numbers in the room the second holds",   // 96 put.v
    "stores the room of the item the first variable numbers in the second",    // 97 get.room.v
    "loads the sound",                                                         // 98 load.sound
    "plays the sound, then sets the flag",                                     // 99 sound
    "stops the sound playing",                                                 // 100 stop.sound
    "shows the message in a window",                                           // 101 print
    "shows the message the variable numbers",                                  // 102 print.v
    "writes the message at row and column",                                    // 103 display
    "writes the message the third variable numbers at the row and column the others hold",  // 104 display.v
    "clears the rows from the first to the second in the colour",              // 105 clear.lines
    "switches to the text screen",                                             // 106 text.screen
    "switches back to the graphics screen",                                    // 107 graphics
    "sets the input line's cursor to the message's first character",           // 108 set.cursor.char
    "sets the colours of text: foreground and background",                     // 109 set.text.attribute
    "shakes the screen that many times",                                       // 110 shake.screen
    "sets the play area's first row, the input line's row and the status line's row",  // 111 configure.screen
    "shows the status line",                                                   // 112 status.line.on
    "hides the status line",                                                   // 113 status.line.off
    "sets the string to the message",                                          // 114 set.string
    "asks for a string with the message as prompt at row, column, at most that long",  // 115 get.string
    "copies the typed word of that number (from 0) into the string",                    // 116 word.to.string
    "parses the string as a typed line for said",                              // 117 parse
    "asks for a number with the message as prompt, into the variable",         // 118 get.num
    "stops taking typed input",                                                // 119 prevent.input
    "takes typed input again",                                                 // 120 accept.input
    "maps the key (ASCII code, scan code) to the controller",                  // 121 set.key
    "draws a cel into the picture: view, loop, cel, x, y, priority, margin",   // 122 add.to.pic
    "the same with all seven values from variables",                           // 123 add.to.pic.v
    "shows the inventory screen",                                              // 124 status
    "saves the game",                                                          // 125 save.game
    "restores a saved game",                                                   // 126 restore.game
    "does nothing (asked for a disk once)",                                    // 127 init.disk
    "asks whether to restart and restarts the game",                           // 128 restart.game
    "shows the view's first cel and its description until a key is pressed",                                    // 129 show.obj
    "stores a random number from the first to the second in the variable",     // 130 random
    "takes the keyboard's control of ego away",                                // 131 program.control
    "gives the keyboard the control of ego",                                   // 132 player.control
    "shows the state of the object the variable numbers",                      // 133 obj.status.v
    "ends the game (1: without asking)",                                       // 134 quit
    "shows the memory status",                                                 // 135 show.mem
    "shows the paused box until a key is pressed",                             // 136 pause
    "puts the last line typed back on the input line",                         // 137 echo.line
    "clears the input line",                                                   // 138 cancel.line
    "does nothing (set up a joystick once)",                                   // 139 init.joy
    "switches between colour and monochrome display",                          // 140 toggle.monitor
    "shows the interpreter's version",                                         // 141 version
    "prints its number on the console; nothing else",                            // 142 script.size
    "sets the game's id to the message",                                       // 143 set.game.id
    "does nothing (wrote the message to a log once)",                                           // 144 log
    "makes the logic's next runs start after this command",                    // 145 set.scan.start
    "makes the logic's next runs start at its beginning",                      // 146 reset.scan.start
    "moves the object to x y, to the nearest place it may stand",              // 147 reposition.to
    "moves the object to the x and y the variables hold",                      // 148 reposition.to.v
    "switches the trace on",                                                   // 149 trace.on
    "does nothing (set up the trace window once)",                           // 150 trace.info
    "shows the message at row, column, that wide",                             // 151 print.at
    "shows the message the variable numbers at row, column, that wide",        // 152 print.at.v
    "forgets the view the variable numbers",                                   // 153 discard.view.v
    "fills the text rectangle row1 column1 row2 column2 (colour 0: black, else white)",      // 154 clear.text.rect
    "does nothing (two numbers)",          // 155 set.upper.left
    "adds a menu with the message as its name",                                // 156 set.menu
    "adds an item with the message as its text to the last menu",              // 157 set.menu.item
    "ends the menus' set-up",                                                  // 158 submit.menu
    "enables the menu items of the controller",                                // 159 enable.item
    "disables the menu items of the controller",                               // 160 disable.item
    "opens the menu bar",                                                      // 161 menu.input
    "shows the view the variable numbers",                                     // 162 show.obj.v
    "does nothing (opened a dialogue once)",                                   // 163 open.dialogue
    "does nothing (closed a dialogue once)",                                   // 164 close.dialogue
    "multiplies the variable by the number (modulo 256)",                      // 165 mul.n
    "multiplies the first variable by the second (modulo 256)",                // 166 mul.v
    "divides the variable by the number",                                      // 167 div.n
    "divides the first variable by the second",                                // 168 div.v
    "closes the message window",                                               // 169 close.window
    "does nothing but a console line",                       // 170 set.simple
    "with AGI Mouse: stores the button and the pointer's x and y in v27..v29",                                         // 171 push.script
    "does nothing but a console line",                             // 172 pop.script
    "does nothing but a console line",                       // 173 hold.key
    "sets the y where the priority bands begin",                               // 174 set.pri.base
    "forgets the sound",                                                       // 175 discard.sound
    "hides the mouse pointer",                                                 // 176 hide.mouse
    "allows the menu bar (1) or keeps it shut (0)",                            // 177 allow.menu
    "shows the mouse pointer",                                                 // 178 show.mouse
    "keeps the mouse pointer in the box x1 y1 x2 y2",                          // 179 fence.mouse
    "stores the mouse pointer's x and y in the variables",                     // 180 mouse.posn
    "does nothing but a console line",                   // 181 release.key
    "walks ego to the place last clicked",            // 182 adj.ego.move.to.xy
}};

}  // namespace

// Both ends of the range are checked because code is a signed int: -1 and TEST_COUNT both give an
// empty text instead of reading outside the table. Code 0 is in range but has an empty entry as
// well, so an empty result does not tell a caller that the code was bad. The pointer refers to a
// constant string that lives as long as the program and must not be freed.
const char* test_description(int code) { return code >= 0 && code < TEST_COUNT ? TEST_LINES[code] : ""; }

// Works like test_description on the action table; code 107 gives "switches back to the graphics
// screen". When a command is added, its text has to go in at the position of its code, since an
// entry left out in the middle shifts all later descriptions by one. The compiler rejects too many
// entries but accepts too few: the ones left over at the end become null pointers, which the range
// check lets through and which reference_line would then hand to a %s.
const char* action_description(int code) { return code >= 0 && code < ACTION_COUNT ? ACTION_LINES[code] : ""; }

// Describes how the command's arguments are written, one form for each, separated by single
// spaces. A command with a number and a message gives N mN/"TEXT", and one without arguments gives
// an empty string.
std::string argument_forms(const agi_command& row) {
    std::string out;
    // kinds holds one character for each argument, so its length is the argument count. The cast
    // to int keeps the comparison with the signed index free of mixed signs.
    for (int i = 0; i < int(std::strlen(row.kinds)); ++i) {
        // The kind is asked for by position through argument_kind, so this function does not
        // interpret the characters of kinds itself.
        const arg_kind kind = argument_kind(row, i);
        // Three kinds have a spelling of their own: a plain number has no letter, a word list is
        // open-ended, and a message may be given by number or as quoted text. The others are
        // written as their letter followed by N, which works because the enumerator's value is
        // that letter's character code: a kind with the value 'v' gives vN. A new kind with a
        // printable letter therefore needs no change here, while one with a different spelling
        // needs its own branch before the last.
        std::string form = kind == arg_kind::number       ? "N"
                           : kind == arg_kind::word_list  ? "WORD..."
                           : kind == arg_kind::message    ? "mN/\"TEXT\""
                                                          : std::string(1, char(kind)) + "N";
        // The space goes in front of every form but the first, so the result has none at either
        // end and the column padding in reference_line starts right after the text. The emptiness
        // test reads out before the append changes it.
        out += (out.empty() ? "" : " ") + form;
    }
    return out;
}

// Formats one complete line of the reference, newline included. The test argument picks the table
// pair as well as the word in the first column, because tests and actions are numbered separately
// and the same code means different commands: 12 is controller as a test and set as an action.
// Only the description falls back to an empty text for a code out of range; the name and the
// argument forms come straight from the row.
std::string reference_line(bool test, int code) {
    const agi_command& row = test ? test_command(code) : action_command(code);
    // snprintf never writes past this size and always terminates the text, but a line that did not
    // fit would lose its end, the newline included. The columns before the description take 56
    // characters when nothing overflows its width, which leaves ample room for one-line
    // descriptions like those above.
    char text[512];
    // The widths are minimums, so a longer name or argument list is printed whole and pushes the
    // rest of the line to the right. The first column fits "action" exactly and pads "test" to
    // match; codes are right-aligned in three places, enough for 182. Seven variables written as
    // vN with spaces between them take 20 characters, so they still fit the 22 of the argument
    // column. The string returned by argument_forms is a temporary that lives until this whole
    // call has finished, so its c_str() stays valid while snprintf reads it.
    std::snprintf(text, sizeof text, "%-6s %3d  %-20s %-22s %s\n", test ? "test" : "action", code, row.name,
                  argument_forms(row).c_str(), test ? test_description(code) : action_description(code));
    // The return type turns the local buffer into a std::string, so the caller gets its own copy
    // and nothing refers to the array after the function ends.
    return text;
}

}  // namespace korvel
