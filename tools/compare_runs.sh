#!/usr/bin/env bash
# Plays every game of a games folder with two builds of korvel and compares
# what they leave: the state files and screen shots of scripted headless runs,
# the sound of each run in both sound modes, and every picture rendered at
# both resolutions and as priority bands. For a change meant to alter
# nothing, build korvel before and after it and run
#
#   tools/compare_runs.sh OLD_KORVEL NEW_KORVEL [GAMES_FOLDER]
#
# GAMES_FOLDER defaults to ../shared/games beside the repository. Prints
# one line per game and run, and every file that differs; the status is 0
# when both builds left the same bytes, 1 when some file differs, 2 on bad
# arguments.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
    echo "usage: $0 OLD_KORVEL NEW_KORVEL [GAMES_FOLDER]" >&2
    exit 2
fi
old=$(realpath "$1") new=$(realpath "$2")
games=${3:-$here/../shared/games}
for program in "$old" "$new"; do
    [ -x "$program" ] || { echo "$0: $program is not a program" >&2; exit 2; }
done
[ -d "$games" ] || { echo "$0: no games folder at $games" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The runs: a name and the script, one command a line. Each takes shots and
# state files on the way, so a difference shows where it began.
declare -A scripts
scripts[start]='wait 30
shot a.png
state a.json
key Enter
wait 30
key Enter
wait 60
shot b.png
state b.json'
scripts[play]='wait 40
key Enter
wait 40
key Enter
wait 40
key Enter
wait 40
type look
key Enter
wait 40
shot a.png
state a.json
key Enter
wait 20
type look around
key Enter
wait 40
key Enter
wait 20
type get all
key Enter
wait 40
key Esc
wait 10
shot b.png
state b.json
key Right
wait 40
key Down
wait 40
key Left
wait 40
key Up
wait 40
shot c.png
state c.json
click 200 120
wait 80
shot d.png
state d.json
key Tab
wait 20
shot e.png
key Esc
wait 20
key Esc
wait 10
shot f.png
state f.json'
scripts[long]='wait 60
key Enter
wait 60
key Enter
wait 60
key Enter
wait 2000
shot a.png
state a.json'

# One build, one game: every run and every picture into folder $3.
play_all() {
    local program=$1 game=$2 out=$3
    mkdir -p "$out/home/config"
    for run in "${!scripts[@]}"; do
        for sound in korvel pcjr; do
            local dir="$out/$run-$sound"
            mkdir -p "$dir"
            printf '%s\n' "${scripts[$run]}" >"$dir/script"
            (cd "$dir" && HOME="$out/home" XDG_CONFIG_HOME="$out/home/config" \
                "$program" --headless --seed 1 --sound "$sound" --script script --wav sound.wav \
                --shot end.png --state end.json "$game" >stdout 2>stderr; echo $? >status)
            rm "$dir/script"
        done
    done
    for kind in "" --hires --priority; do
        local dir="$out/pictures${kind}"
        mkdir -p "$dir"
        "$program" --render-picture all --out "$dir" $kind "$game" >/dev/null 2>&1
        echo $? >"$dir/status"
    done
}

different=0
for game in "$games"/*/; do
    game=${game%/}
    name=$(basename "$game")
    play_all "$old" "$game" "$work/old/$name"
    play_all "$new" "$game" "$work/new/$name"
    changed=$(diff -rq "$work/old/$name" "$work/new/$name" 2>&1 | sed "s|$work/||g")
    files=$(find "$work/old/$name" -type f | wc -l)
    if [ -z "$changed" ]; then
        echo "$name: the same ($files files)"
    else
        echo "$name: DIFFERENT"
        echo "$changed" | sed 's/^/  /'
        different=1
    fi
done
exit $different
