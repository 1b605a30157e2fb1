#!/usr/bin/env bash
# Drags the window by its top strip with quick moves, as a hand does, and checks that
# it ends exactly where the pointer took it: no move lost, the last one included.
set -euo pipefail
RUN_DIR=$(realpath "${1:-build/run}")
. "$(dirname "$0")/x11_session.sh"

e2e_start "$RUN_DIR"
xdotool keydown Escape
sleep 0.1
xdotool keyup Escape
sleep 0.5

e2e_geometry
X0=$X Y0=$Y
# Grab the strip, then move in quick steps (one xdotool run, so they come far faster
# than the window can follow) and let go right after the last one.
xdotool mousemove --sync $((X0 + 400)) $((Y0 + 10))
sleep 0.2
xdotool mousedown 1
sleep 0.2
dx=0 dy=0 moves=()
for i in $(seq 1 15); do
    dx=$((dx + 7)) dy=$((dy + 4))
    moves+=(mousemove $((X0 + 400 + dx)) $((Y0 + 10 + dy)))
done
xdotool "${moves[@]}" mouseup 1
sleep 0.6
e2e_geometry
[ "$X" = $((X0 + dx)) ] && [ "$Y" = $((Y0 + dy)) ] ||
    e2e_fail "dragged by ($dx, $dy) from ($X0, $Y0), the window is at ($X, $Y)"

# A second drag back the other way, in one long jump.
xdotool mousemove --sync $((X + 100)) $((Y + 15))
sleep 0.2
xdotool mousedown 1
sleep 0.1
xdotool mousemove $((X + 100 - 150)) $((Y + 15 - 60))
xdotool mouseup 1
sleep 0.6
X1=$X Y1=$Y
e2e_geometry
[ "$X" = $((X1 - 150)) ] && [ "$Y" = $((Y1 - 60)) ] ||
    e2e_fail "dragged by (-150, -60) from ($X1, $Y1), the window is at ($X, $Y)"
e2e_alive || e2e_fail "the game ended"
e2e_pass
