# The browser build, made with emscripten (tools/dev.sh web): the
# interpreter as korvel.js and korvel.wasm, the page that plays it and the
# demo game packed beside them, a static folder any web server can serve.
# The platform layer is src/platform/web, on emscripten's own HTML5 and
# JavaScript interfaces; nothing is fetched from emscripten's ports.

set(KORVEL_ZIP_ROOT "" CACHE PATH "libzip and zlib built with emscripten (tools/dev.sh web builds them)")
if(NOT EXISTS "${KORVEL_ZIP_ROOT}/lib/libzip.a" OR NOT EXISTS "${KORVEL_ZIP_ROOT}/lib/libz.a")
  message(FATAL_ERROR "KORVEL_ZIP_ROOT (\"${KORVEL_ZIP_ROOT}\") holds no lib/libzip.a and lib/libz.a: "
                      "tools/dev.sh web builds them")
endif()
set(KORVEL_WEB_DEMO "" CACHE PATH "The demo game folder, made by the native korvel-make")
if(NOT EXISTS "${KORVEL_WEB_DEMO}/WORDS.TOK")
  message(FATAL_ERROR "KORVEL_WEB_DEMO (\"${KORVEL_WEB_DEMO}\") holds no demo game: tools/dev.sh web makes it")
endif()

# The header-only libraries come from the build machine's /usr/include,
# which emscripten must not search whole, as for MinGW.
find_path(KORVEL_STB_INCLUDE stb/stb_image_write.h HINTS /usr/include NO_CMAKE_FIND_ROOT_PATH)
find_path(KORVEL_JSON_INCLUDE nlohmann/json.hpp HINTS /usr/include NO_CMAKE_FIND_ROOT_PATH)
set(KORVEL_HOST_HEADERS ${CMAKE_CURRENT_BINARY_DIR}/host_headers)
file(MAKE_DIRECTORY ${KORVEL_HOST_HEADERS})
file(CREATE_LINK ${KORVEL_STB_INCLUDE}/stb ${KORVEL_HOST_HEADERS}/stb SYMBOLIC)
file(CREATE_LINK ${KORVEL_JSON_INCLUDE}/nlohmann ${KORVEL_HOST_HEADERS}/nlohmann SYMBOLIC)

file(GLOB_RECURSE KORVEL_WEB_SOURCES CONFIGURE_DEPENDS src/*.cpp)
list(FILTER KORVEL_WEB_SOURCES EXCLUDE REGEX ".*/src/platform/sdl/.*")
list(FILTER KORVEL_WEB_SOURCES EXCLUDE REGEX ".*/src/platform/win32/(win32_display|waveout_audio|win32_chooser)\\.cpp$")
# The POSIX half of the file layer, and libzip linked in as the Windows
# build links it: a page has no library to load.
list(FILTER KORVEL_WEB_SOURCES EXCLUDE REGEX ".*/src/(core|resources)/.*_(win32|posix)\\.cpp$")
list(APPEND KORVEL_WEB_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/src/core/file_system_posix.cpp
                               ${CMAKE_CURRENT_SOURCE_DIR}/src/resources/zip_library_win32.cpp)

add_executable(korvel ${KORVEL_WEB_SOURCES})
set_target_properties(korvel PROPERTIES SUFFIX ".js")
configure_file(cmake/version.h.in ${CMAKE_CURRENT_BINARY_DIR}/generated/core/version.h @ONLY)
target_include_directories(korvel PRIVATE src ${CMAKE_CURRENT_BINARY_DIR}/generated)
target_include_directories(korvel SYSTEM PRIVATE ${KORVEL_HOST_HEADERS} ${KORVEL_ZIP_ROOT}/include)
target_compile_options(korvel PRIVATE -fexceptions)
target_link_libraries(korvel PRIVATE ${KORVEL_ZIP_ROOT}/lib/libzip.a ${KORVEL_ZIP_ROOT}/lib/libz.a)
# asyncify lets every wait hand the thread back to the browser and resume
# where it was; main runs when the page has chosen the game. The saved
# games and settings live in IndexedDB (IDBFS at the home folder).
target_link_options(korvel PRIVATE -fexceptions -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sINVOKE_RUN=0 -sEXIT_RUNTIME=1
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=callMain,FS,IDBFS
  "--preload-file=${KORVEL_WEB_DEMO}@/korvel/demo")
set_property(TARGET korvel APPEND PROPERTY LINK_DEPENDS ${KORVEL_WEB_DEMO}/VOL.0)

# The page itself.
foreach(page_file index.html korvel-page.js korvel-page.css)
  configure_file(src/platform/web/page/${page_file} ${CMAKE_CURRENT_BINARY_DIR}/${page_file} COPYONLY)
endforeach()
