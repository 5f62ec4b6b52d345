#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <shellapi.h>
#undef STATUS_NO_MEMORY
#endif

#include "core/failure.h"
#include "core/file_system.h"
#include "core/options.h"
#include "core/status.h"
#include "core/version.h"
#include "driver/command_line.h"
#include "driver/program.h"
#include "driver/render_tool.h"

namespace {

// The arguments in UTF-8, and how a folder's words come. Windows gives main
// its arguments in the local code page, which cannot hold every letter of a
// path: the wide command line is split by the system's own rules (quotes
// keep blanks) and converted instead.
struct arguments {
    std::vector<std::string> words;
    korvel::folder_words folder = korvel::folder_words::one_argument;
};

arguments program_arguments(int argc, char** argv) {
    arguments result;
#ifdef _WIN32
    (void)argc;
    (void)argv;
    int count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i) result.words.push_back(korvel::utf8_text(wide[i]));
        LocalFree(wide);
    }
    result.folder = korvel::folder_words::joined;
#else
    result.words.assign(argv, argv + argc);
#endif
    return result;
}

int run(int argc, char** argv) {
    using namespace korvel;
    const arguments args = program_arguments(argc, argv);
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
        // The cause first, then how the command line goes.
        note_failure(parsed.error);
        report_failure(STATUS_NO_GAME);
        std::fprintf(stderr, "\n%s", usage_text().c_str());
        return STATUS_NO_GAME;
    case command_line_action::run:
        break;
    }
    return launch.render_picture.empty() ? run_program() : run_render_tool();
}

}  // namespace

int main(int argc, char** argv) {
    korvel::use_plain_line_ends();
    const int status = korvel::run_guarded([&] { return run(argc, argv); });
    korvel::report_failure(status);
    return status;
}
