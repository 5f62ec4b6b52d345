#!/usr/bin/env bash
#: Sets up a Debian machine for Korvel, builds it and runs it or its tests.
#: Each command installs the Debian packages it needs and no others (through
#: sudo when you are not root).
#:
#:   tools/dev.sh run [GAME_FOLDER] [OPTIONS]  build (release) and play; with no argument
#:                                             at all, the demo game
#:   tools/dev.sh check                        build (debug, sanitizers) and run the Linux unit
#:                                             suite: the everyday loop
#:   tools/dev.sh test                         everything, as CI runs it: the Linux unit suite,
#:                                             the Windows build and its suite under Wine, the
#:                                             Debian package and its check, the page in
#:                                             headless Chromium, then each fuzz target for
#:                                             20 s; each stage prints its CPU time
#:   tools/dev.sh windows                      cross-build (release) korvel.exe, agi-pack.exe,
#:                                             korvel-make.exe and the demo game in build/windows,
#:                                             and the zip a Windows player gets,
#:                                             build/windows/korvel-VERSION-windows.zip
#:   tools/dev.sh package                      build (release) the Debian package,
#:                                             build/release/korvel_VERSION_ARCH.deb
#:   tools/dev.sh fuzz [SECONDS]               build the fuzz targets and run each for SECONDS
#:                                             (60), as many at once as there are cores
#:   tools/dev.sh bench                        build the benchmarks, run them and print each
#:                                             figure beside its goal
#:   tools/dev.sh web                          build (emscripten) the page that plays Korvel in a
#:                                             browser: build/web/index.html with korvel.js,
#:                                             korvel.wasm and the demo game
#:   tools/dev.sh web-serve [PORT]             build it and serve build/web on 127.0.0.1:PORT
#:                                             (8080)
#:
#: Builds run as many compile jobs as CMAKE_BUILD_PARALLEL_LEVEL says (all
#: cores when it is unset).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The usage text is the header above, the lines that begin with "#:".
usage() { sed -n 's/^#: \{0,1\}//p' "${BASH_SOURCE[0]}"; }

# The Debian packages of each task. A command installs the lists of the
# tasks it runs: run only `play`, test every one.
play_packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libx11-dev libstb-dev
               nlohmann-json3-dev libzip-dev)
# The unit suite, its window tests on a virtual X server (Xvfb, with Mesa's
# GL for the accelerated renderer, and openbox for a window in a frame).
check_packages=(libgtest-dev libgmock-dev googletest xvfb libgl1-mesa-dri openbox)
# The cross compiler, Wine to run the build's own tools and the suite,
# GoogleTest's sources to cross-build it, dpkg-dev to unpack the source
# packages of libzip and zlib; xdotool and ImageMagick drive and read the
# window under Wine (tools/wine_window_check.sh).
windows_packages=(g++-mingw-w64-x86-64-posix wine wine64 googletest dpkg-dev xvfb xdotool imagemagick)
# The package (dpkg-shlibdeps names its dependencies, rsvg-convert draws the
# PNG icon) and the validators its check runs.
package_packages=(dpkg-dev librsvg2-bin desktop-file-utils appstream man-db groff-base lintian)
# clang with libFuzzer and the sanitizer runtimes; the fuzz support links
# GoogleTest.
fuzz_packages=(clang libclang-rt-14-dev llvm libgtest-dev libgmock-dev)
# Google Benchmark, and what the window benchmark drives the window with.
bench_packages=(libbenchmark-dev xvfb xdotool imagemagick)
# emscripten (dpkg-dev unpacks libzip's and zlib's sources for it), and the
# headless Chromium the browser test drives through Python's websocket client.
web_packages=(emscripten dpkg-dev chromium python3-websocket)

# install_packages TASK...: the packages of the tasks named that are missing.
install_packages() {
    local missing=() task p
    for task in "$@"; do
        local -n list="${task}_packages"
        for p in "${list[@]}"; do
            dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
        done
        unset -n list
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    readarray -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q "${missing[@]}"
}

# The real games the tests and benchmarks play (../shared/games beside the
# repository unless KORVEL_SHARED_GAMES names another folder).
export KORVEL_SHARED_GAMES="${KORVEL_SHARED_GAMES:-$here/../shared/games}"

configure_and_build() {
    local dir=$1; shift
    cmake -S "$here" -B "$dir" -G Ninja -DKORVEL_SHARED_GAMES="$KORVEL_SHARED_GAMES" "$@" >/dev/null
    cmake --build "$dir"
}

