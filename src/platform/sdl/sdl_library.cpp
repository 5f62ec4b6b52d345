#include "platform/sdl/sdl_library.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace korvel {

namespace {

// The library of Debian's libsdl2-2.0-0, which the package depends on.
constexpr const char* SDL_LIBRARY = "libSDL2-2.0.so.0";

// Why the library could not be loaded, for SDL_GetError.
std::string load_error;  // per process, as the library is

// What stands in for the library when it is missing.
const char* say_load_error() { return load_error.c_str(); }
// Negative is SDL's failure result, so callers take their usual error path and find load_error
// through SDL_GetError.
int no_subsystem(Uint32) { return -1; }
SDL_bool no_hint(const char*, const char*) { return SDL_FALSE; }
SDL_bool no_hint_to_reset(const char*) { return SDL_FALSE; }
Uint32 nothing_started(Uint32) { return 0; }
void nothing_to_quit(Uint32) {}
void nothing_started_to_quit() {}
int no_video_drivers() { return 0; }
const char* no_video_driver(int) { return nullptr; }
char* environment_value(const char* name) { return std::getenv(name); }
const auto started = std::chrono::steady_clock::now();
// Counts from this file's static initialisation and wraps after 2^32 ms, about 49.7 days, so
// intervals need unsigned subtraction.
Uint32 milliseconds_since_start() {
    return Uint32(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
}
void sleep_milliseconds(Uint32 ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Pointers not set here stay null, and calling one would crash.
sdl_functions stand_ins() {
    sdl_functions f;
    f.GetError = say_load_error;
    f.InitSubSystem = no_subsystem;
    f.SetHint = no_hint;
    f.ResetHint = no_hint_to_reset;
    f.getenv = environment_value;
    f.GetNumVideoDrivers = no_video_drivers;
    f.GetVideoDriver = no_video_driver;
    f.Quit = nothing_started_to_quit;
    f.WasInit = nothing_started;
    f.QuitSubSystem = nothing_to_quit;
    f.GetTicks = milliseconds_since_start;
    f.Delay = sleep_milliseconds;
    return f;
}

sdl_functions load() {
    void* library = dlopen(SDL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        load_error = std::string("SDL cannot be loaded: ") + (why ? why : SDL_LIBRARY);
        return stand_ins();
    }
    sdl_functions f;
    const char* missing = nullptr;
// Fills one pointer for each list entry and remembers the first name not found. A single absence
// rejects the whole table, so real pointers are never returned mixed with null ones.
#define KORVEL_SDL_LOAD(name)                                                                                          \
    f.name = reinterpret_cast<decltype(f.name)>(dlsym(library, "SDL_" #name));                                         \
    if (!f.name && !missing) missing = "SDL_" #name;
    KORVEL_SDL_FUNCTIONS(KORVEL_SDL_LOAD)
#undef KORVEL_SDL_LOAD
    if (missing) {
        load_error = std::string("SDL cannot be loaded: ") + SDL_LIBRARY + " has no " + missing;
        return stand_ins();
    }
    return f;
}

}  // namespace

const sdl_functions& sdl_library() {
    static const sdl_functions functions = load();  // the library stays loaded until the process ends
    return functions;
}

}  // namespace korvel
