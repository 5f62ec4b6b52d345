// The variables, flags, object and string the interpreter itself reads or
// writes. Every other number belongs to the game's scripts alone. Use these names, never
// the bare numbers, so a reader can find every place that touches one.
#pragma once

namespace korvel {

enum reserved_var : int {
    VAR_ROOM = 0,            // the current room; set by new room
    VAR_PREVIOUS_ROOM = 1,   // the room before it
    VAR_EGO_EDGE = 2,        // edge ego touched: 1 horizon/top, 2 right, 3 bottom, 4 left
    VAR_SCORE = 3,           // shown on the status line
    VAR_EDGE_OBJECT = 4,     // a non-ego object that touched an edge
    VAR_OBJECT_EDGE = 5,     // the edge that object touched
    VAR_EGO_DIRECTION = 6,   // ego's direction, 0..8
    VAR_MAX_SCORE = 7,       // shown on the status line
    VAR_UNKNOWN_WORD = 9,    // position of the first unknown typed word, 0 when all were known
    VAR_CYCLE_DELAY = 10,    // ticks between cycles; 0 runs a cycle every poll
    VAR_SECONDS = 11,        // the game clock
    VAR_MINUTES = 12,
    VAR_HOURS = 13,
    VAR_DAYS = 14,
    VAR_EGO_VIEW = 16,       // ego's view, set on new room
    VAR_KEY = 19,            // low byte of the last key the console did not take
    VAR_COMPUTER = 20,       // the machine the game runs on; 0 (PC) before each run
    VAR_MESSAGE_TIME = 21,   // a message window closes after this times ten polls
    VAR_SOUND_KIND = 22,     // the sound hardware; 1 before each run
    VAR_INPUT_LENGTH = 24,   // longest input line in characters; 38 before each run
    VAR_ITEM_CHOSEN = 25,    // the inventory screen's choice, 255 when none
    VAR_MONITOR = 26,        // the display kind; 3 (EGA) before each run
    VAR_MOUSE_BUTTON = 27,   // AGI Mouse: the button state
    VAR_MOUSE_X = 28,        // AGI Mouse: half the pointer's frame column
    VAR_MOUSE_Y = 29,        // AGI Mouse: the pointer's frame row
};

enum reserved_flag : int {
    FLAG_EGO_ON_WATER = 0,     // ego stands entirely on water
    FLAG_EGO_HIDDEN = 1,       // ego was drawn wholly behind the picture
    FLAG_INPUT_PARSED = 2,     // a typed line was parsed into words this cycle
    FLAG_EGO_ON_SIGNAL = 3,    // ego touches a signal line
    FLAG_SAID_MATCHED = 4,     // a said test matched this cycle
    FLAG_NEW_ROOM = 5,         // the first cycle in a room
    FLAG_RESTARTED = 6,        // the game was restarted
    FLAG_SOUND_ON = 9,         // sounds play
    FLAG_GAME_STARTED = 11,    // set when a run starts
    FLAG_RESTORED = 12,        // a saved game was restored this cycle
    FLAG_ITEM_CHOICE = 13,     // the inventory screen lets the player choose an item
    FLAG_MENU_ALLOWED = 14,    // the menu can be opened
    FLAG_LEAVE_WINDOW = 15,    // a message window stays open after printing
};

// Object 0 is ego, the one the player moves.
constexpr int EGO = 0;

// The first character of string 0 is the input line's prompt.
constexpr int STRING_PROMPT = 0;

}  // namespace korvel
