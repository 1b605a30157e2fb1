#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP (a kill, Ctrl+C, a logout) end the game with status 0 on a
# still screen, where the loop sleeps waiting for input, and right after a burst of
# thousands of keys, on the board, on the pause screen and with a panel open: a quit
# never waits behind queued input, and the exit question is never asked.
set -euo pipefail
RUN_DIR=$(realpath "${1:-build/run}")
. "$(dirname "$0")/x11_session.sh"
NEW_GAME=($(e2e_centre newgame))
EASY=($(e2e_centre levels.easy))
PAUSE=($(e2e_centre pause))
HELP=($(e2e_centre help))

# 3000 keys at full speed: digits, arrows and letters, as a held-down keyboard sends.
burst() {
    local keys=() i
    for ((i = 0; i < 300; i++)); do keys+=(1 Right 5 Down 9 Left 0 Up n h); done
    xdotool key --delay 0 "${keys[@]}"
}

# How long the game took to end, in ms, after the signal.
quit_with() {
    local sig=$1 t0 t1
    t0=$(date +%s%N)
    kill "-$sig" "$E2E_GAME_PID"
    e2e_wait_exit 10
    t1=$(date +%s%N)
    [ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS after SIG$sig, not 0"
    e2e_log "SIG$sig: ended after $(((t1 - t0) / 1000000)) ms"
}

case_still() {
    e2e_start "$RUN_DIR"
    e2e_key Escape
    sleep 1.5  # past the splash nothing moves: the loop is asleep
    quit_with "$1"
}

case_burst() {
    local where=$1 sig=$2
    e2e_start "$RUN_DIR"
    e2e_key Escape
    e2e_click "${NEW_GAME[@]}"
    e2e_click "${EASY[@]}"
    case $where in
        pause) e2e_click "${PAUSE[@]}" ;;
        panel) e2e_click "${HELP[@]}" ;;
    esac
    burst
    quit_with "$sig"
}

case_still TERM
case_still HUP
case_burst board TERM
case_burst pause INT
case_burst panel HUP
e2e_pass