# stage NAME COMMAND...: runs the command, then prints the CPU time (user +
# sys) it and its children used and the wall time, as "stage NAME: ...".
# On a shared machine the CPU time is the figure that holds.
cpu_file=$(mktemp)
trap 'rm -f "$cpu_file"' EXIT
# The CPU seconds this shell's finished children used, into cpu_now (`times`
# must run in this shell, not in a command substitution's).
read_cpu() {
    times >"$cpu_file"
    cpu_now=$(tail -1 "$cpu_file" | awk '{ t = 0; for (i = 1; i <= 2; i++) { split($i, p, /[ms]/); t += p[1] * 60 + p[2] }
                                          printf "%.1f", t }')
}

stage() {
    local name=$1; shift
    local before wall_before=$SECONDS status=0
    read_cpu
    before=$cpu_now
    "$@" || status=$?
    read_cpu
    echo "stage $name: $(awk -v a="$cpu_now" -v b="$before" 'BEGIN { printf "%.0f", a - b }') CPU-s," \
        "$((SECONDS - wall_before)) s wall"
    return "$status"
}

jobs=$(nproc 2>/dev/null || echo 2)

release_dir="$here/build/release"

build_release() {
    configure_and_build "$release_dir" -DCMAKE_BUILD_TYPE=Release -DKORVEL_TESTS=OFF
}

# The Release build's package; its path goes to package_file.
build_package() {
    build_release
    rm -f "$release_dir"/korvel_*.deb
    (cd "$release_dir" && cpack)
    package_file=$(echo "$release_dir"/korvel_*.deb)
}

# The Windows build: korvel.exe and its unit suite, cross-built with
# MinGW-w64 and run under Wine in a prefix of the build's own.
windows_dir="$here/build/windows"
export WINEPREFIX="$windows_dir/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# apt-get source needs the deb-src lines beside the deb ones.
enable_source_packages() {
    grep -rqsE '^(deb-src |Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/ && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Adding deb-src to the apt sources"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        "${sudo[@]}" sed -i 's/^Types: deb$/Types: deb deb-src/' /etc/apt/sources.list.d/debian.sources
    else
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | "${sudo[@]}" tee -a /etc/apt/sources.list >/dev/null
    fi
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q
}

# Debian builds zlib and libzip for Linux only: the Windows and web builds'
# are built from Debian's own source packages, once, into the build tree
# (zlib's few files that libzip calls, and libzip without its tools, tests
# and optional codecs).
#   build_zip_libraries ROOT WHAT CC AR LAUNCHER [LIBZIP CMAKE OPTIONS...]
# LAUNCHER runs libzip's cmake (emcmake), or is empty.
build_zip_libraries() {
    local root=$1 what=$2 cc=$3 ar=$4 launcher=$5
    shift 5
    [ -f "$root/lib/libzip.a" ] && [ -f "$root/lib/libz.a" ] && return 0
    local started=$SECONDS
    enable_source_packages
    rm -rf "$root"
    mkdir -p "$root/src" "$root/lib" "$root/include" "$root/zlib-objects"
    (cd "$root/src" && apt-get source -q libzip zlib >"$root/apt-get-source.log" 2>&1) \
        || { cat "$root/apt-get-source.log"; return 1; }
    local zlib libzip file
    zlib=$(echo "$root"/src/zlib-*/) libzip=$(echo "$root"/src/libzip-*/)
    for file in adler32 crc32 deflate inflate inffast inftrees trees zutil compress uncompr; do
        "$cc" -O2 -c "$zlib/$file.c" -o "$root/zlib-objects/$file.o"
    done
    "$ar" rcs "$root/lib/libz.a" "$root"/zlib-objects/*.o
    cp "$zlib/zlib.h" "$zlib/zconf.h" "$root/include/"
    ${launcher:+"$launcher"} cmake -S "$libzip" -B "$root/libzip-build" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$root" -DBUILD_SHARED_LIBS=OFF \
        -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF \
        -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF \
        -DENABLE_OPENSSL=OFF -DENABLE_COMMONCRYPTO=OFF "$@" \
        -DZLIB_INCLUDE_DIR="$root/include" -DZLIB_LIBRARY="$root/lib/libz.a" >"$root/libzip-configure.log" 2>&1 \
        || { cat "$root/libzip-configure.log"; return 1; }
    cmake --build "$root/libzip-build" >/dev/null
    cmake --install "$root/libzip-build" >/dev/null
    echo "zlib and libzip for $what, from Debian's source packages: $((SECONDS - started)) s"
}

# Windows' libzip encrypts with Windows' own cryptography, so an encrypted
# member is told from a plain one as on Linux.
zip_root="$windows_dir/zip-libraries"
build_windows_zip_libraries() {
    build_zip_libraries "$zip_root" MinGW x86_64-w64-mingw32-gcc-posix x86_64-w64-mingw32-ar "" \
        -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" -DENABLE_WINDOWS_CRYPTO=ON
}

# Builds the targets named (all when none).
build_windows() {
    build_windows_zip_libraries
    cmake -S "$here" -B "$windows_dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DKORVEL_SHARED_GAMES="$KORVEL_SHARED_GAMES" -DKORVEL_ZIP_ROOT="$zip_root" >/dev/null
    cmake --build "$windows_dir" ${1:+--target "$@"}
}

# The zip a Windows player unpacks: the three programs, the list of known
# games, the demo game, a README and the licence, in one folder named for
# the version. Its path goes to windows_zip.
make_windows_zip() {
    local version
    version=$(sed -nE 's/^project\(korvel VERSION ([0-9.]+).*/\1/p' "$here/CMakeLists.txt")
    local name="korvel-$version-windows" staging="$windows_dir/zip"
    rm -rf "$staging" && mkdir -p "$staging/$name"
    cp "$windows_dir"/{korvel,agi-pack,korvel-make}.exe "$windows_dir/korvel.conf" "$staging/$name/"
    cp -r "$windows_dir/demo" "$staging/$name/demo"
    # Notepad of old shows a file's lines only with Windows' line ends.
    sed 's/$/\r/' "$here/data/README-windows.txt" >"$staging/$name/README.txt"
    sed 's/$/\r/' "$here/LICENSE" >"$staging/$name/LICENSE.txt"
    windows_zip="$windows_dir/$name.zip"
    rm -f "$windows_zip"
    (cd "$staging" && cmake -E tar cf "$windows_zip" --format=zip "$name")
}

