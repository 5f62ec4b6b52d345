// Shared set-up of the saved-game tests: a small game loaded from its folder,
// HOME pointing at a fresh folder, and the game's Save and Restore run the
// way a logic runs them, with the player confirming every message box.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/status.h"
#include "driver/program.h"
#include "graphics/colours.h"
#include "graphics/screen.h"
#include "graphics/text.h"
#include "input/keys.h"
#include "logic_compiler.h"
#include "resources/resource_loader.h"
#include "savegame/save_format.h"
#include "savegame/save_game.h"
#include "savegame/save_paths.h"
#include "savegame/save_state.h"
#include "support/fresh_start.h"
#include "support/game_folder.h"
#include "support/recording_driver.h"
#include "support/temp_dir.h"
#include "support/view_builder.h"
#include "ui/message_window.h"

namespace korvel {

// Logic 1 sets the game up: a room, numbers, a string, items, two objects
// on view 1 and view 2, and a picture decorated with two added views. Logic
// 2 changes all of it and paints another picture. Logic 3 saves when flag
// 210 is set and restores when flag 211 is, as a game's Save and Restore
// keys do; logic 4 is only loaded and unloaded; logic 5 restores at once.
constexpr char SETUP_LOGIC[] = R"(
    set.game.id 2
    assignn 0 4  assignn 30 7  assignn 31 250  set 200  set 9
    set.string 3 1  set.horizon 40  set.cursor.char 3
    assignn 40 9  put 1 40  get 0
    assignn 50 1  load.pic 50  draw.pic 50
    load.view 1  load.view 2
    add.to.pic 1 0 0 20 60 5 0  add.to.pic 1 1 1 50 80 6 0
    animate.obj 5  set.view 5 1  set.loop 5 1  set.cel 5 1  position 5 30 100  draw 5
    animate.obj 6  set.view 6 2  position 6 90 120  draw 6
    show.pic
    return
    message 1 "a string to keep"
    message 2 "SAVETEST"
    message 3 "_"
)";
constexpr char SAVE_RESTORE_LOGIC[] = R"(
    if isset 210 { reset 210  save.game }
    if isset 211 { reset 211  restore.game }
    increment 30
    return
)";
constexpr char CHANGE_LOGIC[] = R"(
    assignn 0 9  assignn 30 1  assignn 31 3  reset 200  set 201
    set.string 3 1  set.horizon 70  set.cursor.char 2
    assignn 40 2  put 0 40  put 1 40
    assignn 50 2  load.pic 50  draw.pic 50
    set.loop 5 0  set.cel 5 0  position 5 70 140  erase 6
    show.pic
    return
    message 1 "another"
    message 2 "-"
)";

inline test::bytes filled_picture(uint8_t colour) { return {0xF0, colour, 0xF8, 0x10, 0x10, 0xFF}; }

// Everything a restore may change, as bytes: the state as a saved game
// holds it, the picture buffers and the loaded flags.
inline std::string game_snapshot() {
    std::string all = encode_saved_game(capture_saved_game(), "");
    all.append(reinterpret_cast<const char*>(state.pic_buffer.data()), state.pic_buffer.size());
    all.append(reinterpret_cast<const char*>(frame_buffer().data()), frame_buffer().size());
    for (const auto* dir : {&state.dir_logic, &state.dir_pic, &state.dir_view, &state.dir_sound})
        for (const dir_entry& e : *dir) all += char(e.entry_flags);
    return all;
}

// The texts of the message boxes shown so far, unwrapped.
inline std::vector<std::string> shown_messages() {
    std::vector<std::string> texts;
    for (std::string text : message_history()) {
        std::replace(text.begin(), text.end(), '\n', ' ');
        texts.push_back(text);
    }
    return texts;
}

class SavedGames : public ::testing::Test {
protected:
    void SetUp() override {
        start_fresh();
        const auto dot = test::pixel_cel({"12", "34"}, 0);
        const auto bar = test::pixel_cel({"5555"}, 0);
        game.add_resource(RES_LOGIC, 0, assemble_logic("return"));
        game.add_resource(RES_LOGIC, 1, assemble_logic(SETUP_LOGIC));
        game.add_resource(RES_LOGIC, 2, assemble_logic(CHANGE_LOGIC));
        game.add_resource(RES_LOGIC, 3, assemble_logic(SAVE_RESTORE_LOGIC));
        game.add_resource(RES_LOGIC, 4, assemble_logic("return"));
        game.add_resource(RES_LOGIC, 5, assemble_logic("restore.game assignn 33 1 return"));
        game.add_resource(RES_PICTURE, 1, filled_picture(1));
        game.add_resource(RES_PICTURE, 2, filled_picture(2));
        game.add_resource(RES_VIEW, 1, test::build_view({{dot, bar}, {{1, 0}, {1, 0}}, ""}));
        game.add_resource(RES_VIEW, 2, test::build_view({{bar}, {{0}}, ""}));
        game.add_objects({{"key", 4}, {"lamp", 255}, {"rope", 7}});
        game.add_words({{"look", 20}});
        ASSERT_EQ(detect_game(&game.path()), STATUS_OK);
        ASSERT_EQ(load_game(), STATUS_OK);
        state.listed_version = -1;  // no warning box about an unknown game
        state.text_fg = WHITE;
        driver = &install_recording_driver();
    }
    void TearDown() override { unload_game(); }

    // Each message box waits for the player's Enter, which comes on the
    // next tick (a wait throws away keys pressed before it began).
    void confirm(int boxes) {
        for (int i = 0; i < boxes; ++i) driver->keys_at_ticks.insert(driver->keys_at_ticks.end(), {0, KEY_ENTER});
    }
    // Keys, one a tick, each after a tick without one (a wait throws away
    // keys pressed before it began).
    void press(const std::vector<int>& keys) {
        for (const int key : keys) driver->keys_at_ticks.insert(driver->keys_at_ticks.end(), {0, key});
    }
    void type(const std::string& text) {
        for (const char c : text) driver->keys_at_ticks.push_back(uint8_t(c));
    }
    // The slot dialog's Enter on the first row, the description's Enter
    // and the Enter of "Game saved."; the dialog's Enter and "Game loaded.".
    int save() {
        confirm(3);
        return save_game();
    }
    int restore() {
        confirm(2);
        return restore_game();
    }
    std::string save_file() const { return home.str() + "/.korvel/SAVETEST/00000000.sav"; }
    std::string last_message() const { return shown_messages().empty() ? "" : shown_messages().back(); }

    test::temp_dir home;
    test::scoped_env home_variable{"HOME", home.str()};
    test::game_folder game;
    recording_driver* driver = nullptr;
};

}  // namespace korvel
