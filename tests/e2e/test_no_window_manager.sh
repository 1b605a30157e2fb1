#!/usr/bin/env bash
# A 3840x2160 X server with no window manager, so nobody acts on a full-screen request:
# F11 makes the window cover the screen itself, the scene drawn at 3.6 in its middle with
# the background carried on beside it, the pointer's input window as large as the window
# and clicks landing (a game saved); F11 again gives back the 800x600 window, drawn and
# clickable.
set -euo pipefail
RUN_DIR=$(realpath "${1:-build/run}")
export E2E_SCREEN=3840x2160x24 E2E_WM=none
. "$(dirname "$0")/x11_session.sh"

NEW_GAME=($(e2e_centre newgame))
SAVE=($(e2e_centre save))
EASY=($(e2e_centre levels.easy))
EDIT_BOX=($(e2e_centre saveload.name))

# The window is W x H, and so is every window in it (the pointer's input window).
sized() {
    e2e_geometry
    [ "$WIDTH"x"$HEIGHT" = "$1x$2" ] || return 1
    xwininfo -tree -id "$E2E_WIN" | awk -v s="$1x$2" '
        /^ +0x/ { n++; if (index($0, "  " s "+0+0 ") == 0) bad++ }
        END { exit !(n > 0 && bad == 0) }'
}
# "New game" is drawn where the scene at N/D times its size has it, the scene's top-left
# at (X, Y) in a screenshot SHOT of the window: drawn SHOT N D X Y.
drawn() {
    local shot="$E2E_WORK/$1.png" n=$2 d=$3
    e2e_shot "$1" || return 1
    [ "$(convert "$shot" -crop $((90 * n / d))x$((18 * n / d))+$(($4 + 172 * n / d))+$(($5 + 34 * n / d)) +repage \
        -format "%[fx:mean > 0.6]" info:)" = 1 ]
}
# Beside the scene in the middle of the screen, the background goes on: no black bars.
margins_drawn() {
    [ "$(convert "$E2E_WORK/$1.png" -crop 400x2160+0+0 +repage -format "%[fx:maxima > 0]" info:)" = 1 ] &&
        [ "$(convert "$E2E_WORK/$1.png" -crop 400x2160+3440+0 +repage -format "%[fx:maxima > 0]" info:)" = 1 ]
}
full_click() { e2e_click $((480 + $1 * 18 / 5)) $(($2 * 18 / 5)); }

e2e_start "$RUN_DIR"
SAVES="$E2E_WORK/game/Saves"
e2e_wait_for "an 800x600 window" sized 800 600
e2e_past_splash

e2e_key F11
e2e_wait_for "the window to cover the screen" sized 3840 2160
e2e_wait_for "the scene at 3.6 in the middle of the screen" drawn full 18 5 480 0
margins_drawn full || e2e_fail "black bars beside the scene (full.png)"
full_click "${NEW_GAME[@]}"
full_click "${EASY[@]}"
full_click "${SAVE[@]}"
full_click "${EDIT_BOX[@]}"
e2e_type full
e2e_key Return
e2e_wait_for "Saves/full.sud" test -f "$SAVES/full.sud"

e2e_key F11
e2e_wait_for "the 800x600 window again" sized 800 600
e2e_wait_for "the frame in the window" drawn back 1 1 0 0
e2e_save_as back
e2e_alive || e2e_fail "the game ended"
e2e_pass
