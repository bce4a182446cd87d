#!/bin/sh
# Run on an X server of its own (window_test.sh does): a second game takes the
# focus, then the first one's ACCEPT is clicked as the click that brings its
# window back. That click must count: the consent is stored. The pair of
# focus changes is tried a few times, a second apart, for a machine slow to
# show the consent panel; a click after it went lands on the board.
#   focus_click.sh PROGRAM WORK_DIR
set -eu
program=$1
work=$2
printf '14 quit\n' >"$work/quit.txt"
"$program" --data-dir "$work/front" --size 540x960 --script "$work/quit.txt" >"$work/front.log" 2>&1 &
front=$!
"$program" --data-dir "$work/other" --size 200x200 --script "$work/quit.txt" >"$work/other.log" 2>&1 &
other=$!
frontWindow=$(xdotool search --sync --onlyvisible --pid "$front" | head -n 1)
otherWindow=$(xdotool search --sync --onlyvisible --pid "$other" | head -n 1)
sleep 2
for attempt in 1 2 3 4 5 6; do
    xdotool windowraise "$otherWindow" windowfocus --sync "$otherWindow"
    sleep 0.3
    # ACCEPT lies at the middle of the 540x960 window, 70 % of the way down
    # (below the small window, which sits at the middle of the screen).
    xdotool windowraise "$frontWindow" windowfocus "$frontWindow" mousemove --window "$frontWindow" 270 677 click 1
    sleep 1
done
wait "$front"
wait "$other"
