/*
 * Runs korvel on games and command lines that are broken in one way each, and compares the exit
 * status and the message with what is expected. A table holds the cases: each one's function
 * damages a freshly built game or home folder and returns the arguments, then the shared test runs
 * the program and looks for a single line of its own on standard error. Two further tests check
 * the same causes in the console log and the answers to a bad option and to -h. Expected texts
 * carry marks for the folders, because the paths are known only once a case has made them.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <utility>

#include "core/game_state.h"
#include "resources/identify.h"
#include "resources/resource_loader.h"
#include "support/game_folder.h"
#include "logic_compiler.h"
#include "support/run_korvel.h"
#include "support/temp_dir.h"

namespace korvel {
namespace {

// What a case works with: a game that runs (logic 0 and an object file) and
// a home folder, both changed by the case as it needs.
struct setting {
    // Only references are held, so the game and the home folder must outlive the setting; a
    // function that takes it as const can still change the game through it.
    test::game_folder& game;
    const test::temp_dir& home;
};

struct exit_case {
    // Becomes part of the test's name, so it must be unique in the table and use only letters,
    // digits and underscores.
    const char* name;
    // Breaks the setting and returns the command line.
    std::function<std::vector<std::string>(setting&)> arrange;
    // The table expects 3 for unusable arguments or a folder without a complete game, 4 for a
    // directory, object or log file that fails, 6 when logic 0 cannot be loaded, 7 for the
    // interpreter version and 127 for the display.
    int status;
    // The line on standard error; {game} and {home} stand for the folders.
    const char* line;
    // Stands last with a default, so that the table's other entries can leave it out.
    bool needs_permissions = false;  // root reads whatever the mode says
};

// Puts the real paths in for the marks: with the game in /tmp/g, "{game}/logdir" becomes
// "/tmp/g/logdir". The search starts from the front again after each replacement, so a path must
// not contain its own mark, or the loop would not end.
std::string filled(std::string text, const setting& s) {
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{game}", s.game.path()},
                                      {"{home}", s.home.str()}})
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
            text.replace(at, mark.size(), value);
    return text;
}

// Keeps only the lines with the program's own prefix, so that text from a library, or a hint such
// as "run korvel --help", does not upset the count of one.
std::vector<std::string> korvel_lines(const std::string& errors) {
    std::vector<std::string> lines;
    std::istringstream in(errors);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("korvel: ")) lines.push_back(line);
    return lines;
}

// The limit of 5 ticks ends the run even if the damage goes unnoticed and the game starts.
std::vector<std::string> headless(const setting& s) { return {"--headless", "--ticks", "5", s.game.path()}; }

// A directory entry that is not the file it should be.
void replace_with_folder(setting& s, const char* name) {
    // The file has to go first, since no folder can be made under a name that a file still holds.
    s.game.remove_file(name);
    std::filesystem::create_directory(s.game.file(name));
}

uint32_t sum_of(const test::game_folder& game) {
    // file_sum is given bare names, so the folder has to be set in the shared state before the
    // call.
    state.game_dir = game.path();
    return file_sum({"viewdir", "logdir", "picdir", "snddir", "words.tok", "object"}, false);
}

// The expected lines spell a game file that is there as it is on disk (logdir), but a missing one
// in capitals (OBJECT, VOL.0).
const exit_case exit_cases[] = {
    {"DirectoryIsAFolder", [](setting& s) { replace_with_folder(s, "logdir"); return headless(s); }, 4,
     "korvel: {game}/logdir: is a folder"},
    {"DirectoryUnreadable", [](setting& s) { chmod(s.game.file("picdir").c_str(), 0); return headless(s); }, 4,
     "korvel: {game}/picdir: cannot be read (Permission denied)", true},
    {"DirectoryIsASymlinkLoop",
     [](setting& s) {
         s.game.remove_file("viewdir");
         // The link's target is relative to its own folder, so it points at itself, and opening it
         // fails once the system stops following links.
         std::filesystem::create_symlink("viewdir", s.game.file("viewdir"));
         return headless(s);
     },
     4, "korvel: {game}/viewdir: cannot be read (Too many levels of symbolic links)"},
    {"ObjectFileMissing", [](setting& s) { s.game.remove_file("object"); return headless(s); }, 4,
     "korvel: {game}/OBJECT: missing"},
    {"VolumeMissing", [](setting& s) { s.game.remove_file("vol.0"); return headless(s); }, 6,
     "korvel: logic 0: {game}/VOL.0: missing"},
    {"LogicZeroAbsent", [](setting& s) { s.game.add_file("logdir", {0xFF, 0xFF, 0xFF}); return headless(s); }, 6,
     "korvel: logic 0: not in the game's directory"},
    {"NoGameInTheFolder", [](setting& s) { return std::vector<std::string>{"--headless", s.home.str()}; }, 3,
     "korvel: {home}: no AGI game here (LOGDIR, PICDIR, VIEWDIR and SNDDIR are missing)"},
    {"FolderMissing", [](setting& s) { return std::vector<std::string>{"--headless", s.home.file("gone")}; }, 3,
     "korvel: {home}/gone: missing"},
    {"FolderIsAFile", [](setting& s) { return std::vector<std::string>{"--headless", s.game.file("logdir")}; }, 3,
     "korvel: {game}/logdir: is not a folder"},
    {"SomeDirectoriesMissing",
     [](setting& s) {
         s.game.remove_file("picdir");
         s.game.remove_file("snddir");
         return headless(s);
     },
     3, "korvel: {game}: no AGI game here (PICDIR and SNDDIR are missing)"},
    {"UnsupportedVersion",
     [](setting& s) {
         char line[64];
         // The sum is taken from this very game, so the entry applies to it; changing one of the
         // summed files afterwards would break the match. The longest line has 28 characters, well
         // within the buffer.
         std::snprintf(line, sizeof line, "0x%x 0x2123 Test game\n", sum_of(s.game));
         s.home.write(".config/korvel/korvel.conf", line);
         return headless(s);
     },
     7, "korvel: {game}: the configuration list sets interpreter version 2.123, which Korvel cannot emulate"},
    {"ScriptIsAFolder",
     [](setting& s) { return std::vector<std::string>{"--headless", "--script", s.home.str(), s.game.path()}; }, 3,
     "korvel: {home}: is a folder"},
    {"ScriptMissing",
     [](setting& s) {
         return std::vector<std::string>{"--headless", "--script", s.home.file("absent.txt"), s.game.path()};
     },
     3, "korvel: {home}/absent.txt: missing"},
    {"BadScriptLine",
     [](setting& s) {
         const std::string script = s.home.write("script.txt", "wait 1\nfrobnicate\nkey Nowhere\n");
         return std::vector<std::string>{"--headless", "--script", script, s.game.path()};
     },
     3, "korvel: {home}/script.txt, line 2: unknown command \"frobnicate\""},
    {"BadKeysCommand",
     [](setting& s) { return std::vector<std::string>{"--headless", "--keys", "wait 1;key Sideways", s.game.path()}; },
     3, "korvel: --keys, command 2: unknown key \"Sideways\""},
    {"LogIsAFolder",
     [](setting& s) { return std::vector<std::string>{"--headless", "--log", s.home.str(), s.game.path()}; }, 4,
     "korvel: {home}: cannot be written: Is a directory"},
    {"LogValueIsAnOption",
     [](setting& s) { return std::vector<std::string>{"--log", "--ticks", "5", s.game.path()}; }, 3,
     "korvel: --log needs a file name, not --ticks"},
    {"StateWithoutHeadless",
     [](setting& s) { return std::vector<std::string>{"--state", s.home.file("s.json"), s.game.path()}; }, 3,
     "korvel: --state works only with --headless"},
    {"EmptyFolderArgument", [](setting&) { return std::vector<std::string>{"--headless", ""}; }, 3,
     "korvel: no game folder given (the folder argument is empty)"},
    {"NoDisplay", [](setting& s) { return std::vector<std::string>{s.game.path()}; }, 127,
     "korvel: the display cannot be opened: SDL_InitSubSystem failed: none-such not available"},
};

class ExitMessage : public testing::TestWithParam<exit_case> {};

// Every failing end says on standard error, in one line, what went wrong
// and with which file or resource.
TEST_P(ExitMessage, NamesTheCause) {
    const exit_case& c = GetParam();
    if (c.needs_permissions && geteuid() == 0) GTEST_SKIP() << "running as root, which reads any file";
    test::game_folder game;
    game.add_resource(RES_LOGIC, 0, assemble_logic("return"));
    game.add_objects({{"key", 1}});
    test::temp_dir home;
    setting s{game, home};
    // No case may open a window: one that tried would fail at once.
    test::scoped_env video("SDL_VIDEODRIVER", "none-such");
    // The case's function runs while the arguments are being made, so the damage is done before
    // the program starts.
    const auto result = test::run_korvel(c.arrange(s), home.str());
    EXPECT_EQ(result.status, c.status) << result.output;
    const std::vector<std::string> lines = korvel_lines(result.errors);
    // Has to stop the test here, since lines[0] does not exist when nothing was reported.
    ASSERT_EQ(lines.size(), 1u) << result.errors;
    EXPECT_EQ(lines[0], filled(c.line, s));
}

// The console log tells the same, with the file, for whoever reads --log.
TEST(ExitMessageInTheLog, NamesTheFileToo) {
    const struct {
        const char* broken;  // the file the case breaks
        int status;
        // The log begins the line with "Error: " where standard error has "korvel: ".
        const char* line;  // in the log; {game} is the game folder
    } cases[] = {
        {"logdir", 4, "Error: {game}/logdir: is a folder\n"},
        {"object", 4, "Error: {game}/OBJECT: missing\n"},
        {"vol.0", 6, "Error: logic 0: {game}/VOL.0: missing\n"},
        {"picdir", 3, "Error: {game}: no AGI game here (PICDIR is missing)\n"},
    };
    for (const auto& c : cases) {
        // Each case gets a new game, so that one case's damage does not reach the next.
        test::game_folder game;
        game.add_resource(RES_LOGIC, 0, assemble_logic("return"));
        game.add_objects({{"key", 1}});
        test::temp_dir home;
        setting s{game, home};
        if (std::string(c.broken) == "logdir") replace_with_folder(s, c.broken);
        else game.remove_file(c.broken);
        const std::string log = home.file("run.log");
        const auto result = test::run_korvel({"--headless", "--log", log, game.path()}, home.str());
        EXPECT_EQ(result.status, c.status) << c.broken;
        // The log may hold other lines too, so the text is searched for anywhere; its closing
        // newline makes sure nothing follows the message. The picdir case finds no game at all, so
        // the log must be open before the folder is examined.
        EXPECT_NE(test::read_file(log).find(filled(c.line, s)), std::string::npos) << test::read_file(log);
    }
}

// A command line Korvel cannot use gets its cause and where the options are
// told, not the whole usage text; -h is --help.
TEST(CommandLineMessages, BadOptionTellsWhereTheOptionsAre) {
    test::temp_dir home;
    const auto bad = test::run_korvel({"--nonsense", "game"}, home.str());
    EXPECT_EQ(bad.status, 3);
    EXPECT_EQ(bad.errors, "korvel: unknown option --nonsense\nrun korvel --help for the options\n");
    const auto help = test::run_korvel({"-h"}, home.str());
    EXPECT_EQ(help.status, 0) << help.output;
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(help.output.rfind("Usage: korvel", 0), 0u) << help.output;
    EXPECT_EQ(help.errors, "");
}

// Gives names such as Cases/ExitMessage.NamesTheCause/VolumeMissing, by which a single case can be
// run.
INSTANTIATE_TEST_SUITE_P(Cases, ExitMessage, testing::ValuesIn(exit_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvel
