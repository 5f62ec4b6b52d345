#!/usr/bin/env bash
# Checks the Debian package as a player's machine would get it: unpacked into
# a scratch root with dpkg -x, its programs run from there and find their data
# beside them, its manuals, menu entry and software-centre description pass
# their validators, lintian finds nothing to say against it (beyond the
# overrides it installs, each with its reason), and it depends on the
# packages of every library it links.
#
#   tests/package/package_test.sh KORVEL.deb BUILD_FOLDER
#
# BUILD_FOLDER is the build the package was made from: its korvel plays the
# same game beside the installed one. The real-game check needs the shared
# games (../shared/games beside the repository, or the folder
# KORVEL_SHARED_GAMES names) and is skipped without them.
set -uo pipefail

deb=$1 build=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
games="${KORVEL_SHARED_GAMES:-$here/../shared/games}"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root="$scratch/root"

passed=0 failed=0 skipped=0
pass() { passed=$((passed + 1)); }
fail() { failed=$((failed + 1)); printf 'FAIL %s\n' "$1"; [ -z "${2:-}" ] || printf '%s\n' "$2" | sed 's/^/     /'; }
# check NAME COMMAND...: the command must succeed and print nothing.
check() {
    local name=$1 output
    shift
    if output=$("$@" 2>&1) && [ -z "$output" ]; then pass; else fail "$name" "$output"; fi
}

# Runs an unpacked program with a home of its own, so no real settings are
# read or written.
run_in_root() {
    env HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" "$@"
}

if ! dpkg -x "$deb" "$root"; then
    echo "FAIL $deb cannot be unpacked"
    echo "0 passed, 1 failed"
    exit 1
fi
mkdir -p "$scratch/home"
version=$(dpkg-deb -f "$deb" Version)

# The control fields.
[ "$(dpkg-deb -f "$deb" Package)" = korvel ] && pass || fail "the package is not named korvel"
[ "$(basename "$deb")" = "korvel_${version}_$(dpkg --print-architecture).deb" ] && pass \
    || fail "$(basename "$deb") is not named for its version $version"
[ "$(run_in_root "$root/usr/games/korvel" --version)" = "Korvel $version" ] && pass \
    || fail "usr/games/korvel --version does not say $version"
