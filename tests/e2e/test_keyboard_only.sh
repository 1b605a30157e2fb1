#!/usr/bin/env bash
# The whole game from the keyboard alone in the real window: Enter past the splash,
# Ctrl+N and a level by its number, a digit, P twice, F1 and Esc (the board is back with
# no question), Ctrl+S with a name, a second save that replaces the name, Ctrl+O and the
# list by keys, Ctrl+Q and N (still running), Ctrl+Q and Y (ends with status 0).
set -euo pipefail
RUN_DIR=$(realpath "${1:-build/run}")
. "$(dirname "$0")/x11_session.sh"

e2e_start "$RUN_DIR"
SAVES="$E2E_WORK/game/Saves"

# The board's square of the window, and whether it looks as it did in shot NAME.
board_shot() { import -window "$E2E_WIN" -crop 451x451+170+75 +repage "$E2E_WORK/$1.png"; }
board_is() {
    board_shot now
    [ "$(compare -metric AE "$E2E_WORK/$1.png" "$E2E_WORK/now.png" null: 2>&1 | cut -d' ' -f1)" = 0 ]
}
board_is_not() { ! board_is "$1"; }
saved() { e2e_wait_for "Saves/$1.sud" test -f "$SAVES/$1.sud"; }

e2e_key Return
e2e_key ctrl+n
e2e_key 1
e2e_key ctrl+s
e2e_type first
e2e_key Return
saved first
[ "$(e2e_line "$SAVES/first.sud" 20)" = easy ] || e2e_fail "Ctrl+N and 1 did not start an easy game"

# A digit in the first empty cell in board order; the cursor starts at (4, 4).
read -r col row <<<"$(e2e_first_empty "$SAVES/first.sud")"
e2e_keys_to "$col" "$row"
e2e_key 7
board_shot played

# Pause hides the board; P again brings it back.
e2e_key p
e2e_wait_for "the pause screen" board_is_not played
e2e_key p
e2e_wait_for "the board after the pause" board_is played

# Help over the board; Esc closes it, and nothing asks to leave.
e2e_key F1
e2e_wait_for "the help panel" board_is_not played
e2e_key Escape
e2e_wait_for "the board after Esc" board_is played
e2e_alive || e2e_fail "Esc on the help ended the game"

# The save panel offers the game's name selected: typing replaces it.
e2e_key ctrl+s
e2e_type second
e2e_key Return
saved second
[ ! -e "$SAVES/firstsecond.sud" ] || e2e_fail "the name was appended to, not replaced"
[ "$(sed -n 1,18p "$SAVES/second.sud")" != "$(sed -n 1,18p "$SAVES/first.sud")" ] ||
    e2e_fail "the digit is not in the second save"

# Load the first game from the list by keys (Y to leaving the game on, which has work in
# it), then save it under a third name: its board.
e2e_key ctrl+o
e2e_key Home Return
e2e_key y
e2e_key ctrl+s
e2e_type third
e2e_key Return
saved third
diff <(sed -n 1,18p "$SAVES/first.sud") <(sed -n 1,18p "$SAVES/third.sud") >/dev/null ||
    e2e_fail "Home and Enter in the load list did not load the first game"
board_shot loaded

# Ctrl+Q asks; N keeps the game, Y ends it.
e2e_key ctrl+q
e2e_wait_for "the exit question" board_is_not loaded
e2e_key n
e2e_wait_for "the board after No" board_is loaded
e2e_alive || e2e_fail "N ended the game"
e2e_key ctrl+q
e2e_wait_for "the exit question again" board_is_not loaded
e2e_key y
e2e_wait_exit 10
[ "$E2E_STATUS" = 0 ] || e2e_fail "the game ended with status $E2E_STATUS"

e2e_pass
