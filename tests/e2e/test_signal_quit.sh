#!/usr/bin/env bash
# SIGTERM (a logout, `kill`) on a still screen, where the game sleeps waiting for
# input: it ends at once, not at the next pointer move.
set -euo pipefail
RUN_DIR=$(realpath "${1:-build/run}")
. "$(dirname "$0")/x11_session.sh"

e2e_start "$RUN_DIR"
e2e_key Escape
# Past the splash, nothing moves on the first screen: the loop is asleep.
sleep 1.5
kill -TERM "$E2E_GAME_PID"
e2e_wait_exit 3
[ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS, not 0"
e2e_pass
