#!/usr/bin/env bash
# The game goes on after any way out: a new game, all candidates filled with C, a few
# moves, then the program ends (a table of ways: Esc Esc, the close button, the window
# manager's close, SIGTERM, SIGHUP, kill -9 between moves). The next start offers the
# game, Enter continues it with the same board and marks, and a move made then is kept
# on the way out again.
set -euo pipefail
RUN_DIR=$(realpath "${1:-build/run}")
. "$(dirname "$0")/x11_session.sh"
NEW_GAME=($(e2e_centre newgame))
EASY=($(e2e_centre levels.easy))
CLOSE=($(e2e_centre close))

kept() { echo "$E2E_WORK/game/continue.game"; }
# The board and marks lines of the kept file.
board() { grep -E '^(digits|marks) ' "$(kept)"; }

end_with() {
    case $1 in
        escesc) e2e_key Escape Escape ;;
        close) e2e_click "${CLOSE[@]}"; e2e_key Escape ;;  # Esc answers the exit question with yes
        wmclose) e2e_key alt+F4 ;;
        term) kill -TERM "$E2E_GAME_PID" ;;
        hup) kill -HUP "$E2E_GAME_PID" ;;
        kill9) kill -KILL "$E2E_GAME_PID" ;;
    esac
    e2e_wait_exit 10
    if [ "$1" != kill9 ] && [ "$E2E_STATUS" != 0 ]; then e2e_fail "$1: exit status $E2E_STATUS"; fi
}

for way in escesc close wmclose term hup kill9; do
    e2e_start "$RUN_DIR"
    e2e_key Escape
    e2e_click "${NEW_GAME[@]}"
    e2e_click "${EASY[@]}"
    e2e_key c Right Right ctrl+3 Down 5 Down 7
    # Written after every move: the last one (a digit) is on disk before the end.
    e2e_wait_for "the kept game" sh -c "grep -q '^marks .*[1-9]' $(kept)"
    sleep 0.5
    before=$(board)
    end_with "$way"
    [ "$(board)" = "$before" ] || e2e_fail "$way: the kept board is not the one played"

    e2e_launch "$E2E_WORK/game" ./sudoku
    e2e_past_splash
    e2e_shot "offered-$way"
    e2e_key Return    # Continue
    e2e_key shift+c   # a move on the continued game: every mark cleared
    e2e_wait_for "the cleared marks" sh -c "grep -Eq '^marks 0( 0){80}$' $(kept)"
    e2e_key Escape Escape
    e2e_wait_exit 10
    [ "$(grep '^digits ' "$(kept)")" = "$(echo "$before" | grep '^digits ')" ] ||
        e2e_fail "$way: the continued game is not the same board"
    e2e_log "$way: kept and continued"
done
e2e_pass
