#!/usr/bin/env bash
# Saves a game under a typed name, finds its file, starts another game, loads the first
# back, then wins a nearly-solved game loaded from a file, in the real window.
set -euo pipefail
RUN_DIR=$(realpath "${1:-build/run}")
. "$(dirname "$0")/x11_session.sh"

# Client points of the widgets (centres).
NEW_GAME=($(e2e_centre newgame))
LOAD=($(e2e_centre load))
SAVE=($(e2e_centre save))
EASY=($(e2e_centre levels.easy))
MEDIUM=($(e2e_centre levels.medium))
EDIT_BOX=($(e2e_centre saveload.name))
ACTION=($(e2e_centre saveload.action))
list_row() { echo 250 $((105 + 20 * $1 + 10)); }

e2e_start "$RUN_DIR"
SAVES="$E2E_WORK/game/Saves"

sleep 0.5
e2e_key Escape  # past the splash
sleep 0.5
e2e_click "${NEW_GAME[@]}"
e2e_click "${EASY[@]}"

# Save under a typed name.
e2e_click "${SAVE[@]}"
e2e_click "${EDIT_BOX[@]}"
e2e_type "first game"
e2e_click "${ACTION[@]}"
e2e_wait_for "Saves/first game.sud" test -f "$SAVES/first game.sud"
e2e_shot saved

file="$SAVES/first game.sud"
[ "$(wc -l <"$file")" -eq 20 ] || e2e_fail "the file has $(wc -l <"$file") lines, not 20"
[ "$(grep -c $'\r$' "$file")" -eq 20 ] || e2e_fail "not every line ends in CR LF"
[ "$(sed -n 20p "$file" | tr -d '\r')" = easy ] || e2e_fail "line 20 is not the difficulty"
givens=$(sed -n 10,18p "$file" | tr -d '\r' | tr ' ' '\n' | grep -c -- '^-1$' || true)
[ "$givens" -eq 42 ] || e2e_fail "$givens given cells saved, an easy puzzle has 42"
sed -n 1,9p "$file" | tr -d '\r' | grep -Evq '^[0-9]( [0-9]){8}$' && e2e_fail "a row line is malformed"
sed -n 19p "$file" | tr -d '\r' | grep -Eq '^[0-9]+ [0-9]+ [0-9]+$' || e2e_fail "line 19 is not a time"

# Another game, then the first one back: saved again, it gives the same board.
e2e_click "${NEW_GAME[@]}"
e2e_click "${MEDIUM[@]}"
e2e_click "${LOAD[@]}"
e2e_click $(list_row 0)
e2e_click "${ACTION[@]}"
e2e_click "${SAVE[@]}"
e2e_click "${EDIT_BOX[@]}"
xdotool key --repeat 40 --delay 20 BackSpace  # the box still holds the row chosen for loading
e2e_type "reloaded"
e2e_key Return
e2e_wait_for "Saves/reloaded.sud" test -f "$SAVES/reloaded.sud"
strip_time() { sed 19d "$1"; }
diff <(strip_time "$file") <(strip_time "$SAVES/reloaded.sud") >/dev/null ||
    e2e_fail "the loaded game differs from the saved one"

# A solved grid with one empty cell, (4, 4), that takes a 9.
{
    for r in $(seq 0 8); do
        row=()
        for c in $(seq 0 8); do
            if [ "$r" = 4 ] && [ "$c" = 4 ]; then row+=(0); else row+=($(((3 * r + r / 3 + c) % 9 + 1))); fi
        done
        printf '%s\r\n' "${row[*]}"
    done
    for r in $(seq 0 8); do
        row=()
        for c in $(seq 0 8); do
            if [ "$r" = 4 ] && [ "$c" = 4 ]; then row+=(0); else row+=(-1); fi
        done
        printf '%s\r\n' "${row[*]}"
    done
    printf '0 7 30\r\nhard\r\n'
} >"$SAVES/nearly.sud"

e2e_click "${LOAD[@]}"
rows=$(ls "$SAVES" | sort -f | sed 's/....$//')
index=$(echo "$rows" | grep -nx nearly | cut -d: -f1)
[ -n "$index" ] || e2e_fail "nearly is not among the saved games"
e2e_click $(list_row $((index - 1)))
e2e_click "${ACTION[@]}"
e2e_shot loaded

CONGRATS=(550 25 125 173 250,230,50)  # the headline of the congratulation screen, in the first theme's text colour
before=$(e2e_count_color "$E2E_WORK/loaded.png" "${CONGRATS[@]}")
e2e_click $((170 + 4 * 50 + 25)) $((75 + 4 * 50 + 25))  # the empty cell opens the pad
e2e_click $((370 - 45 + 17)) $((275 + 48 + 17))         # the pad's 9
e2e_shot solved
after=$(e2e_count_color "$E2E_WORK/solved.png" "${CONGRATS[@]}")
e2e_log "congratulation colour: $before pixels before the last digit, $after after"
[ "$before" -lt 20 ] && [ "$after" -gt 150 ] || e2e_fail "no congratulation screen (see solved.png)"
e2e_alive || e2e_fail "the game ended"

e2e_pass
