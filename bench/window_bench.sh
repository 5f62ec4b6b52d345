#!/usr/bin/env bash
# What the window costs while a game is played: CPU of one core while ego
# stands in the first room and while ego walks, peak resident memory (in
# millions of bytes) at each scale, the time from start to the first frame
# with the room drawn, and to the room fully visible (the console that is
# open at start has slid away). Runs Korvel
# under its own virtual X display (Xvfb) and prints one line a figure:
#
#   NAME VALUE UNIT (goal GOAL)
#
#   bench/window_bench.sh [--korvel PROGRAM] [--seconds N] [--runs N] [--renderer NAME]
#                         [PROGRAM] [GAME_FOLDER...]
#
# PROGRAM is a Release build of korvel (default build/release/korvel, or
# $KORVEL), given with --korvel or as an argument that is a program rather
# than a folder (tools/dev.sh bench passes its own build). N seconds of
# standing and of walking are measured (default 20); the start-up time is
# the median of --runs starts (default 5); --renderer is handed to korvel
# (without it korvel chooses). The games default to ltec and rita of the
# shared games. CPU is the user and system
# time of the korvel process alone (/proc/PID/stat), so other work on the
# machine does not count against it.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
korvel=${KORVEL:-$here/build/release/korvel}
seconds=20
runs=5
renderer=()
games=()
while [ $# -gt 0 ]; do
    case "$1" in
    --korvel) korvel=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --renderer) renderer=(--renderer "$2"); shift 2 ;;
    -*) echo "window_bench: unknown option $1" >&2; exit 2 ;;
    *)
        if [ -f "$1" ] && [ -x "$1" ]; then korvel=$1; else games+=("$1"); fi
        shift
        ;;
    esac
done
[ ${#games[@]} -gt 0 ] || games=("${KORVEL_SHARED_GAMES:-$here/../shared/games}/ltec" "${KORVEL_SHARED_GAMES:-$here/../shared/games}/rita")

for tool in Xvfb xdotool convert cc; do
    command -v "$tool" >/dev/null || { echo "window_bench: $tool is missing (tools/dev.sh bench installs it)" >&2; exit 2; }
done
[ -x "$korvel" ] || { echo "window_bench: no korvel program at $korvel" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -o "$work/window_probe" "$here/bench/window_probe.c" -lX11

# A screen that holds the window at scale 8 (2560x1920).
Xvfb -displayfd 3 -screen 0 2600x2000x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "window_bench: Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$(cat "$work/display")"
# Korvel's settings of whoever runs this stay out of the figures.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME"

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

# CPU of process $1 over $2 seconds while $3 (a function) runs, in % of one core.
cpu_percent_during() {
    local pid=$1 span=$2 action=$3 before after
    before=$(cpu_ticks "$pid")
    "$action" "$span"
    after=$(cpu_ticks "$pid")
    awk -v t=$((after - before)) -v hz="$hz" -v s="$span" 'BEGIN {printf "%.2f", 100 * t / hz / s}'
}

stand() { sleep "$1"; }

# Ego turns round every two seconds, so it never stands at a wall for long.
walk() {
    local end=$((SECONDS + $1)) key=Left
    xdotool key --clearmodifiers Right
    while [ $SECONDS -lt "$end" ]; do
        sleep 2
        xdotool key --clearmodifiers "$key"
        if [ "$key" = Left ]; then key=Right; else key=Left; fi
    done
    xdotool key --clearmodifiers Left  # the last turn counts no further
    sleep 0.1
}

median() { sort -n | awk '{v[NR] = $1} END {if (NR == 0) print "n/a"; else print v[int((NR + 1) / 2)]}'; }

# Milliseconds from the start of korvel to the first frame with the room
# drawn and to the room fully visible, on one line.
first_frame_ms() {
    local game=$1 scale=$2 reference=$3 full=$4 probe_out=$work/probe start shown pid times=()
    "$work/window_probe" "$reference" $((320 * scale)) $((240 * scale)) 10000 "$full" >"$probe_out" &
    local probe=$!
    sleep 0.3
    start=$(date +%s%N)
    "$korvel" --scale "$scale" "${renderer[@]}" "$game" >/dev/null 2>&1 &
    pid=$!
    wait "$probe" || true
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    while read -r shown; do
        if [ "$shown" = -1 ]; then times+=(n/a); else times+=($(((shown - start) / 1000000))); fi
    done <"$probe_out"
    echo "${times[*]}"
}

line() { printf '%s %s %s (goal %s)\n' "$1" "$2" "$3" "$4"; }

for game in "${games[@]}"; do
    name=$(basename "$game")
    if [ ! -d "$game" ]; then
        echo "window_bench: $game is missing; skipping it" >&2
        continue
    fi
    # The first frame as a headless run draws it, and the room once the
    # console has gone (30 ticks, before the title changes), at the window's size.
    "$korvel" --headless --ticks 1 --shot "$work/$name.png" "$game" >/dev/null 2>&1
    "$korvel" --headless --ticks 30 --shot "$work/$name-full.png" "$game" >/dev/null 2>&1
    convert "$work/$name.png" -filter point -resize 640x480\! "rgb:$work/$name-2.rgb"
    convert "$work/$name-full.png" -filter point -resize 640x480\! "rgb:$work/$name-full-2.rgb"
    for _ in $(seq "$runs"); do first_frame_ms "$game" 2 "$work/$name-2.rgb" "$work/$name-full-2.rgb"; done >"$work/first"
    line "window.$name.first_frame" "$(awk '{print $1}' "$work/first" | median)" ms "<= 100"
    line "window.$name.room_visible" "$(awk '{print $2}' "$work/first" | median)" ms "<= 800"

    for scale in 2 8; do
        "$korvel" --scale "$scale" "${renderer[@]}" "$game" >/dev/null 2>&1 &
        pid=$!
        # Past the title and the first messages into the first room.
        sleep 2
        for _ in 1 2 3; do xdotool key --clearmodifiers Return; sleep 1.5; done
        sleep 2
        goal=1
        [ "$scale" = 8 ] && goal=3
        line "window.$name.scale$scale.standing_cpu" "$(cpu_percent_during "$pid" "$seconds" stand)" % "<= $goal"
        line "window.$name.scale$scale.walking_cpu" "$(cpu_percent_during "$pid" "$seconds" walk)" % "<= $goal"
        rss=$(awk '/^VmHWM:/ {printf "%.1f", $2 * 1024 / 1e6}' "/proc/$pid/status")
        line "window.$name.scale$scale.peak_rss" "$rss" MB "<= 20"
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
done
