#include <cstdio>

#include "core/failure.h"
#include "driver/command_line.h"
#include "driver/program.h"
#include "driver/options.h"
#include "driver/status.h"
#include "graphics/render_tool.h"

int main(int argc, char** argv) {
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
        std::fprintf(stderr, "korvel: %s\n\n%s", parsed.error.c_str(), usage_text().c_str());
        return STATUS_NO_GAME;
    case command_line_action::run:
        break;
    }
    const int status = launch.render_picture.empty() ? run_program() : run_render_tool();
    report_failure(status);
    return status;
}
