/*
 * Starts the program: it parses the arguments into launch, then prints the help or the version,
 * reports an error, or hands over to the game or the render tool. The work runs inside
 * run_guarded, whose status is reported and becomes the exit status.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "core/failure.h"
#include "core/file_system.h"
#include "core/options.h"
#include "core/status.h"
#include "core/version.h"
#include "driver/command_line.h"
#include "driver/program.h"
#include "driver/render_tool.h"

namespace {

// The arguments in UTF-8, and how a folder's words come: on Windows a
// folder given unquoted is the words up to the next option.
struct arguments {
    std::vector<std::string> words;
    korvel::folder_words folder = korvel::folder_words::one_argument;
};

arguments program_arguments(int argc, char** argv) {
    arguments result;
    result.words = korvel::program_arguments(argc, argv);
#ifdef _WIN32
    result.folder = korvel::folder_words::joined;
#endif
    return result;
}

int run(int argc, char** argv) {
    using namespace korvel;
    const arguments args = program_arguments(argc, argv);
    // These pointers refer to the strings in args.words, so args must stay alive and unchanged
    // while they are in use.
    std::vector<const char*> pointers;
    for (const std::string& word : args.words) pointers.push_back(word.c_str());
    const command_line_result parsed = parse_command_line(int(pointers.size()), pointers.data(), args.folder);
    switch (parsed.action) {
    case command_line_action::help:
        std::fputs(usage_text().c_str(), stdout);
        return STATUS_OK;
    case command_line_action::version:
        std::printf("Korvel %s\n", KORVEL_VERSION);
        return STATUS_OK;
    case command_line_action::error:
        // The cause, then where the options are told.
        note_failure(parsed.error);
        report_failure(STATUS_NO_GAME);
        std::fputs("run korvel --help for the options\n", stderr);
        return STATUS_NO_GAME;
    case command_line_action::run:
        break;
    }
    // Empty text and a negative number mean that no rendering was asked for; view 0 is a real
    // request and goes to the render tool.
    return launch.render_picture.empty() && launch.render_view < 0 ? run_program() : run_render_tool();
}

}  // namespace

int main(int argc, char** argv) {
    korvel::use_plain_line_ends();
    const int status = korvel::run_guarded([&] { return run(argc, argv); });
    korvel::report_failure(status);
    return status;
}
