// The input is the bytecode of logic 0 of a small fixture game; the target
// wraps it into a logic resource with the fixture's messages and runs the
// game headless for a bounded number of ticks, with keys arriving now and
// then. The fixture game has pictures 1 and 2, views 0 to 2 (view 0 walks
// in four loops), sounds 1 (tones) and 2 (samples), room logics 1 to 3,
// a dictionary and three items; fuzz/seeds writes scripts that use them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/fuzz_common.h"
#include "core/game_state.h"
#include "core/options.h"
#include "core/platform_driver.h"
#include "core/run_end.h"
#include "core/status.h"
#include "core/ticks.h"
#include "driver/cycle.h"
#include "driver/program.h"
#include "graphics/picture.h"
#include "graphics/screen.h"
#include "input/keys.h"
#include "logic/logic.h"
#include "logic/new_room.h"
#include "logic_compiler.h"
#include "sound/sound_driver.h"
#include "support/game_folder.h"
#include "support/sound_fixture.h"
#include "support/view_builder.h"

using namespace korvel;

namespace {

// A run has this many ticks; waiting commands and cycles both spend them.
// A logic that never lets a tick pass is the executor's to stop: it ends
// a headless run after a million statements.
constexpr int TICKS = 60;
// And it draws at most this many rows, five hundred screens: a logic may
// redraw the whole screen in every statement (show.pic, toggle.monitor),
// and a million of those take the sanitized build minutes.
constexpr int ROWS = 500 * 200;

// The key of each tick, 0 for none: a typed command, the menu, a walk,
// answers.
constexpr std::array<int, 32> KEYS = {
    0,   'l', 'o', 'o',        'k',        ' ',       'd',     'o',
    'o', 'r', KEY_ENTER, 0,     KEY_ESCAPE, KEY_DOWN, KEY_ENTER, 0,
    KEY_RIGHT, 0, 0, KEY_UP,   'g',        'e',       't',     ' ',
    'k', 'e', 'y', KEY_ENTER,  KEY_TAB,    KEY_ENTER, '3',     KEY_ENTER,
};

// Ends the run, as the headless display ends one at its last tick, when it
// has used its ticks or its rows: every wait and every drawing of the
// interpreter goes through the display.
class budget_display final : public platform_driver {
public:
    int open_display() override { return 0; }
    int close_display() override { return 0; }
    int show_rect(int, int, int, int) override { return 0; }
    void write_row(int, int, int, const uint8_t*) override {
        if (++rows > ROWS) end_run(STATUS_OK);
    }
    int wait_tick() override {
        if (++ticks > TICKS) end_run(STATUS_OK);
        count_tick();
        pending = KEYS[size_t(ticks) % KEYS.size()];
        return 0;
    }
    int key_ready() override { return pending != 0; }
    int read_key() override {
        if (pending == 0) {
            wait_tick();
            return 0;
        }
        const int key = pending;
        pending = 0;
        return key;
    }
    int read_button() override { return 0; }

private:
    int ticks = 0;
    int rows = 0;
    int pending = 0;
};

constexpr char MESSAGES[] =
    "message 1 \"Hello. You have %v3 points.\"\n"
    "message 2 \"The %w1 is shut.\"\n"
    "message 3 \"Name?\"\n"
    "message 4 \"File\"\n"
    "message 5 \"Quit\"\n"
    "message 6 \"You see %0 1 and %s1.\"\n"
    "message 7 \"A long message that the window has to wrap into several lines, because it runs on and on "
    "past the width of one line.\"\n"
    "message 8 \">\"\n";

// A room: its picture, ego, a second object walking about, and a reply.
constexpr char ROOM_SCRIPT[] = R"(
    if isset 5 {
        assignn 40 1 load.pic 40 draw.pic 40 discard.pic 40
        load.view 0 load.view 1 animate.obj 1 set.view 1 1 position 1 60 120 draw 1 wander 1
        set.view 0 0 position 0 80 140 draw 0 show.pic
    }
    if said 20 31 { print 1 }
    return
    message 1 "Nothing happens."
)";

test::bytes picture(int colour) {
    return {0xF0, uint8_t(colour), 0xF6, 0, 40, 159, 40, 159, 167, 0, 167, 0, 40,  // a frame
            0xF8, 80, 100,                                                       // filled
            0xF2, 0, 0xF7, 10, 160, 0x70, 0x70, 0x07,                            // a control line
            0xF9, 0x23, 0xFA, 40, 30, 60, 30, 90,                                // splatter pen
            0xFF};
}

