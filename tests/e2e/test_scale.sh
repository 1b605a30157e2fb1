#!/usr/bin/env bash
# The game at twice the size: a 1600x1200 window whose clicks, at window points twice
# the game's, land on the same buttons and cells; then full screen, from that window and
# from a 1x one, the scene as large as the screen holds it (2.4 on 1920x1440), no bars.
# The desktop's GDK_SCALE=2, or an Xft.dpi of 192, picks the scale without the option;
# an Xft.dpi of 144 (150%) gives 1.5.
set -euo pipefail
RUN_DIR=$(realpath "${1:-build/run}")
export E2E_SCREEN=1920x1440x24
. "$(dirname "$0")/x11_session.sh"

NEW_GAME=($(e2e_centre newgame))
SAVE=($(e2e_centre save))
EASY=($(e2e_centre levels.easy))
EDIT_BOX=($(e2e_centre saveload.name))
PAD_OFFSET_X=(-45 -45 -8 28 65 65 65 28 -8 -45)  # pad buttons (35x35) from the cell's corner
PAD_OFFSET_Y=(9 -30 -30 -30 -30 9 48 48 48 48)

# Clicks the game point (X, Y) at its place in a window drawn at scale 2.
click2() { e2e_click $(($1 * 2)) $(($2 * 2)); }
save_as() {
    click2 "${SAVE[@]}"
    click2 "${EDIT_BOX[@]}"
    e2e_type "$1"
    e2e_key Return
    e2e_wait_for "Saves/$1.sud" test -f "$SAVES/$1.sud"
}

e2e_start "$RUN_DIR" --scale 2
SAVES="$E2E_WORK/game/Saves"
e2e_geometry
[ "$WIDTH"x"$HEIGHT" = 1600x1200 ] || e2e_fail "the window is ${WIDTH}x$HEIGHT at scale 2"

sleep 0.5
e2e_key Escape
sleep 0.5
click2 "${NEW_GAME[@]}"
click2 "${EASY[@]}"
save_as before

# The first empty cell of rows 2 to 8 (the top and bottom rows' pads open as two rows
# instead of a ring) gets a 5 through the pad, clicked at scale 2.
read -r col row < <(sed -n 1,9p "$SAVES/before.sud" | tr -d '\r' |
    awk 'NR > 1 && NR < 9 { for (c = 1; c <= 9; c++) if ($c == 0) { print c - 1, NR - 1; exit } }')
[ -n "$col" ] || e2e_fail "no empty cell in the saved game"
cx=$((170 + 50 * col))
cy=$((75 + 50 * row))
click2 $((cx + 25)) $((cy + 25))
click2 $((cx + PAD_OFFSET_X[5] + 17)) $((cy + PAD_OFFSET_Y[5] + 17))
e2e_shot scale2
save_as after
got=$(sed -n "$((row + 1))p" "$SAVES/after.sud" | tr -d '\r' | awk -v c=$((col + 1)) '{ print $c }')
[ "$got" = 5 ] || e2e_fail "cell ($col, $row) holds '$got' after a 5 was clicked at scale 2"

# Full screen on the 1920x1440 screen: the scene at 2.4, filling it; clicks still land.
full_click() { e2e_click $(($1 * 12 / 5)) $(($2 * 12 / 5)); }
full_screen() {
    xdotool keydown alt key Return keyup alt
    e2e_wait_for "full screen" sh -c "xdotool getwindowgeometry '$E2E_WIN' | grep -q 'Geometry: 1920x1440'"
    # The "New game" button (172,34 90x18 in the scene) is where the scene at 2.4 has it,
    # and the screen's corners are drawn, not left black.
    e2e_wait_for "the scene filling the screen" fills_the_screen "$1"
}
fills_the_screen() {
    local shot="$E2E_WORK/$1.png" corner button
    e2e_shot "$1" || return 1
    corner=$(convert "$shot" -crop 40x40+1880+1400 +repage -format "%[fx:maxima > 0]" info:)
    button=$(convert "$shot" -crop 216x43+413+82 +repage -format "%[fx:mean > 0.6]" info:)
    [ "$corner" = 1 ] && [ "$button" = 1 ]
}
full_screen fullscreen2
full_click "${SAVE[@]}"
full_click "${EDIT_BOX[@]}"
e2e_type "full"
e2e_key Return
e2e_wait_for "Saves/full.sud" test -f "$SAVES/full.sud"

e2e_key Escape
e2e_key Escape
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || e2e_fail "the game ended with status $E2E_STATUS"

# A 1x window goes full screen at the same 2.4.
e2e_launch "$E2E_WORK/game" ./sudoku --scale 1
e2e_geometry
[ "$WIDTH"x"$HEIGHT" = 800x600 ] || e2e_fail "the window is ${WIDTH}x$HEIGHT at scale 1"
e2e_past_splash
full_screen fullscreen1
e2e_key Return  # continues the game the first run left
full_click "${SAVE[@]}"
full_click "${EDIT_BOX[@]}"
e2e_type "sharp"
e2e_key Return
e2e_wait_for "Saves/sharp.sud" test -f "$SAVES/sharp.sud"
# And back: the 800x600 window draws again at 1x, and clicks land there.
xdotool keydown alt key Return keyup alt
e2e_wait_for "the window again" sh -c "xdotool getwindowgeometry '$E2E_WIN' | grep -q 'Geometry: 800x600'"
drawn_at_1x() {
    e2e_shot back && [ "$(convert "$E2E_WORK/back.png" -crop 90x18+172+34 +repage -format "%[fx:mean > 0.6]" info:)" = 1 ]
}
e2e_wait_for "the frame at 1x" drawn_at_1x
e2e_save_as back
kill -TERM "$E2E_GAME_PID"
e2e_wait_exit 10

# The desktop's scale, without the option: GDK_SCALE, then the X resource Xft.dpi. Each
# start is a first one: the size the last run left is forgotten.
# first_start GDK_SCALE XFT_DPI SIZE: a start with that desktop gives a window of SIZE.
first_start() {
    sed -i '/^window=/d' "$E2E_WORK/game/settings.ini"
    if [ -n "$2" ]; then xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t%s\n' "$2")"; fi
    if [ -n "$1" ]; then GDK_SCALE=$1 e2e_launch "$E2E_WORK/game" ./sudoku; else e2e_launch "$E2E_WORK/game" ./sudoku; fi
    e2e_geometry
    [ "$WIDTH"x"$HEIGHT" = "$3" ] || e2e_fail "GDK_SCALE '$1', Xft.dpi '$2' gave a ${WIDTH}x$HEIGHT window, not $3"
    kill -TERM "$E2E_GAME_PID"
    e2e_wait_exit 10
}
first_start 2 "" 1600x1200
first_start "" 192 1600x1200
first_start "" 144 1200x900
e2e_pass
