#!/usr/bin/env bash
# The window on a 1366x768 laptop screen whose desktop asks for twice the size: it starts
# inside the screen; Ctrl+minus, Ctrl+plus and Ctrl+0 step its size; a dragged corner
# resizes it and the scene follows (a click lands where the button is drawn); a double
# click on the top strip fills the screen and another gives the size back; the place is
# there again at the next start.
set -euo pipefail
RUN_DIR=$(realpath "${1:-build/run}")
export E2E_SCREEN=1366x768x24
. "$(dirname "$0")/x11_session.sh"

e2e_session
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t192\n')"
mkdir -p "$E2E_WORK/game/Saves"
cp "$RUN_DIR/sudoku" "$RUN_DIR/data.asdb" "$E2E_WORK/game/"
GDK_SCALE=2 e2e_launch "$E2E_WORK/game" ./sudoku
e2e_geometry
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1366 ] && [ $((Y + HEIGHT)) -le 768 ] ||
    e2e_fail "the window (${WIDTH}x$HEIGHT at $X,$Y) does not lie inside the 1366x768 screen"
[ "$WIDTH"x"$HEIGHT" = 1024x768 ] || e2e_fail "at twice the size the window should be the screen's height, 1024x768, not ${WIDTH}x$HEIGHT"
e2e_past_splash

size_is() { xdotool getwindowgeometry "$E2E_WIN" | grep -q "Geometry: $1\$"; }
ctrl_key() {
    xdotool keydown ctrl
    e2e_key "$1"
    xdotool keyup ctrl
}
ctrl_key minus
e2e_wait_for "Ctrl+minus: 1000x750" size_is 1000x750
ctrl_key minus
e2e_wait_for "Ctrl+minus again: 800x600" size_is 800x600
ctrl_key equal
e2e_wait_for "Ctrl+plus: 1000x750" size_is 1000x750
ctrl_key 0
e2e_wait_for "Ctrl+0: the desktop's scale, as large as the screen holds" size_is 1024x768
ctrl_key minus
ctrl_key minus
e2e_wait_for "800x600 again" size_is 800x600

# The bottom-right corner dragged in by (100, 50): the window is 700x550, the scene at
# 0.875 from y = 12.
e2e_geometry
xdotool mousemove --sync $((X + WIDTH - 2)) $((Y + HEIGHT - 2))
xdotool mousedown 1
sleep 0.1
xdotool mousemove $((X + WIDTH - 52)) $((Y + HEIGHT - 27))
xdotool mousemove $((X + WIDTH - 102)) $((Y + HEIGHT - 52))
xdotool mouseup 1
e2e_wait_for "the corner dragged: 700x550" size_is 700x550
# "New game" (172,34 90x18) drawn at (150,42 79x16); a click there opens the levels,
# whose "Easy" (242,125) is at (212,121).
# "New game" drawn bright inside the box W H X Y of the window.
new_game_drawn() {
    e2e_shot drawn && [ "$(convert "$E2E_WORK/drawn.png" -crop "$1x$2+$3+$4" +repage -format "%[fx:mean > 0.6]" info:)" = 1 ]
}
e2e_wait_for "the scene drawn at 0.875" new_game_drawn 70 12 154 44
e2e_click 190 50
levels_open() {
    e2e_shot levels && [ "$(convert "$E2E_WORK/levels.png" -crop 60x12+190+116 +repage -format "%[fx:mean > 0.5]" info:)" = 1 ]
}
e2e_wait_for "the level panel after a click at the scaled place" levels_open
e2e_key Escape

# A double click on the strip fills the screen; another restores the size. Both clicks
# come from one xdotool, so that they land as close together as a hand's. The first
# press starts a move through the window manager, and one slow under load can take the
# second press for the end of that move: then the game saw one click, and the double
# click is tried again (said in the log).
double_click_to() {
    local try
    for try in 1 2 3 4 5; do
        e2e_geometry
        xdotool mousemove --sync $((X + 300)) $((Y + 8)) \
            mousedown 1 sleep 0.04 mouseup 1 sleep 0.08 mousedown 1 sleep 0.04 mouseup 1
        if e2e_answers size_is "$1"; then return 0; fi
        e2e_log "double click $try on the strip left the window $(xdotool getwindowgeometry "$E2E_WIN" | tr -s ' \n' ' ')"
    done
    e2e_fail "five double clicks on the strip did not make the window $1"
}
# The game must have laid itself out anew before the next press on the strip: until then
# it reads the press by the old layout, where the strip may be an edge.
double_click_to 1366x768
e2e_wait_for "the scene drawn at 1.28 from x = 171" new_game_drawn 90 14 403 48
double_click_to 700x550
e2e_wait_for "the scene drawn at 0.875 again" new_game_drawn 70 12 154 44

# Moved by its strip, then ended: the next start has the same place and size.
e2e_geometry
xdotool mousemove --sync $((X + 300)) $((Y + 8))
xdotool mousedown 1
sleep 0.1
xdotool mousemove $((X + 340)) $((Y + 38))
xdotool mousemove $((X + 350)) $((Y + 48))
xdotool mouseup 1
e2e_wait_for "moved by (50, 40)" sh -c "xdotool getwindowgeometry '$E2E_WIN' | grep -q 'Position: $((X + 50)),$((Y + 40)) '"
X0=$((X + 50)) Y0=$((Y + 40))
kill -TERM "$E2E_GAME_PID"
e2e_wait_exit 10
GDK_SCALE=2 e2e_launch "$E2E_WORK/game" ./sudoku
e2e_geometry
[ "$X,$Y ${WIDTH}x$HEIGHT" = "$X0,$Y0 700x550" ] ||
    e2e_fail "started again at $X,$Y ${WIDTH}x$HEIGHT, not where it was left ($X0,$Y0 700x550)"
e2e_pass
