// The pointer button as both platform drivers report it. A press is latched
// until it is read, so a click that was let go again before the game looked
// still counts once; a press that nobody reads by the end of the tick after
// it is forgotten, so a click in the room does not reach a menu opened later.
// A press that has done its work (closed a message box, changed the room of
// an AGI Mouse game) is forgotten too, even while the button is still held.
#pragma once

namespace korvel {

class pointer_button {
public:
    void press() {
        held = true;
        latched = true;
        forgotten = false;
        ticks_latched = 0;
    }
    void release() {
        held = false;
        forgotten = false;
    }
    // Until the next press, the button reads as up.
    void forget() {
        latched = false;
        forgotten = held;
    }

    // A display tick begins.
    void tick() {
        if (latched && ++ticks_latched > 1) latched = false;
    }

    // 1 while the button is held or after a press not read yet, else 0.
    int read() {
        const bool down = (held && !forgotten) || latched;
        latched = false;
        return down ? 1 : 0;
    }

private:
    bool held = false;
    bool latched = false;
    bool forgotten = false;
    int ticks_latched = 0;
};

}  // namespace korvel
