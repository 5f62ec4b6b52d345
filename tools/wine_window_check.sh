#!/usr/bin/env bash
# Plays the Windows build in its own window under Wine on a virtual X display:
#
#   tools/wine_window_check.sh KORVEL_EXE
#
# 1. DemoQuest (from ../shared/games beside the repository, or the folder
#    KORVEL_SHARED_GAMES names) opens a window
#    named "Korvel — DemoQuest" (the title the game list beside the program
#    gives it) that shows the game's first room with its status line;
#    "look" and Enter typed into it bring up the answer's message box, Esc
#    the menu bar; Alt+F4 closes it and the program ends with status 255. Its sound goes to the
#    wave-out device, which Wine plays into ALSA's null device here. Its
#    settings hold a place off the screen, which it ignores; moved and
#    resized with xdotool before the close, it writes the client area's
#    size and place into them.
# 2. Started without a folder in an empty folder, the shell's folder browser
#    opens; Esc cancels it (LastFolder held a value too long for a path
#    before), leaving the window named "Korvel" alone, which closes with 255, and LastFolder is empty after.
#    Given the settings the first run left, its window opens at the same
#    size and place as the first one closed at.
#    This run has the machine's own sound, none on a build machine: then
#    the silent driver must take over.
# Exits 77 (skipped) with a message when the games, Wine, Xvfb, xdotool or
# ImageMagick are missing; screenshots and logs stay in the work folder.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exe=$(realpath -m "${1:?usage: tools/wine_window_check.sh KORVEL_EXE}")
game="${KORVEL_SHARED_GAMES:-$here/../shared/games}/demoquest"
work="$(dirname "$exe")/wine-window-check"

skip() { echo "wine window check skipped: $*"; exit 77; }
[ -f "$exe" ] || skip "$exe is not built"
[ -d "$game" ] || skip "no shared games at $game"
for tool in wine Xvfb xdotool import convert compare; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done

rm -rf "$work/run"
mkdir -p "$work/run/empty"
# The test command's own prefix when it has one, else one beside the program.
export WINEPREFIX="${WINEPREFIX:-$work/prefix}" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

failed=0
fail() { echo "FAIL: $*"; failed=1; }
ok() { echo "ok:   $*"; }

