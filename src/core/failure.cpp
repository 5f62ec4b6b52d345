/*
 * Keeps the reason a run fails in the context's failure record and turns exceptions into exit
 * statuses. run_guarded notes what was thrown but prints nothing; that takes a separate call of
 * report_failure with the status. As the record belongs to the context, a fresh start clears both
 * the cause and the mark that it was reported.
 */
#include "core/failure.h"

#include <cstdio>
#include <filesystem>
#include <ios>
#include <new>

#include "core/context.h"
#include "core/status.h"

namespace korvel {

namespace {

failure_record& failure() { return ctx().failure; }

const char* status_meaning(int status) {
    switch (status) {
    case STATUS_NO_CHOOSER: return "the folder chooser cannot start";
    case STATUS_EXPECT: return "an expect of the script failed";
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
    if (failure().cause.empty()) failure().cause = text;
}

const std::string& failure_cause() { return failure().cause; }

void report_failure(int status) {
    // Returning here for a status that is no failure leaves reported unset, so a failing status
    // passed later is still printed.
    if (failure().reported || status == STATUS_OK || status == STATUS_RESTART || status == STATUS_WINDOW_CLOSED) return;
    failure().reported = true;
    if (failure().cause.empty())
        std::fprintf(stderr, "korvel: %s (status %d)\n", status_meaning(status), status);
    else
        std::fprintf(stderr, "korvel: %s\n", failure().cause.c_str());
    std::fflush(stderr);
}

int run_guarded(const std::function<int()>& body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        note_failure("out of memory");
        return STATUS_NO_MEMORY;
    } catch (const std::filesystem::filesystem_error& error) {
        note_failure(error.what());
        return STATUS_FILE;
    } catch (const std::ios_base::failure& error) {
        note_failure(error.what());
        return STATUS_FILE;
    } catch (const std::exception& error) {
        note_failure(std::string("unexpected error: ") + error.what());
        return STATUS_RESOURCE;
    } catch (...) {
        note_failure("unexpected error");
        return STATUS_RESOURCE;
    }
}

}  // namespace korvel