[[ "$(dpkg-deb -f "$deb" Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] && pass \
    || fail "the Maintainer field is not \"Name <address>\": $(dpkg-deb -f "$deb" Maintainer)"

# lintian: no error and no warning; what it would say and may not is in
# the overrides file, each with its reason.
# (As root it says it would rather not be; that is no finding.)
status=0
output=$(lintian --fail-on error,warning "$deb" 2>&1) || status=$?
output=$(grep -v 'running with root privileges is not recommended' <<<"$output")
[ "$status" -eq 0 ] && [ -z "$output" ] && pass || fail "lintian $(basename "$deb")" "$output"

# Every file of the install tree.
for file in usr/games/korvel usr/bin/agi-pack usr/bin/korvel-make usr/share/korvel/korvel.conf \
    usr/share/korvel/demo/LOGDIR usr/share/korvel/demo/VOL.0 usr/share/korvel/demo/WORDS.TOK \
    usr/share/korvel/demo/OBJECT usr/share/man/man6/korvel.6.gz usr/share/man/man1/agi-pack.1.gz \
    usr/share/man/man1/korvel-make.1.gz usr/share/doc/korvel/copyright usr/share/doc/korvel/changelog.gz \
    usr/share/doc/korvel/README.md usr/share/doc/korvel/authoring.md usr/share/doc/korvel/commands.md \
    usr/share/applications/korvel.desktop usr/share/icons/hicolor/scalable/apps/korvel.svg \
    usr/share/icons/hicolor/256x256/apps/korvel.png usr/share/metainfo/org.korvel.korvel.metainfo.xml; do
    [ -s "$root/$file" ] && pass || fail "$file is missing from the package"
done

# Every program starts from the scratch root: its libraries are all there.
for program in "$root"/usr/games/* "$root"/usr/bin/*; do
    if output=$(run_in_root "$program" --help 2>&1) && [[ "$output" == *"${program##*/}"* ]]; then pass
    else fail "${program#"$root"/} --help" "$output"
    fi
done

# The PNG icon is 256x256: its IHDR chunk holds the width and the height.
png="$root/usr/share/icons/hicolor/256x256/apps/korvel.png"
size=$(od -An -tu1 -j16 -N8 "$png" 2>/dev/null | tr -s ' ' | sed 's/^ //')
[ "$size" = "0 0 1 0 0 0 1 0" ] && pass || fail "the PNG icon is not 256x256 (IHDR size bytes: $size)"

# Each library the programs link comes from a package the package depends on.
depends=" $(dpkg-deb -f "$deb" Depends | sed -E 's/ \([^)]*\)//g; s/ *[,|] */ /g') "
# The package that holds a library, whichever of /lib and /usr/lib dpkg has it under.
library_owner() {
    local path=$1 candidate
    for candidate in "$path" "${path#/usr}" "/usr$path"; do
        dpkg -S "$candidate" 2>/dev/null | head -1 | cut -d: -f1 && return
    done
}
for program in "$root"/usr/games/* "$root"/usr/bin/*; do
    for library in $(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }'); do
        path=$(ldconfig -p | awk -v lib="$library" '$1 == lib && /x86-64/ { print $NF; exit }')
        owner=$(library_owner "$path")
        if [ -n "$owner" ] && [[ "$depends" == *" $owner "* ]]; then pass
        else fail "${program#"$root"/} needs $library (${owner:-no package found}), not in Depends:$depends"
        fi
    done
done

# korvel loads SDL when its window opens and libzip when a zip game is
# opened (src/platform/sdl/sdl_library.cpp, src/resources/zip_library_posix.cpp),
# so that a headless run of a game folder loads neither: it must not link
# them, and their packages must be in Depends too.
korvel_needs=" $(objdump -p "$root/usr/games/korvel" | awk '$1 == "NEEDED" { printf "%s ", $2 }') "
for library in libSDL2-2.0.so.0 libzip.so.4; do
    grep -aq "$library" "$root/usr/games/korvel" || fail "korvel no longer names $library: update this check"
    if [[ "$korvel_needs" == *" $library "* ]]; then fail "korvel links $library, which it loads when needed"
    else pass
    fi
    owner=$(library_owner "$(ldconfig -p | awk -v lib="$library" '$1 == lib && /x86-64/ { print $NF; exit }')")
    if [ -n "$owner" ] && [[ "$depends" == *" $owner "* ]]; then pass
    else fail "korvel loads $library (${owner:-no package found}), not in Depends:$depends"
    fi
done

# The validators.
check "desktop-file-validate" desktop-file-validate "$root/usr/share/applications/korvel.desktop"
metainfo="$root/usr/share/metainfo/org.korvel.korvel.metainfo.xml"
if output=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1); then pass
else fail "appstreamcli validate" "$output"
fi
if output=$(appstreamcli validate-tree --no-net "$root" 2>&1); then pass
else fail "appstreamcli validate-tree" "$output"
fi
# The newest release the description lists is the one packaged.
release=$(grep -o '<release version="[^"]*"' "$metainfo" | head -1 | cut -d'"' -f2)
[ "$release" = "$version" ] && pass || fail "the newest release in the metainfo is $release, the package is $version"
# Every manual page of docs/ is installed as it is written there, reads
# without a warning from man, and gives mandb its name and summary for
# whatis and apropos.
for page in "$here"/docs/*.[1-8]; do
    name=${page##*/}
    installed="$root/usr/share/man/man${name##*.}/$name.gz"
    zcat "$installed" 2>/dev/null | cmp -s - "$page" && pass || fail "$name is not installed as docs/$name"
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$installed" 2>"$scratch/man-errors")
    [ $? -eq 0 ] && [ ! -s "$scratch/man-errors" ] && [ -n "$text" ] && pass \
        || fail "man --warnings -l $name.gz" "$(cat "$scratch/man-errors")"
    whatis=$(lexgrog "$installed" 2>&1)
    [[ "$whatis" == *": \"${name%.*} - "* ]] && pass || fail "lexgrog finds no whatis line in $name.gz" "$whatis"