# The zip holds what a Windows player needs.
check_windows_zip() {
    make_windows_zip
    local listing file missing=()
    listing=$(cmake -E tar tf "$windows_zip")
    for file in korvel.exe agi-pack.exe korvel-make.exe korvel.conf README.txt LICENSE.txt demo/VOL.0 demo/WORDS.TOK; do
        grep -qx "korvel-[0-9.]*-windows/$file" <<<"$listing" || missing+=("$file")
    done
    [ ${#missing[@]} -eq 0 ] || { echo "FAIL $windows_zip lacks ${missing[*]}"; return 1; }
    echo "Windows zip: $windows_zip"
}

# The prefix is made once; later runs only start Wine's server in it.
start_wine() {
    mkdir -p "$windows_dir"
    [ -f "$WINEPREFIX/system.reg" ] || wine wineboot --init >"$windows_dir/wineboot.log" 2>&1
}

# The unit suite under Wine. The comparison of a real game's state with the
# Linux build's is a test of the Linux suite, which KORVEL_WINDOWS_EXE points
# at this build.
test_windows() {
    stage windows-build build_windows
    stage wine-prefix start_wine
    # Under load Wine now and then fails to start a process (CreateProcess
    # error 1359), so a failing shard gets one more try; a real fault fails
    # both.
    stage windows-suite bash -c "cd '$windows_dir' && ctest --output-on-failure -j '$jobs' --repeat until-pass:2"
    stage windows-zip check_windows_zip
}

# The web build's libzip has no crypto library (an encrypted member is
# refused as one libzip cannot read). CMake's check of type sizes cannot run
# a wasm program, so wasm32's are given. emscripten's own tools need
# Debian's Node modules.
web_dir="$here/build/web"
web_zip_root="$web_dir/zip-libraries"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
build_web_zip_libraries() {
    build_zip_libraries "$web_zip_root" emscripten emcc emar emcmake -DENABLE_WINDOWS_CRYPTO=OFF \
        -DHAVE_SIZEOF_OFF_T=TRUE -DSIZEOF_OFF_T=8 -DHAVE_SIZEOF_SIZE_T=TRUE -DSIZEOF_SIZE_T=4
}

# The page: the interpreter built with emscripten, the demo game made by
# the native korvel-make of the Release build.
build_web() {
    build_web_zip_libraries
    cmake -S "$here" -B "$release_dir" -G Ninja -DKORVEL_SHARED_GAMES="$KORVEL_SHARED_GAMES" \
        -DCMAKE_BUILD_TYPE=Release -DKORVEL_TESTS=OFF >/dev/null
    cmake --build "$release_dir" --target demo_game
    emcmake cmake -S "$here" -B "$web_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVEL_TESTS=OFF \
        -DKORVEL_ZIP_ROOT="$web_zip_root" -DKORVEL_WEB_DEMO="$release_dir/demo" >/dev/null
    cmake --build "$web_dir"
}

# The page in headless Chromium; 77 means skipped, with the reason.
browser_test() {
    "$here/tests/web/browser_test.py" "$web_dir" --korvel "$debug_dir/korvel" --games "$KORVEL_SHARED_GAMES" \
        || [ $? = 77 ]
}

# The Windows build in its window under Wine; 77 means skipped, with the
# reason. Like the suite under Wine it gets a second try: on a loaded machine
# its X server or Wine now and then does not answer in time; a real fault
# fails both.
wine_window_check() {
    local status=0
    "$here/tools/wine_window_check.sh" "$windows_dir/korvel.exe" || status=$?
    if [ "$status" != 0 ] && [ "$status" != 77 ]; then
        echo "wine window check: status $status, trying once more"
        status=0
        "$here/tools/wine_window_check.sh" "$windows_dir/korvel.exe" || status=$?
    fi
    [ "$status" = 0 ] || [ "$status" = 77 ]
}

fuzz_dir="$here/build/fuzz"

# The longest input each fuzz target is given, in bytes (4096 when not listed).
declare -A fuzz_max_len=(
    [picture]=16384 [packed_picture]=16384 [view]=16384 [loader]=8192 [logic]=8192
    [sound]=8192 [authoring]=8192 [executor]=4096 [dictionary]=4096 [objects]=2048 [format]=1024 [lzw]=20000 [savegame]=8192
)

# The longest one input may run, in seconds (10 when not listed). A logic
# that never lets a tick pass runs a million statements before the executor
# stops it: with every statement printing a console line, that takes the
# sanitized build 20 s.
declare -A fuzz_timeout=([executor]=60)

build_fuzz() {
    configure_and_build "$fuzz_dir" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" \
        -DKORVEL_TESTS=OFF -DKORVEL_FUZZ=ON
}

# Runs one target on its corpus (kept in build/fuzz/corpus between runs) and
# its fresh seeds; what it found goes to build/fuzz/crashes/NAME/.
fuzz_one() {
    local name=$1 seconds=$2
    local corpus="$fuzz_dir/corpus/$name" artifacts="$fuzz_dir/crashes/$name/" log="$fuzz_dir/logs/$name.log"
    local status=0
    mkdir -p "$corpus" "$artifacts"
    "$fuzz_dir/fuzz_$name" "$corpus" "$fuzz_dir/seeds/$name" -max_total_time="$seconds" \
        -max_len="${fuzz_max_len[$name]:-4096}" -timeout="${fuzz_timeout[$name]:-10}" -rss_limit_mb=2048 \
        -close_fd_mask=1 -artifact_prefix="$artifacts" >"$log" 2>&1 || status=$?
    echo "$status" >"$fuzz_dir/logs/$name.status"
}

# One line per target; a failing one names its fault, its reproducer and
# its log. Returns non-zero when any target failed.
fuzz_report() {
    local failed=0 name log status
    for name in "$@"; do
        log="$fuzz_dir/logs/$name.log"
        read -r status <"$fuzz_dir/logs/$name.status"
        if [ "$status" = 0 ]; then
            printf 'fuzz %-15s ok   %s runs, %s\n' "$name" "$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#')" \
                "$(grep -o 'cov: [0-9]*' "$log" | tail -1)"
            continue
        fi
        failed=1
        local reproducer
        reproducer=$(grep -o 'Test unit written to .*' "$log" | tail -1 | sed 's/^Test unit written to //')
        printf 'fuzz %-15s FAIL %s\n' "$name" "$(grep -m1 -E '^SUMMARY|ERROR: libFuzzer' "$log")"
        printf '     reproducer: %s\n     log: %s\n     again: %s %s\n' "${reproducer:-none written}" "$log" \
            "$fuzz_dir/fuzz_$name" "$reproducer"
    done
    return "$failed"
}

# Runs every target for the seconds given, at most `parallel` at a time.
run_fuzz() {
    local seconds=$1 parallel=$2
    rm -rf "$fuzz_dir/seeds" "$fuzz_dir/logs"
    mkdir -p "$fuzz_dir/logs"
    # KORVEL_FUZZ_GAMES names a folder of games whose resources join the seeds.
    "$fuzz_dir/korvel_fuzz_seeds" "$fuzz_dir/seeds" ${KORVEL_FUZZ_GAMES:+"$KORVEL_FUZZ_GAMES"}
    local names=() binary
    for binary in "$fuzz_dir"/fuzz_*; do names+=("${binary##*/fuzz_}"); done
    echo "Fuzzing ${#names[@]} targets for $seconds s each, $parallel at a time"
    local name
    for name in "${names[@]}"; do
        while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
        fuzz_one "$name" "$seconds" &
    done
    wait
    fuzz_report "${names[@]}"
}

debug_dir="$here/build/debug"

# The sanitized Debug build with its unit suite.
build_debug() {
    configure_and_build "$debug_dir" -DCMAKE_BUILD_TYPE=Debug -DKORVEL_SANITIZE=ON -DKORVEL_TESTS=ON
}

# The Linux unit suite. The comparison of a real game's state with the
# Windows build's runs when KORVEL_WINDOWS_EXE names that build (test sets
# it) and is skipped with a message otherwise.
# A failing shard gets one more try: the window tests start X servers of
# their own, and on a loaded machine one now and then does not answer in
# time; a real fault fails both tries.
test_linux() {
    (cd "$debug_dir" && ctest --output-on-failure -j "$jobs" --repeat until-pass:2)
}

case "${1:-}" in
run)
    shift
    install_packages play
    build_release
    [ $# -eq 0 ] && set -- --demo
    exec "$release_dir/korvel" "$@"
    ;;
check)
    install_packages play check
    stage debug-build build_debug
    stage linux-suite test_linux
    ;;
test)
    install_packages play check windows package web fuzz
    started=$SECONDS
    stage debug-build build_debug
    test_windows
    stage wine-window wine_window_check
    export KORVEL_WINDOWS_EXE="$windows_dir/korvel.exe"
    stage linux-suite test_linux
    # The package is made from the Release build that run uses too.
    stage package-build build_package
    stage package-check "$here/tests/package/package_test.sh" "$package_file" "$release_dir"
    # The page, its demo game made by the Release build above.
    stage web-build build_web
    stage browser-test browser_test
    # Every target at once: 20 s in all, however few the cores.
    stage fuzz-build build_fuzz
    stage fuzz-run run_fuzz 20 99
    read_cpu
    echo "all stages: $((SECONDS - started)) s wall, $cpu_now CPU-s"
    ;;
