// The records of a game's resources as the game state holds them: the
// directory entry of each resource and the loaded logic, picture, view and
// sound records. Reading and decoding them is the business of resources/,
// logic/, graphics/ and sound/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korvel {

// A resource as handed to its decoder: the data followed by 32 zero bytes,
// so the decoders may look slightly past the end.
using resource_buffer = std::vector<uint8_t>;
constexpr size_t RESOURCE_PADDING = 32;

// entry_flags bits
constexpr uint8_t ENTRY_LOADED = 0x01;
constexpr uint8_t ENTRY_KEEP = 0x02;
constexpr uint8_t ENTRY_EXPANDED = 0x40;

constexpr uint32_t NO_RESOURCE_OFFSET = 0xFFFFF;

struct dir_entry {
    uint8_t volume = 255;                 // 255: the directory has no entry
    uint32_t vol_offset = NO_RESOURCE_OFFSET;
    uint32_t length = 0;                  // data length, set when read
    uint32_t packed_length = 0;           // stored length (version 3 only)
    uint8_t entry_flags = 0;
};

// Logic resources: bytecode followed by enciphered message texts.
struct agi_logic {
    resource_buffer data;        // the whole resource as loaded (+32 zero bytes)
    int32_t code_end = 0;        // first offset after the bytecode
    int32_t scan_start = 2;      // where each run begins
    int32_t ip = 2;              // next byte the executor reads
    int32_t num_texts = 0;
    std::vector<const char*> texts;  // num_texts + 1 entries, last one null
};

// Message m (1-based) of a logic, or null when the logic has no such message.
inline const char* logic_message(const agi_logic& logic, int m) {
    if (m < 1 || m > logic.num_texts || size_t(m) > logic.texts.size()) return nullptr;
    return logic.texts[m - 1];
}

struct agi_picture {
    resource_buffer data;  // the picture's bytes and the 32 padding bytes
};

// A view's loops of cels, each stored cel expanded once at load time into a
// plain bitmap of colour indices (and once more flipped when a mirror loop
// shows it).
struct view_cel {
    uint8_t cel_height = 0;
    uint8_t cel_width = 0;
    uint8_t transparent_colour = 0;
    uint8_t mirror_loop = 0;  // the loop that owns the unflipped cel
    uint8_t mirrored = 0;     // 1: the other loops show the cel flipped
    // cel_width x cel_height, top row first, in the view's pixel_store;
    // every cel of the view stored at the same offset and shown the same
    // way round has the same pixels.
    std::span<const uint8_t> pixels;
};

struct view_loop {
    int cel_count = 0;
    std::span<view_cel> cels;  // in the view's cel_store
};

// Loops and cels point into the record's own stores, so it may be moved
// but not copied.
struct agi_view {
    agi_view() = default;
    agi_view(agi_view&&) = default;
    agi_view& operator=(agi_view&&) = default;
    agi_view(const agi_view&) = delete;
    agi_view& operator=(const agi_view&) = delete;

    int loop_count = 0;
    std::vector<view_loop> loops;
    std::string description;  // empty when the view has none
    resource_buffer resource;
    std::vector<view_cel> cel_store;    // the cels of every loop, loop after loop
    std::vector<uint8_t> pixel_store;   // the expanded bitmaps the cels show
};

// sound_flags bits
constexpr uint8_t SOUND_PLAYING = 0x01;

struct agi_sound {
    resource_buffer data;          // as loaded; empty when not loaded
    uint8_t sound_flags = 0;       // SOUND_PLAYING: this is the sound playing
    uint16_t kind = 0;             // first 16-bit value, stored when it starts
    std::vector<int16_t> samples;  // a sampled sound's samples, made by prepare_sound
};

}  // namespace korvel
