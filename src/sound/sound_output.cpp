/*
 * Keeps the one open sound driver of the process and decides which driver that is. init_sound_with
 * closes the previous one, prepares the synthesis, opens the chosen driver on the mix buffer and
 * falls back to the silent one when that fails. close_sound and service_sound then act on
 * whichever driver was kept, and do nothing when there is none. Volume, mute and hurry are
 * separate state in the context, which device_level reduces to one figure.
 */
#include <algorithm>
#include <memory>

#include "core/context.h"
#include "core/log.h"
#include "core/options.h"
#include "core/status.h"
#include "sound/sound.h"
#include "sound/sound_driver.h"
#include "sound/synth.h"

namespace korvel {

namespace {

// The fallback that cannot fail: open and close return STATUS_OK, and service renders nothing, so
// the mix buffer it is handed goes unused.
class silent_driver final : public sound_driver {
public:
    const char* description() const override { return "Dummy sound driver"; }
    int open(const int16_t*) override {
        console_print("sound_dummy: sound output disabled\n");
        return STATUS_OK;
    }
    int close() override { return STATUS_OK; }
    void service(int) override {}
};

// Per process: the sound device's driver, opened once by init_sound.
std::unique_ptr<sound_driver> output;

}  // namespace

// The software synthesis plays the tone waveform with envelopes; the PCjr
// mode has neither.
void choose_synthesis() {
    synth().waveform = tone_waveform().data();
    synth().envelopes_on = options.sound_mode == SOUND_MODE_KORVEL;
    synth().chip = options.sound_mode == SOUND_MODE_PCJR;
    chip_reset();
}

// The match is exact and case-sensitive; a name that is neither gives -1, which is not a mode.
int sound_mode_named(std::string_view name) {
    if (name == "korvel") return SOUND_MODE_KORVEL;
    return name == "pcjr" ? SOUND_MODE_PCJR : -1;
}

std::unique_ptr<sound_driver> make_silent_driver() { return std::make_unique<silent_driver>(); }

int init_sound_with(std::unique_ptr<sound_driver> chosen) {
    // The old driver has to let go of the mix buffer before it is cleared and handed to a new one.
    // Its close status is dropped here.
    close_sound();
    synth().mix_buffer.fill(0);
    choose_synthesis();
    console_print("Initializing sound:\n");
    if (!chosen) options.no_sound = 1;
    // An option already set wins over a driver that was passed in: that one is destroyed without
    // being opened.
    if (options.no_sound) chosen = make_silent_driver();
    const int status = chosen->open(synth().mix_buffer.data());
    // The replacement is not opened, since the silent driver's open only prints a line. The status
    // returned stays that of the failed open.
    if (status != STATUS_OK) {
        chosen = make_silent_driver();
        options.no_sound = 1;
    }
    output = std::move(chosen);
    console_print("sound: %s configured\n", output->description());
    if (synth().envelopes_on)
        console_print("sound: envelopes enabled (decay=%d, sustain=%d)\n", ENV_DECAY_STEP, ENV_SUSTAIN_SCALE);
    else
        console_print("sound: envelopes disabled\n");
    if (synth().chip) console_print("sound: PCjr sound chip (three tone voices and noise)\n");
    return status;
}

int close_sound() {
    if (!output) return STATUS_OK;
    // The status must be taken before reset destroys the driver. A second call finds no driver and
    // returns STATUS_OK.
    const int status = output->close();
    output.reset();
    synth().mix_buffer.fill(0);
    return status;
}

void service_sound(int virtual_ms) {
    if (output) output->service(virtual_ms);
}

namespace {

device_output& device() { return ctx().sound.device; }

}  // namespace

void set_device_volume(int percent) { device().volume = std::clamp(percent, 0, FULL_VOLUME); }

int device_volume() { return device().volume; }

void toggle_mute() {
    // The volume is left alone, so unmuting returns to the same level.
    device().muted = !device().muted;
    if (device().muted) console_print("sound: muted (Ctrl+N plays it again)\n");
    else console_print("sound: playing at %d %%\n", device().volume);
}

bool device_muted() { return device().muted; }

void set_device_hurried(bool hurried) { device().hurried = hurried; }

bool device_hurried() { return device().hurried; }

// With volume 70, muting or hurrying gives 0, and 70 comes back once both flags are clear.
int device_level() { return device().muted || device().hurried ? 0 : device().volume; }

}  // namespace korvel
