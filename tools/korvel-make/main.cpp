// korvel-make: Korvel's authoring tools. Compiles logic scripts, pictures,
// views and sounds written as text, and builds a version 2 game folder from
// a folder of such sources.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/atomic_file.h"
#include "core/crc32.h"
#include "core/file_read.h"
#include "core/file_system.h"
#include "game_builder.h"
#include "game_decompiler.h"
#include "logic/source_map.h"
#include "logic_compiler.h"
#include "picture_compiler.h"
#include "reference.h"
#include "sound_compiler.h"
#include "view_compiler.h"

namespace {

using namespace korvel::make;

// Printed to stdout with status 0 for a bare --help, and to stderr after the message when the
// arguments are wrong.
constexpr const char* USAGE =
    "usage: korvel-make COMMAND [ARGUMENTS]\n"
    "Korvel's authoring tools: text sources to the resources of an AGI game.\n"
    "\n"
    "  logic SOURCE OUT [--words FILE] [--map FILE --logic N]\n"
    "                                    compile a logic script\n"
    "  picture SOURCE OUT                compile a picture\n"
    "  view SOURCE OUT                   compile a view\n"
    "  sound SOURCE OUT                  compile a sound\n"
    "  game SOURCE_FOLDER GAME_FOLDER [--map FILE]\n"
    "                                    build a version 2 game from the folder's game.txt\n"
    "  decompile GAME [--logic N] OUT    a version 2 game back to sources korvel-make builds\n"
    "  reference [--markdown]            every test and action, its code and arguments\n"
    "\n"
    "korvel-make COMMAND --help describes one command and its source format.\n"
    "A mistake in a source is reported as FILE:LINE:COLUMN: MESSAGE with status 1,\n"
    "and no output file is written.\n";

// One row of the command table. The name has to match the typed word exactly, and the help is
// printed as it stands, so it carries its own line ends.
struct command {
    const char* name;
    const char* help;
};

// main accepts only the names in this table and takes the --help texts from it, while run does the
// work by comparing the same names again. The last branch of run compiles whatever name is left as
// a sound, so a new row here needs its own branch there, or its files would go to the sound
// compiler.
const command COMMANDS[] = {
    {"logic",
     "usage: korvel-make logic SOURCE OUT [--words FILE] [--map FILE --logic N]\n"
     "Compiles a logic script to a logic resource. --words names a word list\n"
     "(lines of a word number and its words) whose words `said` may use.\n"
     "--map writes FILE, the map of this logic alone as logic N: its statements'\n"
     "source lines and the names it defines. It names no game, so Korvel does not\n"
     "take it for a game's korvel.map, which only `korvel-make game` writes, with\n"
     "every logic of the game.\n"
     "\n"
     "  NAME ARG ...            an action of the command table, its arguments on its line\n"
     "  if COND { ... } [else { ... } | else if COND { ... }]\n"
     "  COND: TEST && ( TEST || TEST ) ..., ! TEST negates, said WORD ... tests the input\n"
     "  label NAME, goto NAME   jumps\n"
     "  define NAME N           a name for a flag, variable, object, item or word number\n"
     "  message N \"TEXT\"        message N (1..255); a quoted argument becomes a message too\n"
     "  include \"FILE\"          the statements of another file, relative to this one\n"
     "  byte N ...              raw bytes\n"
     "  # starts a comment.\n"},
    {"picture",
     "usage: korvel-make picture SOURCE OUT\n"
     "Compiles a picture, one drawing command a line; points lie in 160x168.\n"
     "\n"
     "  colour C | colour off        visual colour (0..15 or black, blue, green, cyan, red,\n"
     "                               magenta, brown, lightgrey, darkgrey, lightblue, lightgreen,\n"
     "                               lightcyan, lightred, lightmagenta, yellow, white)\n"
     "  priority P | priority off    priority colour\n"
     "  pen [circle|square] [solid|splatter] SIZE     pen shape, size 0..7\n"
     "  pattern N                    splatter pattern 0..119 of later plots\n"
     "  line X Y X Y ...             a line through the points\n"
     "  rect X1 Y1 X2 Y2             a rectangle's outline\n"
     "  xcorner X Y X Y X ...        corner lines, across first\n"
     "  ycorner X Y Y X Y ...        corner lines, down first\n"
     "  fill X Y ...                 flood fills\n"
     "  plot X Y ...                 pen plots\n"},
    {"view",
     "usage: korvel-make view SOURCE OUT\n"
     "Compiles a view: loops of cels drawn as text pixel art.\n"
     "\n"
     "  description \"TEXT\"    the view's description\n"
     "  transparent C         the colour not drawn (default 0)\n"
     "  key X C               the character X is colour C; '.' is transparent\n"
     "  loop                  the next loop\n"
     "  loop mirror N         a loop showing loop N's cels flipped\n"
     "  cel                   a cel of the loop; its rows follow as |PIXELS|\n"},
    {"sound",
     "usage: korvel-make sound SOURCE OUT\n"
     "Compiles a four-voice sound, one note or command a line.\n"
     "\n"
     "  voice N              later notes belong to voice N (0..2 tones, 3 noise)\n"
     "  volume A             attenuation of later notes, 0 loudest to 15 silent\n"
     "  c4 8 [A]             a note (name, # or b, octave; c4 is middle C), 8/60 s\n"
     "  divisor D 8 [A]      a note by the chip's divisor 1..1023 (111860 Hz / D)\n"
     "  rest 8               silence\n"},
    {"game",
     "usage: korvel-make game SOURCE_FOLDER GAME_FOLDER [--map FILE]\n"
     "Builds a version 2 game from SOURCE_FOLDER/game.txt, whose lines are\n"
     "\n"
     "  logic N FILE, picture N FILE, view N FILE, sound N FILE   the resources\n"
     "  words FILE            the word list: a word number and its words a line\n"
     "  objects FILE          the items: a starting room and a name a line (255 carried)\n"
     "\n"
     "  logic N FILE raw      (picture, view, sound too) the resource's bytes as they are\n"
     "\n"
     "into GAME_FOLDER: LOGDIR, PICDIR, VIEWDIR, SNDDIR, VOL.0, WORDS.TOK and OBJECT,\n"
     "and korvel.map (or FILE, with --map): each logic's statements with their source\n"
     "lines and the names the sources define, which Korvel's debugger shows. The map\n"
     "is written whole each time; Korvel leaves out a map made for other game files,\n"
     "and the part of a logic rebuilt since, saying so on its console.\n"
     "The logics' said may use the words of the word list; the game needs a logic 0.\n"
     "It prints the game's sum and the line that names the game in your game list.\n"},
    {"decompile",
     "usage: korvel-make decompile GAME_FOLDER [--logic N] OUT\n"
     "Reads a version 2 game back into sources. OUT is a folder of game.txt,\n"
     "words.txt, objects.txt, logic/N.logic for each logic, pictures/N.picture for\n"
     "each picture a picture source gives, and the other pictures, the views and\n"
     "sounds as their bytes, which `korvel-make game OUT GAME` builds again with\n"
     "the same resources, byte for byte. With --logic N, OUT is the file of that\n"
     "logic's source alone.\n"
     "Code that no if, else or goto gives the same bytes for is kept as byte lines.\n"},
    {"reference",
     "usage: korvel-make reference [--markdown]\n"
     "Lists every test and action of the logic language: its code, its arguments\n"
     "(N a number, vN a variable, fN a flag, oN an object, iN an item, sN a string,\n"
     "cN a controller, mN or a quoted text a message) and what it does.\n"
     "--markdown writes it as the page docs/commands.md.\n"},
};

// Gives back 2 so that a caller can report and leave in one return statement. Status 2 marks a
// wrong command line; work that fails with an exception ends in main with status 1.
int usage_error(const std::string& text) {
    std::fprintf(stderr, "korvel-make: %s\n%s", text.c_str(), USAGE);
    return 2;
}

// Reads the whole file into a string. A failure is thrown with the path in front, and main turns
// it into the message and status 1.
std::string read_source(const std::string& path) {
    std::vector<uint8_t> data;
    std::string problem;
    if (korvel::read_file(path, data, problem) != 0) throw std::runtime_error(path + ": cannot be read: " + problem);
    return std::string(data.begin(), data.end());
}

// The view is built with an explicit size, so zero bytes inside a resource are written like the
// others. Failure is thrown, so code after a call can count on the file being written.
void write_output(const std::string& path, const bytes& data) {
    std::string problem;
    if (!korvel::write_file_atomically(path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
                                       {}, problem))
        throw std::runtime_error(problem);
}

// The name a game folder's path ends in.
std::string game_name(const std::string& folder) {
    // A path that ends in a separator has no file name of its own: games/quest/ is first cut to
    // games/quest, which then gives quest. A bare root still gives nothing and falls back to the
    // fixed name.
    std::filesystem::path path = korvel::native_path(folder);
    if (!path.has_filename()) path = path.parent_path();
    const std::string name = korvel::path_text(path.filename());
    return name.empty() ? "My game" : name;
}

// A logic number 0..255 as an option gives it, or none.
std::optional<int> logic_number(const std::string& n) {
    // The tests run left to right and std::stoi comes last: by then the text is one to three
    // digits, so it cannot throw. 007 is taken as 7; 256, -1 and an empty text give none.
    if (n.empty() || n.size() > 3 || n.find_first_not_of("0123456789") != std::string::npos || std::stoi(n) > 255)
        return std::nullopt;
    return std::stoi(n);
}

// Whether the path's file is named as a game's map is, in any letter case.
bool names_a_game_map(const std::string& path) {
    // Only the part behind the last separator is compared, so the folder does not matter. An empty
    // path, which is what run passes when --map is absent, never matches.
    const size_t last = korvel::last_separator(path);
    return strcasecmp(path.substr(last == std::string::npos ? 0 : last + 1).c_str(), korvel::SOURCE_MAP_FILE) == 0;
}

// The map of a logic compiled alone, named from the source's folder.
void write_logic_map(const std::string& map_file, int number, const logic_places& places, const bytes& logic,
                     const std::string& source) {
    // The map has a single entry, keyed by the number given with --logic. Its checksum is taken
    // over the compiled bytes, so it has to be the same buffer that was written as the resource.
    std::map<int, mapped_logic> mapped;
    mapped[number] = {places, korvel::crc32_update(0, logic.data(), logic.size())};
    const size_t last = korvel::last_separator(source);
    // The folder keeps its closing separator: src/room.logic gives src/, and a bare room.logic
    // gives a dot.
    const std::string map = map_text(std::nullopt, mapped, last == std::string::npos ? "." : source.substr(0, last + 1));
    write_output(map_file, bytes(map.begin(), map.end()));
}

// Parses its own arguments, since run hands them over unread, and returns the exit status. Errors
// in the game or in writing are left to main as exceptions.
int decompile(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    std::optional<int> only;
    for (size_t i = 0; i < args.size(); ++i) {
        // The bound keeps the step to the option's value inside the list. Options may stand
        // before, between or after the two paths, and a repeated --logic takes the last number.
        if (args[i] == "--logic" && i + 1 < args.size()) {
            only = logic_number(args[++i]);
            // The index has already moved to the value, so the message shows the refused text and
            // not the option.
            if (!only) return usage_error("--logic takes a logic number 0..255, not " + args[i]);
        } else if (args[i].starts_with("--")) {
            return usage_error("unknown option " + args[i]);
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.size() != 2) return usage_error("decompile takes a game folder and an output");
    if (only) {
        const decompiled_logic logic = decompile_one_logic(files[0], *only);
        write_output(files[1], bytes(logic.source.begin(), logic.source.end()));
        return 0;
    }
    const decompile_counts counts = decompile_game(files[0], files[1]);
    // The first figure includes the second: 90 structured logics and 3 as byte lines print as 93
    // logics as source, 3 of them as byte lines. Logics kept raw are counted apart.
    std::printf("korvel-make: %s: %d logics as source, %d of them as byte lines, %d kept raw; "
                "%d pictures as source; %d pictures, views and sounds kept as bytes\n",
                files[1].c_str(), counts.structured + counts.byte_lines, counts.byte_lines, counts.raw, counts.pictures,
                counts.others);
    return 0;
}

int run(const std::string& name, const std::vector<std::string>& args) {
    if (name == "game") {
        std::vector<std::string> folders;
        std::string map_file;
        for (size_t i = 0; i < args.size(); ++i) {
            // Has to come before the next test, which steps to the following argument without
            // looking whether there is one.
            if (args[i] == "--map" && i + 1 == args.size()) return usage_error("--map takes a file name");
            if (args[i] == "--map") map_file = args[++i];
            else if (args[i].starts_with("--")) return usage_error("unknown option " + args[i]);
            else folders.push_back(args[i]);
        }
        if (folders.size() != 2) return usage_error("game takes a source folder and a game folder");
        // map_file stays empty when --map is not given; the map then goes to korvel.map in the
        // game folder, as the help says.
        const built_game game = build_game(folders[0], folders[1], map_file);
        std::printf("korvel-make: %s: %d resources, sum 0x%x\n", folders[1].c_str(), game.resources, game.sum);
        // The printed line is meant to be copied whole: it holds the sum just computed and the
        // name taken from the game folder's path.
        std::printf("korvel-make: to name the game, add to ~/.config/korvel/korvel.conf the line\n0x%x 0x2917 %s\n",
                    game.sum, game_name(folders[1]).c_str());
        return 0;
    }
    if (name == "reference") {
        // Two command lines pass: no argument, which selects the text form, and --markdown alone.
        if (args.size() > 1 || (args.size() == 1 && args[0] != "--markdown"))
            return usage_error("reference takes only --markdown");
        std::fputs(command_reference(args.empty() ? reference_format::text : reference_format::markdown).c_str(), stdout);
        return 0;
    }
    if (name == "decompile") return decompile(args);
    std::vector<std::string> files;
    std::string words_file, map_file;
    // Kept optional because 0 is a valid logic number. The tests on it below ask whether a number
    // was given, so --logic 0 counts as given.
    std::optional<int> map_logic;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // These options belong to the logic command alone. For a picture, view or sound the same
        // words fall through to the unknown option error.
        const bool logic_option = name == "logic" && (option == "--words" || option == "--map" || option == "--logic");
        // Checked before any branch below steps to the value, so those steps stay inside the list.
        // The value itself is taken unseen, even if it starts with dashes.
        if (logic_option && i + 1 == args.size()) return usage_error(option + " needs a value");
        if (!logic_option && option.starts_with("--")) return usage_error("unknown option " + option);
        if (!logic_option) files.push_back(option);
        else if (option == "--words") words_file = args[++i];
        else if (option == "--map") map_file = args[++i];
        else if (!(map_logic = logic_number(args[++i])))
            return usage_error("--logic takes a logic number 0..255, not " + args[i]);
    }
    if (files.size() != 2) return usage_error(name + " takes a source file and an output file");
    // True when exactly one of the two was given. Both or neither pass, so from here on map_logic
    // alone tells whether a map is wanted.
    if (map_file.empty() != !map_logic) return usage_error("--map FILE and --logic N, the logic's number, go together");
    // A game's map covers all its logics and names the game; a map of one
    // logic in its place would take every other logic's lines and names.
    if (names_a_game_map(map_file))
        return usage_error(map_file + ": a game's korvel.map is written by korvel-make game, with every logic; "
                           "give this logic's map another name");
    // The first file access comes after all checks of the command line, so a usage error leaves
    // the disk untouched.
    const std::string source = read_source(files[0]);
    bytes out;
    // Declared outside the logic branch because the map is written from it after the output. It
    // stays empty unless the compiler is given its address.
    logic_places places;
    if (name == "logic") {
        logic_options options;
        options.file = files[0];
        // The options hold only a pointer to this dictionary, so it must live until compile_logic
        // has returned. Without --words the pointer is left as it was and no dictionary is passed.
        word_numbers dictionary;
        if (!words_file.empty()) {
            for (const auto& [word, number] : read_words(read_source(words_file), words_file))
                dictionary[word] = number;
            options.words = &dictionary;
        }
        options.read_include = read_included_file;
        // Statement places are asked for only when a map will be written from them.
        if (map_logic) options.places = &places;
        out = compile_logic(source, options);
    } else if (name == "picture") {
        out = compile_picture(source, files[0]);
    } else if (name == "view") {
        out = compile_view(source, files[0]);
    } else {
        out = compile_sound(source, files[0]);
    }
    // Nothing is written until the compiler has returned, so a mistake in the source, which
    // throws, leaves an earlier output file as it was. The map follows the resource it describes;
    // if writing the map fails, the new resource is already in place.
    write_output(files[1], out);
    if (map_logic) write_logic_map(map_file, *map_logic, places, out, files[0]);
    return 0;
}

}  // namespace

// Checks the command name, answers requests for help and turns exceptions into a status. The rest
// is left to run.
int main(int argc, char** argv) {
    korvel::use_plain_line_ends();
    const std::vector<std::string> words = korvel::program_arguments(argc, argv);
    // The first word is the program's own name, so a command needs two. This also makes the step
    // past both words below valid when no arguments follow.
    if (words.size() < 2) return usage_error("no command given");
    const std::string name = words[1];
    if (name == "--help" || name == "-h") {
        std::fputs(USAGE, stdout);
        return 0;
    }
    const command* found = nullptr;
    for (const command& c : COMMANDS)
        if (name == c.name) found = &c;
    if (!found) return usage_error("unknown command " + name);
    const std::vector<std::string> args(words.begin() + 2, words.end());
    // Help is looked for before run reads any option, so --help wins wherever it stands, even
    // where an option would expect its value, and no file is opened.
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            std::fputs(found->help, stdout);
            return 0;
        }
    // Mistakes in a source, unreadable files and failed writes all arrive here as exceptions;
    // usage errors come back as a plain return value.
    try {
        return run(name, args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvel-make: %s\n", e.what());
        return 1;
    }
}
