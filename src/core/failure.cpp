#include "core/failure.h"

#include <cstdio>

#include "driver/status.h"

namespace korvel {

namespace {

std::string cause;
bool reported = false;

const char* status_meaning(int status) {
    switch (status) {
    case STATUS_NO_CHOOSER: return "the folder chooser cannot start";
    case STATUS_NO_GAME: return "no game to run";
    case STATUS_FILE: return "a file cannot be opened or written";
    case STATUS_NO_MEMORY: return "out of memory";
    case STATUS_RESOURCE: return "a resource is missing or unreadable";
    case STATUS_VERSION: return "the game needs an interpreter version Korvel cannot emulate";
    case STATUS_DISPLAY: return "the display cannot be opened";
    default: return "the run failed";
    }
}

}  // namespace

void note_failure(const std::string& text) {
    if (cause.empty()) cause = text;
}

const std::string& failure_cause() { return cause; }

void report_failure(int status) {
    if (reported || status == STATUS_OK || status == STATUS_RESTART || status == STATUS_WINDOW_CLOSED) return;
    reported = true;
    if (cause.empty())
        std::fprintf(stderr, "korvel: %s (status %d)\n", status_meaning(status), status);
    else
        std::fprintf(stderr, "korvel: %s\n", cause.c_str());
    std::fflush(stderr);
}

void reset_failure_state() {
    cause.clear();
    reported = false;
}

}  // namespace korvel
