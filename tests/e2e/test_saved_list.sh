#!/usr/bin/env bash
# The saved-games list in the real window: the mouse wheel and a held arrow scroll it,
# and the row clicked after scrolling is the game that loads.
set -euo pipefail
RUN_DIR=$(realpath "${1:-build/run}")
. "$(dirname "$0")/x11_session.sh"

LOAD=($(e2e_centre load))
SAVE=($(e2e_centre save))
ACTION=($(e2e_centre saveload.action))
LIST=($(e2e_centre saveload.list))
DOWN_ARROW=(590 330)
ROW0=(250 115)

e2e_start "$RUN_DIR"
SAVES="$E2E_WORK/game/Saves"

# Twenty games, g00 to g19; game i has played i minutes, so a reload tells which it was.
for i in $(seq 0 19); do
    {
        for _ in $(seq 1 9); do printf '0 0 0 0 0 0 0 0 0\r\n'; done
        for _ in $(seq 1 9); do printf '0 0 0 0 0 0 0 0 0\r\n'; done
        printf '0 %d 0\r\neasy\r\n' "$i"
    } >"$SAVES/$(printf 'g%02d' "$i").sud"
done

# Minutes of the game saved under NAME after loading the row at ROW0.
load_row0_and_check() {
    local want=$1 name=$2 minutes
    e2e_click "${ROW0[@]}"
    e2e_click "${ACTION[@]}"
    e2e_click "${SAVE[@]}"
    xdotool key --repeat 10 --delay 20 BackSpace  # the box still holds the row loaded
    e2e_type "$name"
    e2e_key Return
    e2e_wait_for "Saves/$name.sud" test -f "$SAVES/$name.sud"
    minutes=$(sed -n 19p "$SAVES/$name.sud" | cut -d' ' -f2)
    [ "$minutes" = "$want" ] || e2e_fail "row 0 loaded the game of $minutes minutes, not $want"
}

sleep 0.5
e2e_key Escape  # past the splash
sleep 0.5

e2e_click "${LOAD[@]}"
e2e_geometry
xdotool mousemove --sync $((X + LIST[0])) $((Y + LIST[1]))
xdotool click --delay 150 --repeat 3 5  # three steps down
sleep 0.3
e2e_shot wheel
load_row0_and_check 3 wheeled

# Held for a second and a half, the down arrow runs to the end of g00..g19 and
# "wheeled": g10 heads the last 11 rows.
e2e_click "${LOAD[@]}"
xdotool mousemove --sync $((X + DOWN_ARROW[0])) $((Y + DOWN_ARROW[1]))
xdotool mousedown 1
sleep 1.5
xdotool mouseup 1
sleep 0.3
e2e_shot held
load_row0_and_check 10 held

e2e_alive || e2e_fail "the game ended"
e2e_pass
