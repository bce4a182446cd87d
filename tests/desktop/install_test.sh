#!/bin/sh
# Installs the build into a temporary staging folder and runs the installed
# game from another folder: every file lies where a desktop looks for it, the
# desktop entry and the software centre's description pass their validators,
# and the program finds its data from where it is installed.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -eu
build=$1
source=$2
id=com.halvane.presidium
work=$(mktemp -d "${TMPDIR:-/tmp}/presidium-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
    echo "install test: $*" >&2
    exit 1
}

DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >"$work/install.log"
root="$work/stage/usr"
for f in bin/presidium share/presidium/themes.json share/presidium/game_resource.json \
    share/presidium/daily_rewards.json share/presidium/quests.json \
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml; do
    [ -f "$root/$f" ] || fail "$f is not installed"
done
for s in 48 64 128 256 512; do
    png="$root/share/icons/hicolor/${s}x${s}/apps/$id.png"
    [ -f "$png" ] || fail "no ${s} px icon"
    size=$(python3 -c 'import struct, sys
d = open(sys.argv[1], "rb").read(24)
assert d[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
print("%dx%d" % struct.unpack(">II", d[16:24]))' "$png") || fail "the ${s} px icon is not a PNG"
    [ "$size" = "${s}x${s}" ] || fail "the ${s} px icon is $size"
done

desktop-file-validate "$root/share/applications/$id.desktop" || fail "desktop-file-validate refuses the desktop entry"
appstreamcli validate --no-net --strict "$root/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log" >&2; fail "appstreamcli refuses the metainfo"; }

# Nothing of this tree is compiled into the program to find its data with.
if grep -q -F "$source/assets" "$root/bin/presidium"; then fail "the program names the source tree's assets"; fi

mkdir "$work/elsewhere"
cd "$work/elsewhere"
unset PRESIDIUM_ASSETS
printf '0.5 tap AcceptButton\n1 tap MapItem 0\n' >first.txt
"$root/bin/presidium" --headless --data-dir "$work/data" --seconds 3 --script first.txt --screenshot board.png \
    >"$work/run.log" 2>&1 || { cat "$work/run.log" >&2; fail "the installed game did not run"; }
[ -s board.png ] || fail "the installed game wrote no screenshot"
[ -s "$work/data/prefs.sqlite3" ] || fail "the installed game saved nothing"

version=$("$root/bin/presidium" --version)
echo "$version" | grep -q -E '^Presidium [0-9]+\.[0-9]+\.[0-9]+( \(revision [0-9a-f]+\))?$' ||
    fail "--version printed '$version'"

# No display: one line, status 2, and no data folder made.
for driver in "" offscreen dummy; do
    set +e
    if [ -n "$driver" ]; then
        env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER="$driver" "$root/bin/presidium" \
            --data-dir "$work/nodisplay" >"$work/out" 2>"$work/err"
    else
        env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$root/bin/presidium" \
            --data-dir "$work/nodisplay" >"$work/out" 2>"$work/err"
    fi
    status=$?
    set -e
    [ "$status" -eq 2 ] || fail "without a display ($driver) the game ended with $status"
    [ "$(cat "$work/err")" = "presidium: no display to open a window on: run it on a desktop, or use --headless" ] ||
        fail "without a display ($driver) the game said: $(cat "$work/err")"
    [ ! -e "$work/nodisplay" ] || fail "without a display ($driver) the game made its data folder"
done
echo "install test: passed"
