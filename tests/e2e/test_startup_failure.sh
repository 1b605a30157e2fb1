#!/usr/bin/env bash
# A damaged archive, started as a player would from a menu: the message reaches a
# message box on the display (and stderr), the game window does not stay (the archive
# is read once it is up, and it closes before the box opens), and the program ends
# with status 1 once the box is closed.
set -euo pipefail
RUN_DIR=$(realpath "${1:-build/run}")
. "$(dirname "$0")/x11_session.sh"

[ -x "$RUN_DIR/sudoku" ] && [ -f "$RUN_DIR/data.asdb" ] || e2e_fail "no built game in $RUN_DIR"
e2e_session
GAME="$E2E_WORK/game"
mkdir -p "$GAME/Saves"
cp "$RUN_DIR/sudoku" "$RUN_DIR/data.asdb" "$GAME/"
sqlite3 "$GAME/data.asdb" "UPDATE records SET data = zeroblob(3000) WHERE key = 'numbers2.image'"

(cd "$GAME" && SDL_AUDIODRIVER=dummy exec ./sudoku) >>"$E2E_WORK/game.log" 2>&1 &
E2E_GAME_PID=$!
E2E_PIDS+=($!)
# The game's window comes and goes before the box: the box is found by what it is.
e2e_wait_for "the message box" e2e_find_box
E2E_WIN=$E2E_FOUND
e2e_focus
e2e_shot startup-box
if e2e_find_window; then e2e_fail "the game window stayed behind the box"; fi
e2e_alive || e2e_fail "the game ended without waiting for the box to be closed"

e2e_key Return
e2e_wait_exit 10
[ "$E2E_STATUS" = 1 ] || e2e_fail "exit status $E2E_STATUS, not 1"
grep -q 'the record "numbers2.image"' "$E2E_WORK/game.log" || e2e_fail "stderr lacks the message: $(cat "$E2E_WORK/game.log")"
e2e_pass
