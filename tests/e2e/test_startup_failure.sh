#!/usr/bin/env bash
# A damaged archive, started as a player would from a menu: the message reaches a
# message box on the display (and stderr), and the program ends with status 1 once
# the box is closed, without ever opening the game window.
set -euo pipefail
RUN_DIR=$(realpath "${1:-build/run}")
. "$(dirname "$0")/x11_session.sh"

[ -x "$RUN_DIR/sudoku" ] && [ -f "$RUN_DIR/data.asdb" ] || e2e_fail "no built game in $RUN_DIR"
e2e_session
GAME="$E2E_WORK/game"
mkdir -p "$GAME/Saves"
cp "$RUN_DIR/sudoku" "$RUN_DIR/data.asdb" "$GAME/"
sqlite3 "$GAME/data.asdb" "UPDATE records SET data = zeroblob(3000) WHERE key = 'numbers2.image'"

e2e_launch "$GAME" ./sudoku  # waits for a window titled like the game: here, the box
e2e_shot startup-box
eval "$(xdotool getwindowgeometry --shell "$E2E_WIN")"
[ "$WIDTH" != 800 ] || [ "$HEIGHT" != 600 ] || e2e_fail "the game window opened instead of a message box"
e2e_alive || e2e_fail "the game ended without waiting for the box to be closed"

e2e_key Return
e2e_wait_exit 10
[ "$E2E_STATUS" = 1 ] || e2e_fail "exit status $E2E_STATUS, not 1"
grep -q 'the record "numbers2.image"' "$E2E_WORK/game.log" || e2e_fail "stderr lacks the message: $(cat "$E2E_WORK/game.log")"
e2e_pass
