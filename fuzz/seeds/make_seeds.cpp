// Writes the seed corpus of every fuzz target: small fixtures built with the
// test support (logic assembler, view builder, game folder, sound fixture),
// each in the input form its target reads.
//
//   korvel_fuzz_seeds OUT_DIR [GAMES_DIR]
//
// writes OUT_DIR/TARGET/NAME files. With GAMES_DIR, the resources of every
// version 2 game in its folders are added too, read through the real
// loader: a deeper start for a long local run. They stay in OUT_DIR.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/save_fixture.h"
#include "console/console_commands.h"
#include "core/bytes.h"
#include "core/game_state.h"
#include "core/options.h"
#include "core/status.h"
#include "driver/program.h"
#include "lzw_compress.h"
#include "pack.h"
#include "logic/logic.h"
#include "resources/file_lookup.h"
#include "resources/resource_access.h"
#include "savegame/save_format.h"
#include "savegame/save_state.h"
#include "support/fresh_start.h"
#include "support/game_folder.h"
#include "logic_compiler.h"
#include "support/run_korvel.h"
#include "support/sound_fixture.h"
#include "support/temp_dir.h"
#include "support/view_builder.h"
#include "support/zip_file.h"

using namespace korvel;
using test::bytes;

namespace {

namespace fs = std::filesystem;

// Set once by main before the first seed is written, then read by write_seed alone.
fs::path out_dir;
int written = 0;

// Makes the target's folder on demand, so the seed functions need no set-up of their own and can
// name a new target freely. A name is unique within its target: a second write of the same pair
// truncates the first file.
void write_seed(const std::string& target, const std::string& name, const bytes& data) {
    const fs::path folder = out_dir / target;
    fs::create_directories(folder);
    // Binary mode keeps bytes that look like line ends as they are. The stream is a temporary, so
    // the file is flushed and closed at the end of this statement and can be read back right after
    // it.
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    ++written;
}

// The prefix bytes come first and the data is copied behind them: {3, 'g', 'e', 't'} and a word
// file give 3, g, e, t and then the file. Targets that take settings or a length in front of their
// data get them this way.
bytes with_prefix(std::initializer_list<uint8_t> prefix, const bytes& data) {
    bytes out(prefix);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Goes by the string's length, so zero bytes inside the text are kept and no closing zero is
// added.
bytes text_bytes(const std::string& text) { return bytes(text.begin(), text.end()); }

// Pictures.

const std::vector<std::pair<std::string, bytes>> PICTURES = {
    {"frame_and_fill", {0xF0, 0x02, 0xF6, 0, 40, 159, 40, 159, 167, 0, 167, 0, 40, 0xF8, 80, 100, 0xFF}},
    {"corners", {0xF0, 0x04, 0xF4, 10, 10, 50, 40, 90, 70, 0xF5, 100, 20, 140, 60, 150, 0xF1, 0xFF}},
    {"relative", {0xF0, 0x01, 0xF7, 80, 80, 0x11, 0x22, 0x99, 0xAA, 0x77, 0xF7, 0x0F, 0xFF}},
    {"priority_bands", {0xF2, 0x01, 0xF6, 0, 100, 159, 100, 0xF2, 0x09, 0xF8, 5, 150, 0xF3, 0xF0, 0x0C,
                        0xF8, 5, 5, 0xFF}},
    {"both_fill", {0xF0, 0x0E, 0xF2, 0x06, 0xF8, 0, 0, 0xF1, 0xF8, 10, 10, 0xFF}},
    {"pens", {0xF0, 0x05, 0xF9, 0x00, 0xFA, 10, 10, 0xF9, 0x07, 0xFA, 30, 30, 0xF9, 0x13, 0xFA, 50, 50,
              0xF9, 0x27, 0xFA, 0x10, 70, 70, 0x80, 90, 90, 0xF9, 0x35, 0xFA, 0xEE, 159, 167, 0, 0, 0xFF}},
    {"edges", {0xF0, 0x09, 0xF6, 0, 0, 0xEF, 0xEF, 0xF8, 159, 167, 0xF8, 200, 5, 0xF4, 159, 0, 167, 0xFF}},
    {"cut_short", {0xF0, 0x03, 0xF6, 10, 10, 20}},
    {"not_a_command", {0xF0, 0x03, 0xF6, 10, 10, 20, 20, 0x42, 0xF8, 0, 0}},
};

// The version 3 form: a nibble stream in which the colour argument of
// 0xF0 and 0xF2 takes one nibble and every other byte two.
bytes pack_picture(const bytes& plain) {
    // Holds one nibble per element, high nibble first, until the stream is complete and can be
    // paired into bytes. F0 02 F6 becomes F, 0, 2, F, 6, gets a filling 0, and is written as F0 2F
    // 60.
    std::vector<uint8_t> nibbles;
    for (size_t i = 0; i < plain.size(); ++i) {
        // The byte before decides, taken from the plain picture and not from the nibbles already
        // written. The test for i > 0 keeps the first byte from looking in front of the data.
        const bool colour = i > 0 && (plain[i - 1] == 0xF0 || plain[i - 1] == 0xF2);
        // A colour loses its high nibble here, so it has to be below 16 to come back unchanged
        // when the picture is unpacked.
        if (!colour) nibbles.push_back(plain[i] >> 4);
        nibbles.push_back(plain[i] & 0x0F);
    }
    // The loop below reads nibbles in pairs, i and i + 1, and would run past the end if their
    // number were odd.
    if (nibbles.size() % 2) nibbles.push_back(0);
    bytes out;
    for (size_t i = 0; i < nibbles.size(); i += 2) out.push_back(uint8_t(nibbles[i] << 4 | nibbles[i + 1]));
    return out;
}

// Both forms are written without the zero padding that the decoders need: the picture target adds
// it itself, and the packed one gets it from unpack_picture.
void picture_seeds() {
    for (const auto& [name, data] : PICTURES) {
        write_seed("picture", name, data);
        write_seed("packed_picture", name, pack_picture(data));
    }
}

// Views.

bytes view_of(std::vector<test::cel_plan> cels, std::vector<std::vector<int>> loops, std::string description = "") {
    // The numbers in loops are indexes into cels, so one cel can stand in several loops, and an
    // inner list may be empty to give a loop without cels. The arguments are taken by value and
    // moved into the plan.
    test::view_plan plan;
    plan.cels = std::move(cels);
    plan.loops = std::move(loops);
    plan.description = std::move(description);
    return test::build_view(plan);
}

// The first three seeds are well-formed views. The later ones each bend one thing: a loop without
// cels, a cel of no size, data that does not fit its cel, a loop offset, the length of the file.
void view_seeds() {
    const test::cel_plan small = test::pixel_cel({".4.", "444", "1.1"}, 0x0F);
    const test::cel_plan mirrored = test::pixel_cel({"12..", "3456", "..78"}, test::mirrored_for(0));
    // Thirty rows of forty pixels, with the odd pixel of row r in column r, so no two rows are
    // alike and their runs break at different places. There must not be more rows than columns, as
    // r is used for both.
    std::vector<std::string> rows(30, std::string(40, 'a'));
    for (size_t r = 0; r < rows.size(); ++r) rows[r][r] = '.';
    const test::cel_plan large = test::pixel_cel(rows, 0x03);
    write_seed("view", "one_cel", view_of({small}, {{0}}));
    write_seed("view", "walking", view_of({small, mirrored}, {{0, 1}, {1, 0}, {0}, {1}}, "Ego."));
    write_seed("view", "described", view_of({large, small}, {{0, 1, 0}}, "A brass key."));
    write_seed("view", "empty_loop", view_of({small}, {{}, {0}}));
    // Here and in the next seed the cel's bytes are given raw. pixel_cel encodes rows of pixels
    // and takes the size from them, so it could not make a cel whose size and data disagree.
    write_seed("view", "zero_cel", view_of({{0, 0, 0x00, {}}, {2, 1, 0x00, {0x13, 0x00}}}, {{0, 1}}));
    write_seed("view", "runs_overflow", view_of({{2, 2, 0x00, {0x1F, 0x2F, 0x00, 0x31, 0x00}}}, {{0}}));
    // Two loops are needed so that the header has an entry for loop 1. The two-byte loop offsets
    // begin at byte 5 of a view, low byte first, which makes byte 7 the low byte of loop 1's
    // offset.
    bytes broken = view_of({small}, {{0}, {0}});
    broken[7] = 0xF0;  // loop 1 lies past the end
    write_seed("view", "loop_outside", broken);
    // The large cel is used because its pixel data makes up nearly the whole file: cutting that in
    // half leaves the header and loop offsets whole and ends the view in the middle of a cel.
    const bytes cut = view_of({large}, {{0}});
    write_seed("view", "cut_short", bytes(cut.begin(), cut.begin() + ptrdiff_t(cut.size() / 2)));
}

// Logic scripts: the logic target reads them whole, the executor reads
// their code alone (the fixture game supplies its own messages).

const std::vector<std::pair<std::string, std::string>> SCRIPTS = {
    {"room", R"(
        if isset 5 {
            assignn 40 1 load.pic 40 draw.pic 40 discard.pic 40
            load.view 0 set.view 0 0 position 0 80 140 draw 0 show.pic
            status.line.on accept.input
        }
        if said 20 31 { print 2 }
        if said 40 41 { get 0 print 6 }
        if equaln 0 0 { new.room 1 }
        call.v 0
        return
        message 1 "Hello."
        message 2 "The %w2 is shut."
        message 6 "Taken."
    )"},
    {"objects", R"(
        if isset 5 {
            load.view 0 load.view 1 load.view 2
            animate.obj 1 set.view 1 1 position 1 30 120 draw 1 move.obj 1 120 130 1 50
            animate.obj 2 set.view 2 2 position 2 100 60 draw 2 follow.ego 2 5 51
            animate.obj 3 set.view 3 0 position 3 10 160 draw 3 wander 3 set.priority 3 12
            end.of.loop 3 52 cycle.time 3 40 step.size 3 41 ignore.blocks 3 block 10 10 60 60
            add.to.pic 1 0 1 70 90 5 2 stop.update 1 force.update 1
        }
        if isset 51 { erase 2 } if isset 52 { reverse.loop 3 53 }
        distance 0 1 60 get.posn 1 61 62 reposition.to 1 40 100
        if obj.in.box 1 0 0 159 167 { increment 70 }
        return
    )"},
    {"text", R"(
        if isset 5 {
            set.string 1 3 display 2 3 1 print.at 7 5 5 30 clear.lines 20 21 0
            set.text.attribute 15 1 set.cursor.char 95 configure.screen 1 22 23
            print 1 print.v 30 shake.screen 2 text.screen graphics
        }
        get.string 2 3 23 1 12 get.num 3 80 parse 2 word.to.string 4 1
        if compare.strings 2 4 { print 6 }
        clear.text.rect 2 2 10 30 4 open.dialogue close.dialogue close.window
        return
    )"},
    {"menus", R"(
        if isset 5 {
            set.menu 4 set.menu.item 5 1 set.menu.item 3 2 submit.menu
            set.key 0 59 3 set.key 113 0 4 disable.item 2 enable.item 2
        }
        if controller 1 { menu.input } if controller 3 { status } if controller 4 { quit 0 }
        if have.key { increment 90 }
        return
    )"},
    {"sound_and_flow", R"(
        load.sound 1 load.sound 2 sound 1 60
        if isset 60 { sound 2 61 }
        if isset 61 { stop.sound discard.sound 2 }
        random 1 9 100 addn 100 3 mul.n 100 2 div.n 100 0 div.v 100 101 lindirectn 100 7
        rindirect 102 100 assignv 103 102 toggle.v 103 set.v 103 reset.v 103
        call 2 call.v 100 load.logics 3 set.scan.start reset.scan.start
        label top increment 110 if lessn 110 20 { goto top }
        return
    )"},
    {"ego_control", R"(
        if isset 5 {
            load.view 0 set.view 0 0 position 0 80 140 draw 0 player.control observe.horizon 0
            set.horizon 50 object.on.water 0 object.on.anything 0 ignore.objs 0 observe.objs 0
            step.time 0 120 release.loop 0 fix.loop 0 set.loop 0 1 set.cel 0 1 last.cel 0 121
            current.cel 0 122 current.loop 0 123 current.view 0 124 number.of.loops 0 125
            get.priority 0 126 set.priority.v 0 126 release.priority 0 set.dir 0 127 get.dir 0 128
        }
        if posn 0 0 0 100 100 { program.control } if center.posn 0 0 0 100 100 { player.control }
        if right.posn 0 0 0 159 167 { stop.motion 0 start.motion 0 normal.motion 0 }
        if equaln 0 0 { new.room.v 0 }
        return
    )"},
    {"inventory", R"(
        get 0 get 2 drop 2 put 1 3 get.room.v 130 131 obj.status.v 130 show.obj 1
        if has 0 { increment 132 } if obj.in.room 1 133 { increment 134 }
        set.game.id 8 version log 1 script.size 20 trace.info 0 2 5
        return
    )"},
    {"restart", "if isset 200 { restart.game } set 200 return"},
    {"bad_codes", "byte 0xFC 0xFD 0xB7 0xFE 0x00 0x80 return"},
    {"deep_calls", "increment 140 if lessn 140 200 { call 0 } return"},
};

// Reads the code length from the first two bytes, low byte first, and returns the code behind them
// without the messages: 01 00 00 and a message section give the single byte 00. The logic must
// have those two bytes, and the length must not reach past its end. The executor target puts a
// length of its own in front again.
bytes code_of(const bytes& logic) {
    const size_t length = size_t(logic[0] | logic[1] << 8);
    return bytes(logic.begin() + 2, logic.begin() + 2 + ptrdiff_t(length));
}

void logic_seeds() {
    for (const auto& [name, script] : SCRIPTS) {
        const bytes logic = assemble_logic(script);
        write_seed("logic", name, logic);
        write_seed("executor", name, code_of(logic));
    }
    // Number 2 is left out on purpose, so the messages that are defined do not follow on from one
    // another.
    bytes messages = assemble_logic("return message 1 \"one\" message 3 \"three %v3\"");
    messages.resize(messages.size() - 3);  // the last text loses its end
    write_seed("logic", "message_cut_short", messages);
    // The length bytes say 0x7FFF, which is 32767 bytes of code, and two bytes follow.
    write_seed("logic", "code_too_long", {0xFF, 0x7F, 0x00, 0x00});
}

// The authoring target reads [compiler][source]: the demo game's sources
// and a few small ones of each kind.
void authoring_seeds() {
    // The number is the first byte of the seed and picks the compiler. The small sources below
    // carry the same numbers as their first character, so the two lists have to be changed
    // together.
    const std::pair<const char*, uint8_t> kinds[] = {{"logic", 0}, {"pictures", 1}, {"views", 2}, {"sounds", 3}};
    for (const auto& [folder, compiler] : kinds) {
        // All four folders must exist in the demo sources: directory_iterator throws when it
        // cannot open one, and nothing here catches that.
        for (const auto& entry : fs::directory_iterator(fs::path(KORVEL_DEMO_SOURCE) / folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            // The extra parentheses round the first iterator are needed. Without them the line
            // would declare a function called source instead of a variable.
            const bytes source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // The folder's name goes in front, so sources of the same name in two folders give two
            // seeds.
            write_seed("authoring", std::string(folder) + "_" + entry.path().stem().string(),
                       with_prefix({compiler}, source));
        }
    }
    // The zero byte is added as a string of its own, because a literal that began with it would
    // end there and give an empty string. The others start with an octal escape, which takes up to
    // three octal digits: it stops after \1 because a letter follows, and a source beginning with
    // a digit from 0 to 7 would be swallowed into it.
    const std::pair<const char*, std::string> small[] = {
        {"logic_small", std::string(1, '\0') + "if said look door && !isset 3 { print \"Hi.\" } else { goto end }\nlabel end\nreturn"},
        {"picture_small", "\1colour red\npen square splatter 3\nplot 10 10\nfill 5 5"},
        {"view_small", "\2key a 1\nloop\ncel\n|a.a|\nloop mirror 0"},
        {"sound_small", "\3voice 3\ndivisor 5 4\nvoice 0\nc#4 2 3"},
    };
    for (const auto& [name, text] : small) write_seed("authoring", name, bytes(text.begin(), text.end()));
}

// The lzw target reads [expanded length, 16 bits][stored bytes].

bytes lzw_input(const bytes& plain) {
    // The prefix is the length before packing, not the size of the packed bytes. It has 16 bits,
    // so plain must stay below 65536 bytes: the longest one here, 12000 bytes, is written as E0
    // 2E.
    const bytes packed = pack::lzw_compress(byte_view(plain));
    return with_prefix({uint8_t(plain.size() & 0xFF), uint8_t(plain.size() >> 8)}, packed);
}

void lzw_seeds() {
    for (const auto& [name, data] : PICTURES) write_seed("lzw", name, lzw_input(data));
    for (const auto& [name, script] : SCRIPTS) write_seed("lzw", name, lzw_input(assemble_logic(script)));
    // Long enough to fill the table and reset it on the way.
    bytes long_run;
    // 7 and 251 have no common factor, so the bytes run through all values from 0 to 250 before
    // they repeat: 0, 7, 14 and so on up to 245, then 1. The repeats give the coder ever longer
    // strings to enter.
    for (int i = 0; i < 12000; ++i) long_run.push_back(uint8_t(i * 7 % 251));
    write_seed("lzw", "table_resets", lzw_input(long_run));
    const bytes whole = lzw_input(long_run);
    // The two length bytes in front survive the cut, so the header still announces 12000 bytes
    // while half of the stream is gone.
    write_seed("lzw", "cut_short", bytes(whole.begin(), whole.begin() + ptrdiff_t(whole.size() / 2)));
    // frame_and_fill is 17 bytes long, so the low byte goes from 17 to 27 and nothing has to be
    // carried into the high byte.
    bytes longer = lzw_input(PICTURES[0].second);
    longer[0] = uint8_t(longer[0] + 10);  // the header asks for more than the stream holds
    write_seed("lzw", "length_too_long", longer);
}

// Saved games of the fixture game, whole and damaged.

void savegame_seeds() {
    // A saved game is taken from the shared game state, so what earlier seeds left there is
    // cleared first. In this program start_fresh is followed by register_console_commands wherever
    // it is called.
    start_fresh();
    register_console_commands();
    if (!fuzz::start_save_game()) return;
    const std::string whole = encode_saved_game(capture_saved_game(), SAVE_DESCRIPTION);
    write_seed("savegame", "setup", text_bytes(whole));
    write_seed("savegame", "cut_short", text_bytes(whole.substr(0, whole.size() / 2)));
    // One letter is replaced in place, FUZZSAVE becoming XUZZSAVE, so the file keeps its length
    // and layout. The fixture's id has to stand in the file as plain text, as the result of find
    // is used directly as an index.
    std::string other = whole;
    other[other.find("FUZZSAVE")] = 'X';  // another game's id
    write_seed("savegame", "other_game", text_bytes(other));
    // Leaves the fixture game behind, so that what main runs next does not start in its state.
    start_fresh();
    register_console_commands();
}

// The dictionary target reads [line length][line][words.tok].

const test::word_list WORDS = {{"look", 20}, {"look at", 21}, {"door", 31}, {"get", 40},  {"take", 40},
                               {"key", 41},  {"the", 0},      {"a", 0},     {"open", 50}, {"rol", 60}};

void dictionary_seeds() {
    // One word file serves all the lines. It has both "look" and the longer "look at", two words
    // with the same number, and words with number 0, which the lines below bring into play along
    // with unknown words, no words at all and a long row of them.
    const bytes image = test::encode_words(WORDS);
    const std::vector<std::string> lines = {"look door", "look at the door", "get key", "open the door now",
                                            "xyzzy plugh", "", "a a a a a a a a a a a a a a a a a a a a a a"};
    int k = 0;
    for (const std::string& line : lines) {
        // The length has to fit in one byte, so a line may have at most 255 characters. "get key"
        // is stored behind a 7, and the empty line is a 0 with the word file directly after it.
        bytes seed = {uint8_t(line.size())};
        seed.insert(seed.end(), line.begin(), line.end());
        seed.insert(seed.end(), image.begin(), image.end());
        write_seed("dictionary", "line" + std::to_string(k++), seed);
    }
    // The 3 is the length of "get" and must be changed with it, or the target would take the split
    // between line and word file at the wrong place.
    write_seed("dictionary", "cut_short", with_prefix({3, 'g', 'e', 't'}, bytes(image.begin(), image.end() - 5)));
}

// The objects target reads [settings][object file].

void objects_seeds() {
    const test::item_list items = {{"key", 1}, {"lamp", 255}, {"coin", 2}, {"?", 0}};
    write_seed("objects", "plain", with_prefix({0}, test::encode_objects(items)));
    write_seed("objects", "enciphered", with_prefix({0}, test::encode_objects(items, {.enciphered = true})));
    write_seed("objects", "amiga", with_prefix({1}, test::encode_objects(items, {.amiga_padded = true})));
    // The mode is global state and not an argument of encode_objects, so it is switched on for
    // this one encoding and off again before anything else is built. The 2 in the prefix is the
    // bit from which the target sets the same mode.
    options.agds_mode = 1;
    write_seed("objects", "agds", with_prefix({2}, test::encode_objects(items, {.enciphered = true})));
    options.agds_mode = 0;
    bytes cut = test::encode_objects(items);
    // Six bytes are fewer than the item names take up at the end of the file, so the entries in
    // front stay whole while some names they point to are cut.
    cut.resize(cut.size() - 6);
    write_seed("objects", "cut_short", with_prefix({0}, cut));
}

// The loader target reads a layout byte, then logdir, picdir, viewdir,
// snddir and vol.0 (version 2) or fzdir and fzvol.0 (version 3), each
// behind a 16-bit length, then the last volume.

bytes file_bytes(const std::string& path) { return text_bytes(test::read_file(path)); }

// The files are joined in the order given, without their names. Each but the last has its length
// in front, low byte first, so 768 bytes are announced as 00 03, and these files must stay below
// 65536 bytes. The last one needs no length, as it runs to the end of the input.
bytes loader_input(uint8_t layout, const std::string& folder, const std::vector<std::string>& files) {
    bytes out = {layout};
    for (size_t f = 0; f < files.size(); ++f) {
        const bytes file = file_bytes(folder + "/" + files[f]);
        if (f + 1 < files.size()) {
            out.push_back(uint8_t(file.size() & 0xFF));
            out.push_back(uint8_t(file.size() >> 8));
        }
        out.insert(out.end(), file.begin(), file.end());
    }
    return out;
}

// The order must be that of V2_FILES in the loader target, which finds out by position alone which
// file it is reading.
bytes loader_input(const test::game_folder& game) {
    return loader_input(0, game.path(), {"logdir", "picdir", "viewdir", "snddir", "vol.0", "vol.1"});
}

// The game packed by agi-pack into the version 3 layout.
void write_packed_seed(const test::game_folder& game, const std::string& name) {
    test::temp_dir packed;
    // This local hides the engine's global options for the rest of the function.
    pack::pack_options options;
    options.input = game.path();
    options.output = packed.str();
    options.prefix = "FZ";
    pack::pack_report report;
    // A game that cannot be packed costs its own seed and a message; the remaining seeds are still
    // written.
    if (pack::pack_game(options, report) != 0) {
        std::fprintf(stderr, "korvel_fuzz_seeds: %s not packed: %s\n", name.c_str(), report.error.c_str());
        return;
    }
    // The packer's upper-case names serve to find the files and do not reach the input. The target
    // writes the contents under its own lower-case names, in the order of V3_FILES. The 1 sets the
    // layout bit for version 3.
    write_seed("loader", name, loader_input(1, packed.str(), {"FZDIR", "FZVOL.0", "FZVOL.1"}));
}

void loader_seeds() {
    test::game_folder game;
    game.add_resource(RES_LOGIC, 0, assemble_logic("return message 1 \"hi\""));
    game.add_resource(RES_PICTURE, 1, PICTURES[0].second);
    game.add_resource(RES_VIEW, 0, view_of({test::pixel_cel({"12", "34"}, 0x00)}, {{0}}), 1);
    game.add_resource(RES_SOUND, 2, test::tone_sound({{{2, 100, 0}}}), 1);
    game.add_resource(RES_LOGIC, 3, assemble_logic("return"), 1);
    write_seed("loader", "two_volumes", loader_input(game));
    write_packed_seed(game, "packed_two_volumes");
    // This comes last because the two seeds above need the whole game. The directories still name
    // the view, the sound and the logic that were put into volume 1, but the file now has six
    // bytes.
    game.add_file("vol.1", {0x12, 0x34, 0x01, 0xFF, 0xFF, 0x00});
    write_seed("loader", "volume_cut_short", loader_input(game));
}

// The archive target reads a zip archive: a small game at the top and in
// a folder, in lower case.
void archive_seeds() {
    test::game_folder game(test::name_case::upper);
    game.add_resource(RES_LOGIC, 0, assemble_logic("return"));
    game.add_resource(RES_PICTURE, 1, PICTURES[0].second);
    game.add_words({{"look", 1}});
    game.add_objects({{"key", 1}});
    test::temp_dir scratch;
    // The first element spells out its type because the loop cannot deduce one from nested braces;
    // the second is converted to the same type.
    for (const auto& [name, options] : {std::pair<const char*, test::zip_folder_options>{"top", {"", false}},
                                        {"folder_lower_case", {"Quest", true}}}) {
        const std::string path = scratch.file(std::string(name) + ".zip");
        if (test::zip_folder(game.path(), path, options)) write_seed("archive", name, file_bytes(path));
    }
}

// The sound target reads [settings][sound].

void sound_seeds() {
    write_seed("sound", "tones", with_prefix({0}, test::tone_sound({{{3, 100, 0}, {2, 0, 15}, {4, 300, 4}},
                                                                   {{6, 200, 8}},
                                                                   {{1, 1, 2}, {1, 1023, 0}},
                                                                   {{5, 4, 3}, {5, 7, 0}}})));
    write_seed("sound", "tones_quiet", with_prefix({3}, test::tone_sound({{{8, 50, 1}}})));
    write_seed("sound", "samples", with_prefix({0}, test::sampled_sound(300, std::vector<uint8_t>(300, 0xC0))));
    // 500 samples are announced and three are given, where the seed above has all of its 300.
    write_seed("sound", "samples_short", with_prefix({0}, test::sampled_sound(500, {0x00, 0xFF, 0x80})));
    write_seed("sound", "empty_kind", {0, 2, 0});
    bytes cut = test::tone_sound({{{3, 100, 0}, {3, 120, 0}}});
    // The cut takes bytes from the end, so the start of the sound still describes voices of the
    // full length.
    cut.resize(cut.size() - 8);
    write_seed("sound", "voice_cut_short", with_prefix({0}, cut));
}

// The format target reads [wrap width + 8][text].

void format_seeds() {
    const std::vector<std::string> texts = {
        "You have %v3 points and %v10|2 lives.", "%m1 %m2 %m3", "%g4 then %s0, %s1 and %s3",
        "Take the %w1 and the %w2. %0 1, %0 2, %0 3.", "\\%v3 is not a variable, 100\\% sure",
        "word wordword wordwordword wordwordwordword a b c d e f g h i j k l m n o p q r s t u v w x y z",
        "%v999999999999 %w0 %w21 %s24 %0 0 %m0 %", "line one\nline two\n\nline four"};
    int k = 0;
    for (const std::string& text : texts) {
        // The target takes 8 off the first byte to get the width, so the first text is wrapped at
        // 30 (byte 38) and each later one a column wider, up to 37 for the eighth.
        write_seed("format", "text" + std::to_string(k), with_prefix({uint8_t(8 + 30 + k)}, text_bytes(text)));
        ++k;
    }
}

// The resources of the real games in a folder of games.

void write_resource(const std::string& game, int type, int n) {
    // The type is not part of the name: equal numbers of different types go to different targets,
    // and format seeds add the message number.
    const std::string name = game + "_" + std::to_string(n);
    // Takes off the zero padding the loader puts behind a resource, since it is not part of the
    // stored data. It counts on a buffer that has this padding, so it is used after the load below
    // has succeeded.
    auto raw = [](const resource_buffer& b) { return bytes(b.begin(), b.end() - RESOURCE_PADDING); };
    if (load_resource(type, n) != STATUS_OK) return;
    switch (type) {
    case RES_PICTURE:
        write_seed("picture", name, raw(state.pictures[size_t(n)].data));
        write_seed("packed_picture", name, pack_picture(raw(state.pictures[size_t(n)].data)));
        break;
    case RES_VIEW: write_seed("view", name, raw(state.views[size_t(n)].resource)); break;
    case RES_SOUND: write_seed("sound", name, with_prefix({0}, raw(state.sounds[size_t(n)].data))); break;
    case RES_LOGIC: {
        // Copied before decode_logic runs further down, because the logic target expects the
        // message section still enciphered.
        const bytes logic = raw(state.logics[size_t(n)].data);
        write_seed("logic", name, logic);
        // code_of reads the two length bytes without checking that they are there.
        if (logic.size() >= 2) write_seed("executor", name, code_of(logic));
        // Deciphered now, the texts with escapes are format seeds.
        state.dir_logic[size_t(n)].entry_flags &= uint8_t(~ENTRY_EXPANDED);
        // game_seeds set ENTRY_EXPANDED on the logic entries to keep the texts enciphered while
        // loading; with the flag cleared, this call deciphers them.
        decode_logic(n);
        // Messages count from 1 up to and including num_texts. logic_message gives a null pointer
        // for numbers outside that range, which a std::string must not be built from.
        for (int m = 1; m <= state.logics[size_t(n)].num_texts; ++m) {
            const std::string text = logic_message(state.logics[size_t(n)], m);
            // Texts without a percent sign have no codes to expand and are passed over. The 38 in
            // front of the others is a width of 30 plus the 8 the target takes off.
            if (text.find('%') != std::string::npos)
                write_seed("format", name + "_" + std::to_string(m), with_prefix({38}, text_bytes(text)));
        }
        break;
    }
    default: break;
    }
}

// Starts from a reset because the game before it, or a fixture, has left its resources in the
// shared state. A folder in which no game is detected is passed over without a message.
void game_seeds(const fs::path& folder) {
    start_fresh();
    register_console_commands();
    const std::string path = folder.string();
    const std::string game = folder.filename().string();
    // Detection has to come first, as it settles which loader current_loader gives; init then
    // reads the directories whose entries are marked and walked below.
    if (detect_game(&path) != STATUS_OK || current_loader()->init() != STATUS_OK) return;
    // Logic texts stay enciphered, as they are in the volume.
    for (dir_entry& entry : state.dir_logic) entry.entry_flags |= ENTRY_EXPANDED;
    for (int type : {RES_LOGIC, RES_PICTURE, RES_VIEW, RES_SOUND})
        for (int n = 0; n < 256; ++n)
            if (directory_entry(type, n)->vol_offset != NO_RESOURCE_OFFSET) write_resource(game, type, n);
    // The 7 is the length of "look at", the line typed in front of the game's own word file.
    write_seed("dictionary", game, with_prefix({7, 'l', 'o', 'o', 'k', ' ', 'a', 't'},
                                               file_bytes(find_game_file(false, "words.tok"))));
    write_seed("objects", game, with_prefix({0}, file_bytes(find_game_file(false, "object"))));
}

}  // namespace

int main(int argc, char** argv) {
    // argc counts the program's name too, so 2 means OUT_DIR alone and 3 means GAMES_DIR as well.
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: korvel_fuzz_seeds OUT_DIR [GAMES_DIR]\n");
        return 2;
    }
    out_dir = argv[1];
    start_fresh();
    register_console_commands();
    picture_seeds();
    view_seeds();
    logic_seeds();
    dictionary_seeds();
    objects_seeds();
    loader_seeds();
    archive_seeds();
    sound_seeds();
    format_seeds();
    lzw_seeds();
    savegame_seeds();
    authoring_seeds();
    // The real games come after all fixtures, so no fixture seed is built on top of a loaded game.
    if (argc == 3) {
        // Looks one level deep: each folder directly inside GAMES_DIR is taken as one game, and
        // loose files there are ignored.
        for (const auto& entry : fs::directory_iterator(argv[2]))
            if (entry.is_directory()) game_seeds(entry.path());
    }
    std::printf("korvel_fuzz_seeds: %d seeds in %s\n", written, argv[1]);
    return 0;
}