fuzz)
    seconds=${2:-60}
    install_packages play fuzz
    build_fuzz
    run_fuzz "$seconds" "$jobs"
    ;;
windows)
    install_packages play windows
    start_wine
    build_windows korvel agi-pack korvel-make demo_game
    make_windows_zip
    echo "$windows_zip"
    ;;
package)
    install_packages play package
    build_package
    ;;
bench)
    install_packages play bench
    configure_and_build "$here/build/bench" -DCMAKE_BUILD_TYPE=Release -DKORVEL_TESTS=OFF -DKORVEL_BENCHMARKS=ON
    # Five runs of each benchmark; the figures are their medians.
    results="$here/build/bench/results.json"
    "$here/build/bench/korvel_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
        --benchmark_out="$results" --benchmark_out_format=json
    echo "Figures (median of 5 runs):"
    cmake -DRESULTS="$results" -P "$here/bench/figures.cmake" 2>&1
    # The window's figures, from their own script, which runs the program under Xvfb.
    if [ -x "$here/bench/window_bench.sh" ]; then
        "$here/bench/window_bench.sh" "$here/build/bench/korvel"
    else
        echo "window figures: bench/window_bench.sh is not there"
    fi
    # A headless run's start: its time and memory before the game does anything.
    "$here/bench/headless_start.sh" "$here/build/bench/korvel"
    ;;
web)
    install_packages play web
    build_web
    echo "$web_dir/index.html"
    ;;
web-serve)
    install_packages play web
    build_web
    exec "$here/tools/web_server.py" "$web_dir" "${2:-8080}"
    ;;
help | -h | --help)
    usage
    ;;
*)
    usage >&2
    exit 2
    ;;
esac
