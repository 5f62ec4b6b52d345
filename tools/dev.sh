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
#:                                             Debian package and its check, then each fuzz
#:                                             target for 20 s
#:   tools/dev.sh windows                      cross-build (release) build/windows/korvel.exe
#:   tools/dev.sh package                      build (release) the Debian package,
#:                                             build/release/korvel_VERSION_ARCH.deb
#:   tools/dev.sh fuzz [SECONDS]               build the fuzz targets and run each for SECONDS
#:                                             (60), as many at once as there are cores
#:   tools/dev.sh bench                        build the benchmarks, run them and print each
#:                                             figure beside its goal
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
# GL for the accelerated renderer).
check_packages=(libgtest-dev libgmock-dev googletest xvfb libgl1-mesa-dri)
# The cross compiler, Wine to run the build's own tools and the suite, and
# GoogleTest's sources to cross-build it; xdotool and ImageMagick drive and
# read the window under Wine (tools/wine_window_check.sh).
windows_packages=(g++-mingw-w64-x86-64-posix wine wine64 googletest xvfb xdotool imagemagick)
# The package (dpkg-shlibdeps names its dependencies, rsvg-convert draws the
# PNG icon) and the validators its check runs.
package_packages=(dpkg-dev librsvg2-bin desktop-file-utils appstream man-db groff-base)
# clang with libFuzzer and the sanitizer runtimes; the fuzz support links
# GoogleTest.
fuzz_packages=(clang libclang-rt-14-dev llvm libgtest-dev libgmock-dev)
# Google Benchmark, and what the window benchmark drives the window with.
bench_packages=(libbenchmark-dev xvfb xdotool imagemagick)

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
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q "${missing[@]}"
}

configure_and_build() {
    local dir=$1; shift
    cmake -S "$here" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir"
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

# Builds the targets named (all when none).
build_windows() {
    cmake -S "$here" -B "$windows_dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$windows_dir" ${1:+--target "$@"}
}

# The prefix is made once; later runs only start Wine's server in it.
start_wine() {
    [ -f "$WINEPREFIX/system.reg" ] || wine wineboot --init >"$windows_dir/wineboot.log" 2>&1
}

# The unit suite under Wine. The comparison of a real game's state with the
# Linux build's is a test of the Linux suite, which KORVEL_WINDOWS_EXE points
# at this build.
test_windows() {
    local started=$SECONDS
    build_windows
    start_wine
    # Under load Wine now and then fails to start a process (CreateProcess
    # error 1359), so a failing shard gets one more try; a real fault fails
    # both.
    (cd "$windows_dir" && ctest --output-on-failure -j "$jobs" --repeat until-pass:2)
    echo "Windows build and its unit suite under Wine: $((SECONDS - started)) s"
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
test_linux() {
    (cd "$debug_dir" && ctest --output-on-failure -j "$jobs")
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
    build_debug
    test_linux
    ;;
test)
    install_packages play check windows package fuzz
    build_debug
    test_windows
    # The Windows build in its window under Wine; 77 means skipped, with the reason.
    "$here/tools/wine_window_check.sh" "$windows_dir/korvel.exe" || [ $? = 77 ]
    KORVEL_WINDOWS_EXE="$windows_dir/korvel.exe" test_linux
    # The package is made from the Release build that run uses too.
    build_package
    "$here/tests/package/package_test.sh" "$package_file" "$release_dir"
    # Every target at once: 20 s in all, however few the cores.
    build_fuzz
    run_fuzz 20 99
    ;;
fuzz)
    seconds=${2:-60}
    install_packages play fuzz
    build_fuzz
    run_fuzz "$seconds" "$jobs"
    ;;
windows)
    install_packages play windows
    build_windows korvel agi-pack
    echo "$windows_dir/korvel.exe"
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
    ;;
help | -h | --help)
    usage
    ;;
*)
    usage >&2
    exit 2
    ;;
esac
