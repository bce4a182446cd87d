#!/bin/sh
# Run on an X server of its own (window_test.sh does): a second game takes the
# focus, then the first one's ACCEPT is clicked as the click that brings its
# window back. That click must count: the consent is stored.
#   focus_click.sh PROGRAM WORK_DIR
set -eu
program=$1
work=$2
"$program" --data-dir "$work/front" --size 540x960 --seconds 10 >"$work/front.log" 2>&1 &
front=$!
"$program" --data-dir "$work/other" --size 300x400 --seconds 10 >"$work/other.log" 2>&1 &
other=$!
frontWindow=$(xdotool search --sync --onlyvisible --pid "$front" | head -n 1)
otherWindow=$(xdotool search --sync --onlyvisible --pid "$other" | head -n 1)
sleep 3 # both games past their first frames, the consent panel opened
xdotool windowfocus --sync "$otherWindow"
sleep 0.5
# ACCEPT lies at the middle of the 540x960 window, 70 % of the way down.
xdotool windowfocus "$frontWindow" mousemove --window "$frontWindow" 270 677 click 1
wait "$front"
wait "$other"
