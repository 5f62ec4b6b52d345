// libzip, as the zip games reach it. On Linux Korvel does not link libzip:
// it is loaded when the first zip archive is opened, so a run of a game
// folder (every headless test, benchmark and author's script) never loads
// it and the libcrypto, libbz2 and zlib it brings, which took a fifth of
// such a run's start and a quarter of its memory. The Windows build links its own static
// libzip and hands out its functions as they are (zip_library_win32.cpp).
//
// Every libzip function the archive reader calls is listed once below;
// each call zip_name(...) in a file that includes this header goes through
// the library's zip_name. A function missing from the list shows at link
// time on Linux as an undefined zip_ symbol: add it to the list.
//
// Only zip_library_problem may be called before the library is known to be
// there: it loads the library and says why it cannot be when it cannot.
#pragma once

#include <zip.h>

#include <string>

#define KORVEL_ZIP_FUNCTIONS(X)                                                                                       \
    X(discard) X(error_code_zip) X(error_fini) X(error_init_with_code) X(error_strerror) X(fclose) X(fdopen)         \
    X(file_get_error) X(file_strerror) X(fopen_index) X(fread) X(get_name) X(get_num_entries) X(stat_index)           \
    X(stat_init) X(strerror)

namespace korvel {

struct zip_functions {
#define KORVEL_ZIP_POINTER(name) decltype(&::zip_##name) name = nullptr;
    KORVEL_ZIP_FUNCTIONS(KORVEL_ZIP_POINTER)
#undef KORVEL_ZIP_POINTER
};

// "" when libzip is there to be called, else why it cannot be ("libzip
// cannot be loaded: ..."). Loads it at the first call.
const std::string& zip_library_problem();
// The library's functions; call them only once zip_library_problem is "".
const zip_functions& zip_library();

}  // namespace korvel

// Function-like, so that only calls are redirected: the names stay free for
// libzip's own declarations and for taking the real function's address.
#define zip_discard(...) korvel::zip_library().discard(__VA_ARGS__)
#define zip_error_code_zip(...) korvel::zip_library().error_code_zip(__VA_ARGS__)
#define zip_error_fini(...) korvel::zip_library().error_fini(__VA_ARGS__)
#define zip_error_init_with_code(...) korvel::zip_library().error_init_with_code(__VA_ARGS__)
#define zip_error_strerror(...) korvel::zip_library().error_strerror(__VA_ARGS__)
#define zip_fclose(...) korvel::zip_library().fclose(__VA_ARGS__)
#define zip_fdopen(...) korvel::zip_library().fdopen(__VA_ARGS__)
#define zip_file_get_error(...) korvel::zip_library().file_get_error(__VA_ARGS__)
#define zip_file_strerror(...) korvel::zip_library().file_strerror(__VA_ARGS__)
#define zip_fopen_index(...) korvel::zip_library().fopen_index(__VA_ARGS__)
#define zip_fread(...) korvel::zip_library().fread(__VA_ARGS__)
#define zip_get_name(...) korvel::zip_library().get_name(__VA_ARGS__)
#define zip_get_num_entries(...) korvel::zip_library().get_num_entries(__VA_ARGS__)
#define zip_stat_index(...) korvel::zip_library().stat_index(__VA_ARGS__)
#define zip_stat_init(...) korvel::zip_library().stat_init(__VA_ARGS__)
#define zip_strerror(...) korvel::zip_library().strerror(__VA_ARGS__)
