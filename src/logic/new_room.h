// The new-room operation of new.room and new.room.v.
#pragma once

namespace korvel {

// Stops the sound, resets the animated objects, makes room n the current
// one (the old one becomes the previous room), loads its logic and places
// ego on the edge opposite the one it left by; the cycle then starts over
// in the new room.
void new_room(int n);

}  // namespace korvel
