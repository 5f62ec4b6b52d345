#include <cstdio>

#include "core/failure.h"
#include "core/options.h"
#include "core/status.h"
#include "driver/command_line.h"
#include "driver/program.h"
#include "driver/render_tool.h"

namespace {

int run(int argc, char** argv) {
    using namespace korvel;
    const command_line_result parsed = parse_command_line(argc, argv);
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
    const int status = korvel::run_guarded([&] { return run(argc, argv); });
    korvel::report_failure(status);
    return status;
}
