#!/usr/bin/env bash
# What a headless run costs before its game does anything: the wall-clock
# time and the peak resident memory (in millions of bytes) of
# `korvel --headless --ticks 1 GAME`, the run tests, benchmarks and authors'
# scripts start by the thousand. Prints one line a figure:
#
#   NAME VALUE UNIT (goal GOAL)
#
#   bench/headless_start.sh [--runs N] [PROGRAM] [GAME_FOLDER_OR_ZIP...]
#
# PROGRAM is a Release build of korvel (default build/release/korvel, or
# $KORVEL). The time is the median of N runs (default 200), one after the
# other; the memory is the median and the largest of the same runs. The
# games default to demoquest and ltec of the shared games.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
korvel=${KORVEL:-$here/build/release/korvel}
runs=200
games=()
while [ $# -gt 0 ]; do
    case "$1" in
    --runs) runs=$2; shift 2 ;;
    -*) echo "headless_start: unknown option $1" >&2; exit 2 ;;
    *)
        if [ -f "$1" ] && [ -x "$1" ]; then korvel=$1; else games+=("$1"); fi
        shift
        ;;
    esac
done
shared=${KORVEL_SHARED_GAMES:-$here/../shared/games}
[ ${#games[@]} -gt 0 ] || games=("$shared/demoquest" "$shared/ltec")
command -v cc >/dev/null || { echo "headless_start: cc is missing (tools/dev.sh installs it)" >&2; exit 2; }
[ -x "$korvel" ] || { echo "headless_start: no korvel program at $korvel" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/start_probe" "$here/bench/start_probe.c"
# Korvel's settings of whoever runs this stay out of the figures.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME"

for game in "${games[@]}"; do
    name=$(basename "$game")
    if [ ! -e "$game" ]; then
        echo "headless.$name skipped: $game is not there"
        continue
    fi
    read -r wall rss rss_max < <("$work/start_probe" "$runs" "$korvel" --headless --ticks 1 "$game")
    echo "headless.$name.start $wall ms (goal < 3)"
    echo "headless.$name.peak_rss $rss MB, at most $rss_max (goal < 4)"
done
