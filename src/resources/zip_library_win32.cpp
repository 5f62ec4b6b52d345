/*
 * Fills the same table with the addresses of the linked libzip functions at the first call of
 * zip_library; the problem text here stays empty.
 */
#include "resources/zip_library.h"

namespace korvel {

namespace {

// Linked in statically: always there.
zip_functions linked() {
    zip_functions f;
#define KORVEL_ZIP_LINKED(name) f.name = &::zip_##name;
    KORVEL_ZIP_FUNCTIONS(KORVEL_ZIP_LINKED)
#undef KORVEL_ZIP_LINKED
    return f;
}

}  // namespace

const std::string& zip_library_problem() {
    static const std::string none;
    return none;
}

const zip_functions& zip_library() {
    static const zip_functions functions = linked();
    return functions;
}

}  // namespace korvel