test::bytes walking_view() {
    test::view_plan plan;
    plan.cels = {test::pixel_cel({".4.", "444", "1.1"}, 0x0F), test::pixel_cel({".4.", "444", ".1."}, 0x0F),
                 test::pixel_cel({"22", "22"}, test::mirrored_for(0))};
    plan.loops = {{0, 1, 2}, {2, 1}, {0}, {1}};
    return test::build_view(plan);
}

test::bytes item_view() {
    test::view_plan plan;
    plan.cels = {test::pixel_cel({"e.e", ".e."}, 0x00), test::pixel_cel({"eee"}, 0x00)};
    plan.loops = {{0, 1, 0}};
    plan.description = "A brass key.";
    return test::build_view(plan);
}

std::unique_ptr<test::game_folder> game;
std::vector<uint8_t> message_section;  // everything behind a logic's code

// Picture 1 as drawn into both buffers, drawn once for the whole run.
struct drawn_picture {
    decltype(game_state::pic_buffer) pic_buffer;
    decltype(game_state::hires_buffer) hires_buffer;
};
drawn_picture room_picture;

void build_game() {
    game = std::make_unique<test::game_folder>();
    game->add_resource(RES_LOGIC, 0, assemble_logic("return"));
    game->add_resource(RES_LOGIC, 1, assemble_logic(ROOM_SCRIPT));
    game->add_resource(RES_LOGIC, 2, assemble_logic("if isset 5 { load.sound 1 sound 1 30 } return"));
    game->add_resource(RES_LOGIC, 3, assemble_logic("new.room 1 return"), 1);
    game->add_resource(RES_PICTURE, 1, picture(2));
    game->add_resource(RES_PICTURE, 2, picture(6), 1);
    game->add_resource(RES_VIEW, 0, walking_view());
    game->add_resource(RES_VIEW, 1, item_view());
    game->add_resource(RES_VIEW, 2, test::build_view({{test::pixel_cel({"9999999999", "9..99..999"}, 0x05)},
                                                     {{0}}, ""}));
    game->add_resource(RES_SOUND, 1, test::tone_sound({{{3, 100, 0}, {2, 0, 15}, {4, 300, 4}}, {{6, 200, 8}}}));
    game->add_resource(RES_SOUND, 2, test::sampled_sound(200, std::vector<uint8_t>(200, 0x90)));
    game->add_words({{"look", 20}, {"door", 31}, {"get", 40}, {"take", 40}, {"key", 41}, {"the", 0},
                     {"open", 50}, {"open door", 51}});
    game->add_objects({{"key", 1}, {"lamp", 255}, {"coin", 2}}, {.enciphered = true});
    const std::vector<uint8_t> messages = assemble_logic(MESSAGES);
    message_section.assign(messages.begin() + 2, messages.end());
    const test::bytes room = picture(2);
    state.pictures[1].data = fuzz::padded(room.data(), room.size());
    state.dir_pic[1].entry_flags |= ENTRY_LOADED;
    draw_picture(1, 1);
    room_picture = {state.pic_buffer, state.hires_buffer};
}

// Logic 0 as the loader reads it: the code length, the input, the messages.
void install_logic0(const uint8_t* data, size_t size) {
    std::vector<uint8_t> resource = {uint8_t(size & 0xFF), uint8_t(size >> 8)};
    resource.insert(resource.end(), data, data + size);
    resource.insert(resource.end(), message_section.begin(), message_section.end());
    state.logics[0].data = fuzz::padded(resource.data(), resource.size());
    decode_logic(0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    build_game();
    // Identification reads the list of known games from here, and the
    // scripts' save.game writes under HOME: both stay in the fixture.
    setenv("XDG_CONFIG_HOME", game->path().c_str(), 1);
    setenv("HOME", game->path().c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0xFFFF) return 0;
    fuzz::start_input();
    launch.headless = true;
    if (detect_game(&game->path()) != STATUS_OK) return 0;
    install_platform_driver(std::make_unique<budget_display>());
    init_graphics();
    init_sound_with(nullptr);
    if (load_game() != STATUS_OK) return 0;
    install_logic0(data, size);
    // The game has entered room 1 and drawn its picture, as games do before
    // their objects walk: on an empty picture every place is a barrier, and
    // each object that is drawn searches the whole screen for ground.
    new_room(1);
    state.pic_buffer = room_picture.pic_buffer;
    state.hires_buffer = room_picture.hires_buffer;
    try {
        run_game();
    } catch (const run_end&) {
        // The run has had its ticks or rows; the next input starts from a reset.
    }
    return 0;
}
