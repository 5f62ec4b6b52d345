#!/usr/bin/env bash
# Sets up a Debian machine for Korvel, builds it and runs it or its tests.
#
#   tools/dev.sh run GAME_FOLDER [KORVEL OPTIONS]   build (release) and play
#   tools/dev.sh test                               build (debug, sanitizers) and run every test
#   tools/dev.sh bench                              build the benchmarks and run them
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libx11-dev libpng-dev
          nlohmann-json3-dev libgtest-dev libgmock-dev googletest libbenchmark-dev xvfb)

install_packages() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
}

configure_and_build() {
    local dir=$1; shift
    cmake -S "$here" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir"
}

jobs=$(nproc 2>/dev/null || echo 2)

case "${1:-}" in
run)
    shift
    install_packages
    configure_and_build "$here/build/release" -DCMAKE_BUILD_TYPE=Release -DKORVEL_TESTS=OFF
    exec "$here/build/release/korvel" "$@"
    ;;
test)
    install_packages
    configure_and_build "$here/build/debug" -DCMAKE_BUILD_TYPE=Debug -DKORVEL_SANITIZE=ON
    cd "$here/build/debug"
    exec ctest --output-on-failure -j "$jobs"
    ;;
bench)
    install_packages
    configure_and_build "$here/build/bench" -DCMAKE_BUILD_TYPE=Release -DKORVEL_TESTS=OFF -DKORVEL_BENCHMARKS=ON
    exec "$here/build/bench/korvel_bench"
    ;;
*)
    echo "usage: tools/dev.sh run GAME_FOLDER [OPTIONS] | test | bench" >&2
    exit 2
    ;;
esac
