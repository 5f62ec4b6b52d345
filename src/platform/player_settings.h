// The settings a player changes on the settings screen (ui/settings_screen.h),
// which Korvel's own key Ctrl+O opens from any wait: the palette, the sound
// mode, the volume, the autosave, and the window's scale, full screen and
// renderer. Each change takes effect at once where it can (the palette is
// shown at once, the volume heard at once, the sound mode from the next
// sound; the window's scale and full screen where the driver can change
// them) and is written to the settings file (core/settings.h); what waits
// for the next start says so on its row.
#pragma once

namespace korvel {

// Runs the settings screen until the player closes it; false, doing
// nothing, when it is open already.
bool open_settings_screen();

}  // namespace korvel
