#!/usr/bin/env bash
# The game on a Wayland output at twice the size, as a high-density laptop screen is,
# with an X display beside it as a desktop session has: it chooses Wayland by itself;
# its window is sized in the compositor's units and drawn in the output's own pixels
# (sharp, not enlarged by the compositor), the whole scene shows, clicks land where the
# buttons are drawn, and Ctrl+minus and Ctrl+0 step its size. Where Wayland can make no
# window, the game starts on the X display instead.
set -euo pipefail
RUN_DIR=$(realpath "${1:-build/run}")
export E2E_WL_SCALE=2 E2E_WL_X_TOO=1
. "$(dirname "$0")/wayland_session.sh"

NEW_GAME=($(e2e_centre newgame))
EASY=($(e2e_centre levels.easy))
STATS_BOX=(629 34 50 18)   # at the scene's right edge: shown only if all of it is
EASY_BOX=(212 116 60 18)
BOARD_BOX=(170 75 451 451)
BACKGROUND=(760 480)

# The window point (in the compositor's units) where scene point (SX, SY) lies.
scene_xy() {
    awk -v w="$WIDTH" -v h="$HEIGHT" -v sx="$1" -v sy="$2" 'BEGIN {
        f = w / 800; if (h / 600 < f) f = h / 600
        print int((w - 800 * f) / 2 + (sx + 0.5) * f), int((h - 600 * f) / 2 + (sy + 0.5) * f) }'
}
scene_click() {
    local px py
    e2e_geometry
    read -r px py <<<"$(scene_xy "$1" "$2")"
    e2e_click "$px" "$py"
}
# Scene box SX SY SW SH (its middle) brighter than LEVEL, as the output shows it.
bright() {
    local level=$1 x0 y0 x1 y1 mean
    shift
    e2e_geometry
    read -r x0 y0 <<<"$(scene_xy $(($1 + $3 / 10)) $(($2 + $4 / 10)))"
    read -r x1 y1 <<<"$(scene_xy $(($1 + $3 - $3 / 10)) $(($2 + $4 - $4 / 10)))"
    mean=$(wl_env grim -g "$((X + x0)),$((Y + y0)) $((x1 - x0))x$((y1 - y0))" - | convert png:- -colorspace gray -format "%[fx:mean]" info:)
    echo "the box $* is at $mean" >&2
    awk -v m="$mean" -v l="$level" 'BEGIN { exit !(m > l) }'
}
size_is() {
    e2e_geometry
    [ "${WIDTH}x$HEIGHT" = "$1" ] || { echo "the window is ${WIDTH}x$HEIGHT" >&2; return 1; }
}

e2e_start "$RUN_DIR"
e2e_wait_for "the renderer's line on the game's stderr" grep -q "^sudoku: renderer" "$E2E_WORK/game.log"
grep -qz '^DISPLAY=' "/proc/$E2E_GAME_PID/environ" || e2e_fail "the game had no X display to choose"
[ "$(wl_node | jq -r .shell)" = xdg_shell ] || e2e_fail "the game's window is no native Wayland one: $(wl_node)"
# The output is 960x540 in the compositor's units: the window takes its height, and is
# drawn at 1.8 in the output's pixels.
e2e_geometry
[ "${WIDTH}x$HEIGHT" = 720x540 ] || e2e_fail "the window is ${WIDTH}x$HEIGHT, not 720x540 on the 960x540 output"
grep -q "scale 1.80$" "$E2E_WORK/game.log" ||
    e2e_fail "the scene is not drawn in the output's pixels: $(grep '^sudoku: renderer' "$E2E_WORK/game.log")"
# The whole scene is on the window: a window drawn at 1.8 but shown at the compositor's
# units would show its top-left quarter only, without "Stats".
scene_click "${BACKGROUND[@]}"
e2e_wait_for "\"Stats\" drawn at the scene's right edge" bright 0.6 "${STATS_BOX[@]}"
scene_click "${NEW_GAME[@]}"
e2e_wait_for "the level panel after a click on \"New game\"" bright 0.65 "${EASY_BOX[@]}"
scene_click "${EASY[@]}"
e2e_wait_for "a board after a click on \"Easy\"" bright 0.45 "${BOARD_BOX[@]}"

# Ctrl+minus: 1.75 in the output's pixels, 700x525 in the compositor's units; Ctrl+0:
# the desktop's own scale, as large as the output holds.
e2e_key ctrl+minus
e2e_wait_for "Ctrl+minus: 700x525" size_is 700x525
e2e_key ctrl+0
e2e_wait_for "Ctrl+0: 720x540 again" size_is 720x540

# Where Wayland makes no window (here: no EGL for it), a second copy of the game goes on
# on the X display.
x_window() { xdotool search --onlyvisible --class '^net\.orvane\.Sudoku$' >/dev/null 2>&1; }
mkdir -p "$E2E_WORK/game2/Saves"
cp "$E2E_WORK/game/sudoku" "$E2E_WORK/game/data.asdb" "$E2E_WORK/game2/"
(cd "$E2E_WORK/game2" && SDL_AUDIODRIVER=dummy SDL_VIDEO_EGL_DRIVER=/nonexistent/libEGL.so \
    XDG_RUNTIME_DIR="$WL_RUNTIME" WAYLAND_DISPLAY="$WL_SOCKET" exec ./sudoku) >>"$E2E_WORK/x11.log" 2>&1 &
E2E_PIDS+=($!)
e2e_wait_for "the game's window on the X display, after Wayland could make none" x_window
e2e_pass
