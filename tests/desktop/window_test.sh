#!/bin/sh
# The game in a real window on an X server of its own: F11 (through a script's
# `key F11`) fills the screen and gives the window back, the next start opens
# the window as the last one left it, a size on the command line wins over
# it, a click that brings the window back to the front is a click in the
# game, a start without a sound card keeps the sound library's own error
# lines off the terminal, and a frame drawn and shown only where it changed
# leaves on the screen what the whole frame would (RENDER_TESTS, the render
# tests' program, in a window of its own).
#   window_test.sh PROGRAM [RENDER_TESTS]
set -eu
program=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/presidium-window.XXXXXX")
trap 'kill "${xvfb:-}" 2>/dev/null || :; rm -rf "$work"' EXIT
fail() {
    echo "window test: $*" >&2
    echo "window test: the screen was $(tr ' ' x <"$work/screen" 2>/dev/null), the window kept:" \
        "$(sqlite3 "$work/data/prefs.sqlite3" "select value from prefs where key = 'WINDOW'" 2>&1)" >&2
    grep -i 'window\|renderer\|display' "$work/log" >&2 || :
    exit 1
}
# The size the renderer draws at, from the run's log.
drawn() {
    sed -n 's/^\[info\] Renderer .* (\([0-9]*x[0-9]*\))$/\1/p' "$work/log" | head -n 1
}
# An X server of the run's own. Xvfb picks a free display number itself and
# writes it once it listens (-displayfd), so tests started at the same moment,
# here or in another checkout, never race for one as `xvfb-run -a` does. It
# does not reset when its last client leaves (-noreset): a server in reset
# refuses connections, and the game's display check and xdotool both leave
# just before the game connects.
with_x() {
    rm -f "$work/display"
    Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb=$!
    waited=0
    until [ -s "$work/display" ]; do
        if ! kill -0 "$xvfb" 2>/dev/null || [ "$waited" -ge 200 ]; then
            cat "$work/xvfb.log" >&2
            fail "no X server started"
        fi
        sleep 0.05
        waited=$((waited + 1))
    done
    status=0
    DISPLAY=":$(tr -d '\n' <"$work/display")" "$@" || status=$?
    kill "$xvfb" 2>/dev/null || :
    wait "$xvfb" 2>/dev/null || :
    return "$status"
}
run() {
    with_x sh -c 'xdotool getdisplaygeometry >"$0"; exec "$@"' \
        "$work/screen" "$program" --data-dir "$work/data" --seconds 1.5 --verbose "$@" \
        >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "the game failed ($*)"; }
}
screen() {
    tr ' ' x <"$work/screen"
}
printf '0.5 key F11\n' >"$work/f11.txt"

run --script "$work/f11.txt"
[ "$(drawn)" = "540x960" ] || fail "a first start drew at $(drawn), not 540x960"
run --screenshot "$work/full.png"
# The frame is the drawable's own size, pixel for pixel: nothing drawn smaller and scaled up.
shot=$(python3 -c 'import struct, sys
print("%dx%d" % struct.unpack(">II", open(sys.argv[1], "rb").read(24)[16:24]))' "$work/full.png")
[ "$shot" = "$(drawn)" ] || fail "the frame is $shot, the drawable $(drawn)"
[ "$(drawn)" = "$(screen)" ] || fail "a start after F11 drew at $(drawn), not the whole screen ($(screen))"
run --script "$work/f11.txt"
run
[ "$(drawn)" = "540x960" ] || fail "F11 again did not give the window back: $(drawn)"
run --size 400x700
[ "$(drawn)" = "400x700" ] || fail "--size 400x700 drew at $(drawn)"

with_x sh "$here/focus_click.sh" "$program" "$work" ||
    fail "the focus test did not run"
[ "$(sqlite3 "$work/front/prefs.sqlite3" "select value from prefs where key = 'PrivacyStatement'")" = 1 ] ||
    fail "the click that brought the window to the front was lost"

# The sound library's own error lines never reach the terminal.
SDL_AUDIODRIVER=alsa run
if grep -q '^ALSA lib' "$work/log"; then fail "the sound library printed its errors"; fi
if [ -n "${2:-}" ]; then
    with_x "$2" --gtest_filter='ChangedRegionWindow.*' >"$work/frames.log" 2>&1 || {
        cat "$work/frames.log" >&2
        fail "a frame shown in part left other pixels on the screen than the whole frame"
    }
    ! grep -q "no display" "$work/frames.log" || fail "the frames test found no display"
    grep -E "OK |SKIPPED" "$work/frames.log" >&2 || :
fi
echo "window test: passed"
