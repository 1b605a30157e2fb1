#!/usr/bin/env bash
# The desktop's clipboard in the real window: Ctrl+C copies a new game's givens, E opens
# a board of one's own, Ctrl+V puts them on it and Enter plays them; the game saved then
# has the first game's givens and level.
set -euo pipefail
RUN_DIR=$(realpath "${1:-build/run}")
. "$(dirname "$0")/x11_session.sh"

NEW_GAME=(217 43)
SAVE=(417 43)
EASY=(242 125)
EDIT_BOX=(330 365)

e2e_start "$RUN_DIR"
SAVES="$E2E_WORK/game/Saves"

save_as() {
    e2e_click "${SAVE[@]}"
    e2e_click "${EDIT_BOX[@]}"
    e2e_type "$1"
    e2e_key Return
    e2e_wait_for "Saves/$1.sud" test -f "$SAVES/$1.sud"
}
line() { sed -n "$2p" "$1" | tr -d '\r'; }

sleep 0.5
e2e_key Escape
sleep 0.5
e2e_click "${NEW_GAME[@]}"
e2e_click "${EASY[@]}"
save_as first

e2e_key ctrl+c e
e2e_shot own-board
e2e_key ctrl+v
e2e_shot pasted
e2e_key Return
e2e_shot played
e2e_key Return  # closes the message that tells the level
save_as again

# Lines 1 to 18 are the digits and which are given; line 20 the level.
diff <(sed -n 1,18p "$SAVES/first.sud") <(sed -n 1,18p "$SAVES/again.sud") >/dev/null ||
    e2e_fail "the game played from the clipboard has other givens"
[ "$(line "$SAVES/again.sud" 20)" = easy ] || e2e_fail "level '$(line "$SAVES/again.sud" 20)', not easy"
e2e_alive || e2e_fail "the game ended"

e2e_pass
