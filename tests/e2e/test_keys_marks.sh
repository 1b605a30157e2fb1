#!/usr/bin/env bash
# Plays from the keyboard in the real window: arrows to an empty cell, a digit, undo,
# mark mode and two marks, then a save whose lines 1 to 21 are checked, and a load that
# gives the same game back.
set -euo pipefail
RUN_DIR=$(realpath "${1:-build/run}")
. "$(dirname "$0")/x11_session.sh"

NEW_GAME=($(e2e_centre newgame))
LOAD=($(e2e_centre load))
EASY=($(e2e_centre levels.easy))
MEDIUM=($(e2e_centre levels.medium))
EDIT_BOX=($(e2e_centre saveload.name))

e2e_start "$RUN_DIR"
SAVES="$E2E_WORK/game/Saves"

sleep 0.5
e2e_key Escape
sleep 0.5
e2e_click "${NEW_GAME[@]}"
e2e_click "${EASY[@]}"
e2e_save_as before

# The first empty cell in board order (column, row); the cursor starts at (4, 4).
read -r col row <<<"$(e2e_first_empty "$SAVES/before.sud")"
e2e_log "empty cell at column $col, row $row"
e2e_keys_to "$col" "$row"

e2e_key 7
e2e_shot digit
e2e_key ctrl+z
e2e_key n 2 5
e2e_shot marks
e2e_save_as after

file="$SAVES/after.sud"
[ "$(wc -l <"$file")" -eq 21 ] || e2e_fail "the file has $(wc -l <"$file") lines, not 21"
[ "$(grep -c $'\r$' "$file")" -eq 21 ] || e2e_fail "not every line ends in CR LF"
diff <(sed -n 1,18p "$SAVES/before.sud") <(sed -n 1,18p "$file") >/dev/null ||
    e2e_fail "the board changed: the digit was not undone (lines 1 to 18 differ)"
[ "$(e2e_line "$file" 20)" = easy ] || e2e_fail "line 20 is not the difficulty"
marks=$(e2e_line "$file" 21)
echo "$marks" | grep -Eq '^[0-9]+( [0-9]+){80}$' || e2e_fail "line 21 is not 81 numbers: $marks"
index=$((9 * row + col + 1))
want=$(for i in $(seq 1 81); do if [ "$i" = "$index" ]; then echo 18; else echo 0; fi; done | paste -sd' ')
[ "$marks" = "$want" ] || e2e_fail "line 21 should hold 18 (marks 2 and 5) at cell $index: $marks"

# Another game, then the marked one loaded back and saved again: the same file.
e2e_click "${NEW_GAME[@]}"
e2e_click "${MEDIUM[@]}"
e2e_click "${LOAD[@]}"
e2e_click "${EDIT_BOX[@]}"
e2e_type "after"
e2e_key Return
e2e_shot loaded
e2e_save_as again
diff <(sed 19d "$file") <(sed 19d "$SAVES/again.sud") >/dev/null ||
    e2e_fail "the loaded game differs from the saved one"
e2e_alive || e2e_fail "the game ended"

e2e_pass