done
manual=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$root/usr/share/man/man6/korvel.6.gz" 2>/dev/null)
# korvel's manual names the tools.
for tool in "agi-pack(1)" "korvel-make(1)"; do
    grep -qF "$tool" <<<"$manual" && pass || fail "korvel(6) does not name $tool in SEE ALSO"
done
# korvel-make's describes every command its --help lists.
make_manual=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$root/usr/share/man/man1/korvel-make.1.gz" 2>/dev/null)
for command in $(run_in_root "$root/usr/bin/korvel-make" --help | awk '/^  [a-z]+ / { print $1 }'); do
    grep -qE "^       $command " <<<"$make_manual" && pass || fail "korvel-make(1) does not describe $command"
done
# agi-pack's describes every option its --help lists.
pack_manual=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$root/usr/share/man/man1/agi-pack.1.gz" 2>/dev/null)
for option in $(run_in_root "$root/usr/bin/agi-pack" --help | grep -oE '^  --[a-z-]+'); do
    grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" <<<"$pack_manual" && pass || fail "agi-pack(1) does not describe $option"
done
# korvel's describes every option --help lists.
for option in $(run_in_root "$root/usr/games/korvel" --help | grep -oE '^  --[a-z-]+'); do
    grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" <<<"$manual" && pass || fail "the manual does not describe $option"
done
# The menu entry starts the installed program and shows the installed icon.
grep -qx 'Exec=korvel %f' "$root/usr/share/applications/korvel.desktop" && pass || fail "the menu entry runs no korvel %f"
grep -qx 'Icon=korvel' "$root/usr/share/applications/korvel.desktop" && pass || fail "the menu entry shows no korvel icon"

# The unpacked korvel finds the demo game beside it and plays it to the end.
if run_in_root "$root/usr/games/korvel" --headless --demo --script "$here/demo/WALKTHROUGH" \
    --state "$scratch/demo.json" >"$scratch/demo.out" 2>&1 && grep -q 'THE END' "$scratch/demo.json"; then pass
else fail "korvel --headless --demo --script demo/WALKTHROUGH" "$(cat "$scratch/demo.out")"
fi

# The unpacked korvel plays a shared game as the build's own does, and knows
# it from the list in share/korvel beside its bin folder; without that list
# it would not.
if [ -d "$games/demoquest" ]; then
    run_game() {  # BINARY NAME
        run_in_root "$1" --headless --ticks 100 --seed 1 --state "$scratch/$2.json" --log "$scratch/$2.log" \
            "$games/demoquest" >"$scratch/$2.out" 2>&1
    }
    if run_game "$root/usr/games/korvel" installed && run_game "$build/korvel" built; then pass
    else fail "korvel --headless --ticks 100 on demoquest" "$(cat "$scratch"/installed.out "$scratch"/built.out 2>/dev/null)"
    fi
    grep -q '"room"' "$scratch/installed.json" && cmp -s "$scratch/installed.json" "$scratch/built.json" && pass \
        || fail "the installed korvel's state after 100 ticks differs from the build's" \
                "$(diff "$scratch/installed.json" "$scratch/built.json" | head -20)"
    grep -q 'Computed CRC' "$scratch/installed.log" && ! grep -q 'Unknown v2 Sierra game' "$scratch/installed.log" \
        && pass || fail "the installed korvel did not know demoquest from share/korvel/korvel.conf" \
                        "$(head -5 "$scratch/installed.log")"
    mv "$root/usr/share/korvel/korvel.conf" "$scratch/korvel.conf"
    run_game "$root/usr/games/korvel" unlisted
    grep -q 'Unknown v2 Sierra game' "$scratch/unlisted.log" && pass \
        || fail "without share/korvel/korvel.conf the installed korvel still knew demoquest"
    mv "$scratch/korvel.conf" "$root/usr/share/korvel/korvel.conf"
else
    echo "SKIP the installed korvel on a shared game: $games/demoquest is not there"
    skipped=$((skipped + 1))
fi

echo "package: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
