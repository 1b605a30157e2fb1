#!/usr/bin/env bash
# The desktop's clipboard in the real window: Ctrl+C copies a new game's givens, E opens
# a board of one's own, Ctrl+V puts them on it and Enter plays them; the game saved then
# has the first game's givens and level.
set -euo pipefail
RUN_DIR=$(realpath "${1:-build/run}")
. "$(dirname "$0")/x11_session.sh"

NEW_GAME=($(e2e_centre newgame))
EASY=($(e2e_centre levels.easy))

e2e_start "$RUN_DIR"
SAVES="$E2E_WORK/game/Saves"

sleep 0.5
e2e_key Escape
sleep 0.5
e2e_click "${NEW_GAME[@]}"
e2e_click "${EASY[@]}"
e2e_save_as first

e2e_key ctrl+c e
e2e_shot own-board
e2e_key ctrl+v
e2e_shot pasted
e2e_key Return
e2e_shot played
e2e_key Return  # closes the message that tells the level
e2e_save_as again

# Lines 1 to 18 are the digits and which are given; line 20 the level.
diff <(sed -n 1,18p "$SAVES/first.sud") <(sed -n 1,18p "$SAVES/again.sud") >/dev/null ||
    e2e_fail "the game played from the clipboard has other givens"
[ "$(e2e_line "$SAVES/again.sud" 20)" = easy ] || e2e_fail "level '$(e2e_line "$SAVES/again.sud" 20)', not easy"
e2e_alive || e2e_fail "the game ended"

e2e_pass
