#!/usr/bin/env bash
# Runs Korvel in a real window on a virtual X display (Xvfb) under a small
# window manager and drives it with xdotool, for checks by eye: each shot is
# the whole display, as a player would see it.
#
#   tools/window_check.sh [--wm NAME] [--screen WxH] OUT_DIR GAME_FOLDER [KORVEL OPTIONS] -- STEP...
#
# NAME: a window manager Debian packages under that name and command
# (openbox, the default; fluxbox, icewm) or "none". The screen is 1024x768
# unless --screen says otherwise. Steps, each one argument:
#   "sleep S"       wait S seconds
#   "key NAME"      one key, in xdotool's names (Escape, Return, alt+Return)
#   "click X Y"     a quick left click at window pixel (X, Y): pressed and
#                   let go at once
#   "down X Y", "move X Y", "up"
#                   the left button pressed at, moved to, let go
#   "shot NAME"     write OUT_DIR/NAME.png
# The Korvel binary is build/debug/korvel unless KORVEL names another. The
# packages it needs are installed the first time.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
wm=openbox
screen=1024x768
while [ $# -gt 1 ]; do
    case $1 in
    --wm) wm=$2; shift 2 ;;
    --screen) screen=$2; shift 2 ;;
    *) break ;;
    esac
done
[ $# -ge 2 ] || { sed -n '6,19p' "$0" >&2; exit 2; }
out=$1 game=$2
shift 2
options=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do options+=("$1"); shift; done
[ $# -gt 0 ] && shift
korvel=${KORVEL:-$here/build/debug/korvel}

packages=(xvfb xdotool imagemagick)
[ "$wm" = none ] || packages+=("$wm")
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi

mkdir -p "$out"
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
export DISPLAY=:$display

# Korvel ends before the X server goes: a window whose server vanishes
# leaves the program in Xlib's exit path, where a sanitizer build can hang.
pids=()
korvel_pid=
stop_all() {
    if [ -n "$korvel_pid" ]; then
        kill "$korvel_pid" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$korvel_pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$korvel_pid" 2>/dev/null || true
    fi
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    if [ -n "${home:-}" ]; then rm -rf "$home"; fi
}
trap stop_all EXIT

Xvfb "$DISPLAY" -screen 0 "${screen}x24" -nolisten tcp >"$out/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
if [ "$wm" != none ]; then
    "$wm" >"$out/wm.log" 2>&1 &
    pids+=($!)
    sleep 1
fi

home=$(mktemp -d)
HOME=$home XDG_CONFIG_HOME=$home "$korvel" --no-sound "${options[@]}" "$game" >"$out/korvel.log" 2>&1 &
korvel_pid=$!
window=$(xdotool search --sync --onlyvisible --name '^Korvel' | head -n 1)
echo "window $window: $(xdotool getwindowgeometry "$window" | tr '\n' ' ')"

for step in "$@"; do
    read -r what a b <<<"$step"
    case $what in
    sleep) sleep "$a" ;;
    key) xdotool windowfocus --sync "$window" key "$a" ;;
    click) xdotool mousemove --window "$window" "$a" "$b" click 1 ;;
    down) xdotool mousemove --window "$window" "$a" "$b" mousedown 1 ;;
    move) xdotool mousemove --window "$window" "$a" "$b" ;;
    up) xdotool mouseup 1 ;;
    shot) import -window root "$out/$a.png" ;;
    *) echo "unknown step: $step" >&2; exit 2 ;;
    esac
done
echo "window $window: $(xdotool getwindowgeometry "$window" | tr '\n' ' ')"
