/*
 * Opens libzip with dlopen at the first call of either accessor and looks up its functions by name
 * into one table. Table and problem text sit in a single static record, so a failed load is
 * remembered and not tried again.
 */
#include <dlfcn.h>

#include "resources/zip_library.h"

namespace korvel {

namespace {

// The library of Debian's libzip4, which the package depends on.
constexpr const char* ZIP_LIBRARY = "libzip.so.4";

struct loaded_library {
    zip_functions functions;
    std::string problem;
};

loaded_library load() {
    loaded_library loaded;
    void* library = dlopen(ZIP_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        loaded.problem = std::string("libzip cannot be loaded: ") + (why ? why : ZIP_LIBRARY);
        return loaded;
    }
    zip_functions& f = loaded.functions;
    const char* missing = nullptr;
// The first missing name is kept for the message, and the lookups after it still run. For the name
// fread this looks up zip_fread.
#define KORVEL_ZIP_LOAD(name)                                                                                          \
    f.name = reinterpret_cast<decltype(f.name)>(dlsym(library, "zip_" #name));                                         \
    if (!f.name && !missing) missing = "zip_" #name;
    KORVEL_ZIP_FUNCTIONS(KORVEL_ZIP_LOAD)
#undef KORVEL_ZIP_LOAD
    if (missing) loaded.problem = std::string("libzip cannot be loaded: ") + ZIP_LIBRARY + " has no " + missing;
    return loaded;
}

// The library stays loaded until the process ends.
const loaded_library& library() {
    // C++ initialises this once, even when several threads make the first call.
    static const loaded_library loaded = load();
    return loaded;
}

}  // namespace

const std::string& zip_library_problem() { return library().problem; }

const zip_functions& zip_library() { return library().functions; }

}  // namespace korvel
