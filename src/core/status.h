// Status codes shared by the driver, the resource loaders and saved games.
// They are also the process exit status.
#pragma once

namespace korvel {

enum status_code : int {
    STATUS_NO_SOUND_DEVICE = -1, // no sound device opens; the run plays silently (never an exit status)
    STATUS_OK = 0,               // success; the game ended by quit
    STATUS_NO_CHOOSER = 1,       // the folder chooser cannot start
    STATUS_EXPECT = 2,           // a headless script's expect found the game otherwise
    STATUS_NO_GAME = 3,          // the folder holds no game of this layout
    STATUS_FILE = 4,             // a file cannot be opened or created
    STATUS_NO_MEMORY = 5,        // memory cannot be obtained
    STATUS_RESOURCE = 6,         // a resource is missing, unreadable or out of range
    STATUS_VERSION = 7,          // the interpreter version is not supported
    STATUS_RESTART = 8,          // the game asked to restart (never an exit status)
    STATUS_NO_LOOPS = 9,         // a view resource has no loops
    STATUS_DISPLAY = 127,        // the display cannot be opened, or was lost
    STATUS_WINDOW_CLOSED = 255,  // the player closed the window
};

}  // namespace korvel
