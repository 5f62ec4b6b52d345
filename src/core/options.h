// Run options: set once at start-up (and by game identification).
#pragma once

#include <cstdint>
#include <string>

namespace korvel {

struct run_options {
    int32_t display_scale = 0;  // window is 320x200 times this
    int32_t aspect_fix = 0;     // 200 frame rows are shown as 240 window rows
    int32_t agds_mode = 0;      // AGDS game: other cipher key, version 2.440
    int32_t amiga_padded = 0;   // object file entries are 4 bytes
    int32_t no_sound = 0;       // no sound device could be opened
    int32_t hires_mode = 0;     // play area shown from hires_buffer
    int32_t sound_mode = 0;     // SOUND_MODE_KORVEL or SOUND_MODE_PCJR
    int32_t agi_mouse = 0;      // AGI Mouse protocol
    int32_t cyrillic_font = 0;  // game list letter c: the font's upper half in code page 866
};

// sound_mode: the software synthesis with its envelopes, or the PCjr's sound chip.
constexpr int32_t SOUND_MODE_KORVEL = 0;
constexpr int32_t SOUND_MODE_PCJR = 1;

// The context's record of the run's options (context.h).
extern run_options& options;

// How this process was started: the command line of the Linux build.
// None of this is game state; it lives as long as the process.
struct launch_settings {
    bool headless = false;
    bool fullscreen = false;
    bool realtime = false;
    int scale = 2;
    bool scale_given = false;  // --scale chose it: neither Scale= nor the remembered size does
    std::string game_folder;
    bool folder_given = false;
    std::string script_file;  // "-" reads standard input
    std::string inline_keys;  // --keys, commands separated by ';'
    bool have_script = false;
    int64_t ticks = -1;       // --ticks N; -1 runs on
    std::string shot_file;
    std::string state_file;
    std::string log_file;
    bool have_seed = false;
    uint32_t seed = 0;
    bool no_sound = false;     // --no-sound: the silent sound driver
    std::string renderer;      // --renderer: auto, software or accelerated; "" when not given
    std::string wav_file;      // --wav: a headless run's sound, as WAV
    int sound_mode = -1;       // --sound: a SOUND_MODE_*, or -1 for the settings' choice
    std::string render_picture;  // --render-picture N or "all"; "" runs the game
    int render_view = -1;        // --render-view N; -1 when not given
    std::string render_out;      // --out FILE.png, or a folder for "all" and for a view
    bool render_hires = false;   // --hires
    bool render_priority = false;  // --priority
    std::string palette;         // --palette korvel|ega; "" takes Palette= from the settings
    int autosave = -1;           // --autosave on|off: 1 or 0; -1 takes Autosave= (off headless)
    std::string charset;         // --charset 437|866; "" takes the game list's c, else Charset=
    int volume = -1;             // --volume 0..100 of the sound device; -1 takes Volume= (else 100)
    std::string click_walk;      // --click-walk straight|around; "" takes ClickWalk= (else around)
    int wav_volume = 100;        // --wav-volume 0..100: the WAV capture's own scale (full unless asked)
};

extern launch_settings launch;

}  // namespace korvel
