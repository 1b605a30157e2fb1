#!/usr/bin/env bash
# A 3840x2160 X server with no window manager, so nobody acts on a full-screen request:
# F11 makes the window cover the screen itself, the 2x frame drawn in its middle, the
# pointer's input window as large as the window and clicks landing (a game saved); F11
# again gives back the 800x600 window, drawn and clickable.
set -euo pipefail
RUN_DIR=$(realpath "${1:-build/run}")
export E2E_SCREEN=3840x2160x24 E2E_WM=none
. "$(dirname "$0")/x11_session.sh"

NEW_GAME=(217 43)
SAVE=(417 43)
EASY=(242 125)
EDIT_BOX=(330 365)

# The window is W x H, and so is every window in it (the pointer's input window).
sized() {
    e2e_geometry
    [ "$WIDTH"x"$HEIGHT" = "$1x$2" ] || return 1
    xwininfo -tree -id "$E2E_WIN" | awk -v s="$1x$2" '
        /^ +0x/ { n++; if (index($0, "  " s "+0+0 ") == 0) bad++ }
        END { exit !(n > 0 && bad == 0) }'
}
# "New game" is drawn where a frame of scale S has it, the frame's top-left at (X, Y) in
# a screenshot SHOT of the window.
drawn() {
    local shot="$E2E_WORK/$1.png"
    e2e_shot "$1" || return 1
    [ "$(convert "$shot" -crop $((90 * $2))x$((18 * $2))+$(($3 + 172 * $2))+$(($4 + 34 * $2)) +repage \
        -format "%[fx:mean > 0.6]" info:)" = 1 ]
}
# The bars beside a 1600x1200 frame in the middle of the screen are black.
black_bars() {
    [ "$(convert "$E2E_WORK/$1.png" -crop 1100x2160+0+0 +repage -format "%[fx:maxima]" info:)" = 0 ] &&
        [ "$(convert "$E2E_WORK/$1.png" -crop 1100x2160+2740+0 +repage -format "%[fx:maxima]" info:)" = 0 ]
}
full_click() { e2e_click $((1120 + $1 * 2)) $((480 + $2 * 2)); }

e2e_start "$RUN_DIR"
SAVES="$E2E_WORK/game/Saves"
e2e_wait_for "an 800x600 window" sized 800 600
e2e_past_splash

e2e_key F11
e2e_wait_for "the window to cover the screen" sized 3840 2160
e2e_wait_for "the 2x frame in the middle of the screen" drawn full 2 1120 480
black_bars full || e2e_fail "the bars beside the frame are not black (full.png)"
full_click "${NEW_GAME[@]}"
full_click "${EASY[@]}"
full_click "${SAVE[@]}"
full_click "${EDIT_BOX[@]}"
e2e_type full
e2e_key Return
e2e_wait_for "Saves/full.sud" test -f "$SAVES/full.sud"

e2e_key F11
e2e_wait_for "the 800x600 window again" sized 800 600
e2e_wait_for "the frame in the window" drawn back 1 0 0
e2e_save_as back
e2e_alive || e2e_fail "the game ended"
e2e_pass