xvfb_pid=""
cleanup() {
    wineserver -k 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

# A display number nobody uses: a random one far above the usual few, as the
# lowest free number is often one a test's server has just given up and is
# still stopping on. A number in use makes Xvfb end at once; another is tried.
for _ in $(seq 16); do
    : >"$work/run/display"
    Xvfb ":$((1000 + RANDOM % 29000))" -displayfd 3 -screen 0 1024x768x24 -nolisten tcp \
        3>"$work/run/display" >"$work/run/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 80); do
        [ -s "$work/run/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.25
    done
    [ -s "$work/run/display" ] && break
    kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
done
[ -s "$work/run/display" ] || skip "Xvfb did not start (see $work/run/xvfb.log)"
export DISPLAY=":$(head -1 "$work/run/display")"

[ -f "$WINEPREFIX/system.reg" ] || wine wineboot -i >"$work/run/wineboot.log" 2>&1

# Waits up to $2 seconds for a visible window named $1; prints its id.
wait_window() {
    local id
    for _ in $(seq $(( $2 * 4 ))); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.25
    done
    return 1
}

# Starts the program in the background: $1 the folder to run in, $2 the name
# of its log and status files, then its arguments. START_ENV may hold
# variables for the run. Its settings are in the folder config-$2/korvel, as Wine
# gives a program the prefix's profile folder for its home.
start() {
    local folder=$1 name=$2
    shift 2
    rm -f "$work/run/$name.status"
    (cd "$folder" && status=0 && env ${START_ENV:-} XDG_CONFIG_HOME="Z:$work/run/config-$name" \
        wine "$exe" --log "$work/run/$name.log" "$@" \
        >"$work/run/$name.out" 2>&1 || status=$?; echo "$status" >"$work/run/$name.status") &
}

# The sound output the run named $1 logged: $2 "device" when it must have
# opened the wave-out device, "any" when having none is fine too.
check_sound() {
    local log="$work/run/$1.log"
    if grep -q "^sound: Win32 native sound output configured" "$log"; then
        ok "$1: wave-out sound: $(grep -m1 '^sound_win32: Audio device' "$log" | tr -d '\r')"
    elif [ "$2" = any ] && grep -q "^sound_win32: waveOutOpen() error" "$log" &&
         grep -q "^sound: Dummy sound driver configured" "$log"; then
        ok "$1: no wave-out device, the silent driver plays"
    else
        fail "$1: no sound output configured (see $log)"
    fi
}

# Waits up to 15 s for the run named $1 to end; prints its exit status.
wait_exit() {
    for _ in $(seq 60); do
        [ -s "$work/run/$1.status" ] && { cat "$work/run/$1.status"; return 0; }
        sleep 0.25
    done
    echo "still running after 15 s"
}

colours() { convert "$1" -format %k info:; }
# Mean brightness (0..1) of a band of the window.
brightness() { convert "$1" -crop "$2" +repage -colorspace Gray -format "%[fx:mean]" info:; }
# Pixels that differ between two shots within a band.
changed_pixels() {
    convert "$1" -crop "$3" +repage "$work/run/band-a.png"
    convert "$2" -crop "$3" +repage "$work/run/band-b.png"
    compare -metric AE "$work/run/band-a.png" "$work/run/band-b.png" null: 2>&1 || true
}

# Shoots the window into AFTER once a second, for up to 10 s, until at least
# MIN pixels of BAND differ from BEFORE; prints the count, and fails when the
# change never came.
wait_change() {
    local window=$1 before=$2 after=$3 band=$4 min=$5 changed=0
    for _ in $(seq 10); do
        sleep 1
        import -window "$window" "$after"
        changed=$(changed_pixels "$before" "$after" "$band")
        awk "BEGIN { exit !(${changed:-0} + 0 >= $min) }" 2>/dev/null && { echo "$changed"; return 0; }
    done
    echo "${changed:-0}"
    return 1
}

# The status line is frame row 0..7: window rows 0..19, light with dark text.
STATUS_BAND=640x18+0+0
# Where DemoQuest's message box opens over the room: the answer to "look"
# covers some 27000 of its pixels, the room's own animation under 1000.
MESSAGE_BAND=640x200+0+140

# The window's client area as the X server has it, "WIDTHxHEIGHT+X+Y": Wine
# leaves its frame to the window manager, so the X window is the client area.
geometry() {
    local WIDTH HEIGHT X Y SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "${WIDTH}x${HEIGHT}+${X}+${Y}"
}

# --- 1. the window, the keys and the close ----------------------------------
# ALSA's null device, through a home folder of the run's own.
mkdir -p "$work/run/home"
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$work/run/home/.asoundrc"
mkdir -p "$work/run/config-game/korvel"
printf 'WindowPosition=5000,5000\n' >"$work/run/config-game/korvel/settings"
START_ENV="HOME=$work/run/home" start "$work/run" game "$game"
game_title="Korvel — DemoQuest"
if window=$(wait_window "^$game_title\$" 30); then
    ok "a window named \"$game_title\" opened"
    opened_at=$(geometry "$window")
    read -r w h x y <<<"$(tr 'x+' '  ' <<<"$opened_at")"
    if [ "$w$h" = 640480 ] && [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ "$x" -le 384 ] && [ "$y" -le 288 ]; then
        ok "WindowPosition=5000,5000, off the screen, was ignored: the window opened at $opened_at"
    else
        fail "with WindowPosition=5000,5000 the window opened at $opened_at, not on the 1024x768 screen"
    fi
    # The first key passes the title picture (and an unknown-game notice,
    # when the game list is not found) until the room with its status line shows.
    shot="$work/run/room.png"
    for _ in $(seq 8); do
        sleep 1.5
        import -window "$window" "$shot"
        awk "BEGIN { exit !($(brightness "$shot" "$STATUS_BAND") > 0.5) }" && break
        xdotool windowfocus --sync "$window" key Return
    done
    n=$(colours "$shot")
    light=$(brightness "$shot" "$STATUS_BAND")
    mean=$(brightness "$shot" 640x480+0+0)
    if [ "$n" -ge 6 ] && awk "BEGIN { exit !($light > 0.5 && $mean > 0.05) }"; then
        ok "the room shows: $n colours, status line brightness $light, picture brightness $mean"
    else
        fail "no room with a status line: $n colours, status line brightness $light, picture brightness $mean (see $shot)"
    fi

    xdotool windowfocus --sync "$window" type --delay 60 "look"
    xdotool windowfocus --sync "$window" key Return
    if changed=$(wait_change "$window" "$shot" "$work/run/answer.png" "$MESSAGE_BAND" 10000); then
        ok "\"look\" brought up the answer: $changed pixels changed in the message box area"
    else
        fail "\"look\" changed ${changed:-no} pixels in the message box area (see $work/run/answer.png)"
    fi

    # Esc is a key of the key table, not a character: it opens the menu bar
    # over the status line (some 9000 pixels of the band change).
    xdotool windowfocus --sync "$window" key Return
    sleep 1
    import -window "$window" "$work/run/before-menu.png"
    xdotool windowfocus --sync "$window" key Escape
    if changed=$(wait_change "$window" "$work/run/before-menu.png" "$work/run/menu.png" "$STATUS_BAND" 3000); then
        ok "Esc opened the menu bar: $changed pixels of the status line changed"
    else
        fail "Esc changed ${changed:-no} pixels of the status line (see $work/run/menu.png)"
    fi
    xdotool windowfocus --sync "$window" key Escape

    xdotool windowmove "$window" 120 90 windowsize "$window" 800 600
    closed_at=$(geometry "$window")
    xdotool windowfocus --sync "$window" key alt+F4
    status=$(wait_exit game)
    [ "$status" = 255 ] && ok "closing the window ended with 255" || fail "closing the window ended with $status"
    check_sound game device
    kept=$(grep -hE '^Window(Size|Position)=' "$work/run/config-game/korvel/settings" | sort | tr '\n' ' ' || true)
    if [ "$closed_at" = 800x600+120+90 ] && [ "$kept" = "WindowPosition=120,90 WindowSize=800x600 " ]; then
        ok "moved and resized to $closed_at, the settings keep $kept"
    else
        fail "moved and resized to $closed_at (800x600+120+90 asked), the settings keep ${kept:-nothing}"
    fi
else
    fail "no window named \"$game_title\" within 30 s: $(xdotool search --name . getwindowname %@ 2>/dev/null | tr '\n' ' ')"
fi

# --- 2. the folder browser and LastFolder -----------------------------------
wine reg add 'HKCU\SOFTWARE\Vandrel' /v LastFolder /t REG_SZ /d "Z:\\$(printf 'x%.0s' $(seq 600))" /f \
    >/dev/null 2>&1
mkdir -p "$work/run/home-without-sound" "$work/run/config-chooser/korvel"
cp "$work/run/config-game/korvel/settings" "$work/run/config-chooser/korvel/settings" 2>/dev/null || true
START_ENV="HOME=$work/run/home-without-sound" start "$work/run/empty" chooser
if browser=$(wait_window "Browse" 30); then
    ok "the folder browser opened"
    import -window root "$work/run/browser.png"
    xdotool windowfocus --sync "$browser" key Escape
    if window=$(wait_window "^Korvel\$" 15); then
        ok "without a game the window is named \"Korvel\""
        reopened_at=$(geometry "$window")
        [ "$reopened_at" = "${closed_at:-}" ] && ok "the next start opened at $reopened_at, where the first closed" \
            || fail "the next start opened at $reopened_at, the first closed at ${closed_at:-?}"
        sleep 1
        xdotool windowfocus --sync "$window" key alt+F4
    else
        fail "after the cancel no window named \"Korvel\" within 15 s"
    fi
    status=$(wait_exit chooser)
    [ "$status" = 255 ] && ok "after the cancel, closing the window ended with 255" \
        || fail "after the cancel the run ended with $status"
    value=$(wine reg query 'HKCU\SOFTWARE\Vandrel' /v LastFolder 2>/dev/null | tr -d '\r' |
            awk '$1 == "LastFolder" { $1 = ""; $2 = ""; gsub(/ /, ""); print "[" $0 "]" }')
    [ "$value" = "[]" ] && ok "LastFolder is empty after the cancel" || fail "LastFolder after the cancel: ${value:-missing}"
    check_sound chooser any
else
    fail "no folder browser within 30 s"
fi

[ "$failed" = 0 ] || { echo "logs and screenshots: $work/run"; exit 1; }
