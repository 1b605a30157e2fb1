#!/usr/bin/env bash
# A 640x480 screen, smaller than the scene: the window starts as large as the screen and
# whole on it, the scene shrunk to fit; full screen shows the same, and the window comes
# back where it started.
set -euo pipefail
RUN_DIR=$(realpath "${1:-build/run}")
export E2E_SCREEN=640x480x24
. "$(dirname "$0")/x11_session.sh"

e2e_start "$RUN_DIR"
e2e_geometry
[ "$X,$Y ${WIDTH}x$HEIGHT" = "0,0 640x480" ] || e2e_fail "the window starts at ($X, $Y), ${WIDTH}x$HEIGHT, not filling the screen"
e2e_past_splash

e2e_key F11
e2e_wait_for "full screen" sh -c "xdotool getwindowgeometry '$E2E_WIN' | grep -q 'Geometry: 640x480'"
# The frame shrunk by 0.8: "New game" (172,34 90x18 in the frame) is at (138,27).
shrunk() {
    e2e_shot full && [ "$(convert "$E2E_WORK/full.png" -crop 72x14+138+27 +repage -format "%[fx:mean > 0.6]" info:)" = 1 ]
}
e2e_wait_for "the frame shrunk to the screen" shrunk

e2e_key F11
e2e_wait_for "the window again" sh -c "xdotool getwindowgeometry '$E2E_WIN' | grep -q 'Geometry: 640x480'"
e2e_geometry
[ "$X,$Y" = 0,0 ] || e2e_fail "back from full screen the window is at ($X, $Y), not at the screen's top-left corner"
e2e_alive || e2e_fail "the game ended"
e2e_pass
