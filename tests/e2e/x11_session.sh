# Helpers for the end-to-end scripts: a private X server, the game in a scratch copy of
# the run folder, pointer and keys through xdotool, screenshots. Source it; it is no test.
#   e2e_start RUN_DIR [ARG...]   copy the run folder, start Xvfb, openbox and the game
#   e2e_session         Xvfb and openbox only;  e2e_launch DIR CMD...  the game from DIR
#   e2e_wait_exit SECS  wait for the game to end; its exit status in $E2E_STATUS
#   e2e_click X Y       left click at a client point of the game window
#   e2e_key KEY...      xdotool key names;  e2e_type TEXT  typed characters
#   e2e_shot NAME       screenshot to $E2E_WORK/NAME.png
#   e2e_wait_for DESC CMD...   poll CMD until it succeeds (20 s), else fail
#   e2e_fail MSG        print, screenshot failure.png, keep the scratch folder, exit 1
#   e2e_find_window     the game's own window (by its class) into E2E_FOUND
#   e2e_find_box        a message box of the game (a dialog titled like it) into E2E_FOUND
#   e2e_geometry [WIN]  X, Y, WIDTH, HEIGHT of a window (the game's), or fail saying so
#   e2e_save_as NAME    save the game under NAME through the save panel, wait for the file
#   e2e_line FILE N     line N of FILE without its CR
#   e2e_first_empty FILE   the first empty cell of a saved game, "COL ROW"
#   e2e_keys_to COL ROW    arrow keys from the board's centre to that cell
#   e2e_past_splash     a click that ends the splash and does nothing after it
#   e2e_centre NAME     "X Y", the middle of the screen's element NAME at scale 1
# xdg-open is replaced by a stub that appends its argument to $E2E_WORK/opened.log.
# No script ends without saying why: a command that fails outside a condition is
# named with its line, and an end nothing reported (an unset variable, say) names what
# was being waited for.

E2E_WORK=""
E2E_PIDS=()
E2E_WIN=""
E2E_FOUND=""
E2E_GAME_PID=""
E2E_OK=0
E2E_REPORTED=0
E2E_WAITING=""
# The script's own stderr: a failure is told there even from inside a polled command,
# whose stderr goes to a file.
exec {E2E_STDERR}>&2

e2e_log() { echo "[e2e] $*" >&2; }

e2e_fail() {
    trap - ERR  # a failing screenshot must not report itself again
    E2E_REPORTED=1
    exec 2>&"$E2E_STDERR"
    echo "[e2e] FAIL: $*" >&2
    if [ -n "$E2E_WIN" ]; then
        e2e_failure_shot 2>/dev/null || echo "[e2e] no screenshot of the failure" >&2
    fi
    if [ -n "$E2E_WORK" ]; then echo "[e2e] scratch folder kept: $E2E_WORK" >&2; fi
    exit 1
}

# The whole screen as it was when the script failed.
e2e_failure_shot() { import -window root "$E2E_WORK/failure.png"; }

# The ERR trap: a command failed where nothing checks it. In a subshell (a command
# substitution) it is told and the subshell ends, so the command that used it fails too.
e2e_error() {
    local status=$1 command=$2 where=$3
    if [ "$BASH_SUBSHELL" -gt 0 ]; then
        echo "[e2e] '$command' failed with status $status at $where" >&"$E2E_STDERR"
        exit "$status"
    fi
    e2e_fail "'$command' failed with status $status at $where"
}
set -E
trap 'e2e_error $? "$BASH_COMMAND" "${BASH_SOURCE[0]##*/}:$LINENO"' ERR

# The last lines a command polled by e2e_wait_for wrote on stderr.
e2e_wait_output() {
    local log=${E2E_WORK:+$E2E_WORK/wait.log}
    if [ -n "$log" ] && [ -s "$log" ]; then printf ' (last said: %s)' "$(tail -n 3 "$log" | tr '\n' ' ')"; fi
}

e2e_cleanup() {
    local status=$? i pid n
    trap - ERR
    exec 2>&"$E2E_STDERR"
    if [ "$status" != 0 ] && [ "$E2E_REPORTED" = 0 ]; then
        echo "[e2e] FAIL: the script ended with status $status${E2E_WAITING:+ while waiting for $E2E_WAITING}$(e2e_wait_output)" >&2
        if [ -n "$E2E_WORK" ]; then echo "[e2e] scratch folder kept: $E2E_WORK" >&2; fi
    fi
    # The game turns SIGTERM into a close request, which may ask a question first; so
    # each process gets two seconds, then SIGKILL.
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${E2E_PIDS[i]}
        kill "$pid" 2>/dev/null || continue
        for ((n = 0; n < 20; n++)); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    if [ "$E2E_OK" = 1 ] && [ -n "$E2E_WORK" ]; then rm -rf "$E2E_WORK"; fi
}

# True once COMMAND succeeds, trying for up to 5 s.
e2e_answers() {
    local i
    for ((i = 0; i < 50; i++)); do
        if "$@" >/dev/null 2>&1; then return 0; fi
        sleep 0.1
    done
    return 1
}

e2e_wait_for() {
    local desc=$1 i log=/dev/null
    shift
    if [ -n "$E2E_WORK" ]; then log=$E2E_WORK/wait.log; fi
    E2E_WAITING=$desc
    for ((i = 0; i < 200; i++)); do
        if "$@" >/dev/null 2>"$log"; then
            E2E_WAITING=""
            return 0
        fi
        sleep 0.1
    done
    e2e_fail "timed out waiting for $desc$(e2e_wait_output)"
}

e2e_start() {
    local run_dir=$1
    shift
    [ -x "$run_dir/sudoku" ] && [ -f "$run_dir/data.asdb" ] || e2e_fail "no built game in $run_dir"
    e2e_session "$run_dir"
    mkdir -p "$E2E_WORK/game/Saves"
    cp "$run_dir/sudoku" "$run_dir/data.asdb" "$E2E_WORK/game/"
    [ -d "$run_dir/sound" ] && cp -r "$run_dir/sound" "$E2E_WORK/game/"
    e2e_launch "$E2E_WORK/game" ./sudoku "$@"
}

# The scratch folder (gone when the script passes) and the xdg-open stub in its bin/.
e2e_scratch() {
    E2E_WORK=$(mktemp -d /tmp/sudoku-e2e-XXXXXX)
    trap e2e_cleanup EXIT
    mkdir -p "$E2E_WORK/bin"
    cat >"$E2E_WORK/bin/xdg-open" <<STUB
#!/bin/sh
printf '%s\n' "\$1" >>"$E2E_WORK/opened.log"
STUB
    chmod +x "$E2E_WORK/bin/xdg-open"
}

# A scratch folder, the xdg-open stub, Xvfb (screen $E2E_SCREEN, 1024x768x24 unless
# set) and openbox (none when E2E_WM=none); no game yet.
e2e_session() {
    for tool in Xvfb xdotool xprop openbox import convert; do
        command -v "$tool" >/dev/null || e2e_fail "$tool is missing (scripts/install-deps installs it)"
    done
    e2e_scratch

    # A display on which the window manager cannot start (seen once: it could not open
    # a display whose server had just answered) is given up for a new server.
    local session
    for session in 1 2 3; do
        e2e_xserver
        if [ "${E2E_WM:-}" = none ] || e2e_wm; then return 0; fi
        {
            echo "[e2e] session $session: no window manager on $DISPLAY; server pid $E2E_XVFB_PID $(kill -0 "$E2E_XVFB_PID" 2>/dev/null && echo alive || echo gone)"
            ls -la /tmp/.X11-unix/ 2>&1
            xdpyinfo 2>&1 | head -n 3
        } >>"$E2E_WORK/openbox.log"
        kill "$E2E_XVFB_PID" 2>/dev/null || true
        wait "$E2E_XVFB_PID" 2>/dev/null || true
    done
    e2e_fail "timed out waiting for the window manager (three servers; see openbox.log)"
}

# Xvfb picks a free display and writes its number to the pipe: a display is free when no
# server listens on its socket, so no other server (another test's, going away or
# starting) can serve it while ours does. That it is really our server's is checked all
# the same, before anything is started on it. Sets DISPLAY and E2E_XVFB_PID.
e2e_xserver() {
    local fd_file="$E2E_WORK/display" attempt
    for attempt in 1 2 3; do
        rm -f "$fd_file"
        Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1024x768x24}" -nolisten tcp 3>"$fd_file" 2>>"$E2E_WORK/xvfb.log" &
        E2E_XVFB_PID=$!
        E2E_PIDS+=($E2E_XVFB_PID)
        e2e_wait_for "the X server" test -s "$fd_file"
        export DISPLAY=":$(head -n1 "$fd_file")"
        if e2e_answers e2e_serves "$E2E_XVFB_PID" "${DISPLAY#:}" && e2e_answers xprop -root; then return 0; fi
        if [ "$attempt" = 3 ]; then e2e_fail "the X server on $DISPLAY (pid $E2E_XVFB_PID) does not answer"; fi
        kill "$E2E_XVFB_PID" 2>/dev/null || true
        wait "$E2E_XVFB_PID" 2>/dev/null || true
    done
}

# Openbox on DISPLAY; false when it cannot start there. A window mapped while the window
# manager is still starting can stay unmapped: this waits until it runs. One that could
# not reach the display is started again.
e2e_wm() {
    local attempt wm_pid i
    for attempt in 1 2 3; do
        openbox >>"$E2E_WORK/openbox.log" 2>&1 &
        wm_pid=$!
        E2E_PIDS+=($wm_pid)
        for ((i = 0; i < 200; i++)); do
            if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then return 0; fi
            kill -0 "$wm_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill "$wm_pid" 2>/dev/null || true
        wait "$wm_pid" 2>/dev/null || true
    done
    return 1
}

# Starts the game (COMMAND...) in DIR and waits for its window.
e2e_launch() {
    local dir=$1
    shift
    (cd "$dir" && PATH="$E2E_WORK/bin:$PATH" SDL_AUDIODRIVER=dummy exec "$@") \
        >>"$E2E_WORK/game.log" 2>&1 &
    E2E_GAME_PID=$!
    E2E_PIDS+=($!)
    e2e_wait_for "the game window" e2e_find_window
    E2E_WIN=$E2E_FOUND
    e2e_focus
    e2e_log "game running on $DISPLAY in $dir"
}

# Process PID listens on the socket of display N (/proc/net/unix: flags 00010000 mark a
# listening socket, field 7 is its inode; Linux names it in the abstract space too).
e2e_serves() {
    local pid=$1 n=$2 inode
    for inode in $(awk -v a="@/tmp/.X11-unix/X$n" -v f="/tmp/.X11-unix/X$n" \
        '$4 == "00010000" && ($8 == a || $8 == f) { print $7 }' /proc/net/unix); do
        if ls -l "/proc/$pid/fd" 2>/dev/null | grep -qF "socket:[$inode]"; then return 0; fi
    done
    return 1
}

# The game's own window, a mapped window of the game's class (a message box has no
# class). Looked up once; the id is in E2E_FOUND.
e2e_find_window() {
    E2E_FOUND=$(xdotool search --onlyvisible --class '^net\.orvane\.Sudoku$' 2>/dev/null | head -n1 || true)
    [ -n "$E2E_FOUND" ]
}

# A message box of the game, by what it is: a mapped dialog titled like the game.
# xdotool's name search misses the box's UTF-8 title, so the window tree is read.
e2e_find_box() {
    local w
    for w in $(xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "Sudoku[^"]*": .*/\1/p'); do
        xprop -id "$w" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG || continue
        xwininfo -id "$w" | grep -q 'Map State: IsViewable' || continue
        E2E_FOUND=$w
        return 0
    done
    return 1
}

# Gives E2E_WIN the focus. --sync waits for the window manager, so it is bounded.
e2e_focus() {
    timeout 10 xdotool windowactivate --sync "$E2E_WIN" 2>/dev/null ||
        timeout 10 xdotool windowfocus --sync "$E2E_WIN" ||
        e2e_fail "window $E2E_WIN could not be given the focus"
}

# Sets X, Y, WIDTH and HEIGHT from window WIN (the game's when none is given).
e2e_geometry() {
    local out
    out=$(xdotool getwindowgeometry --shell "${1:-$E2E_WIN}" 2>&1) ||
        e2e_fail "the geometry of window ${1:-$E2E_WIN} cannot be read: $out"
    eval "$out"
}

# The game process is still there.
e2e_alive() { kill -0 "$E2E_GAME_PID" 2>/dev/null; }

# Waits up to SECS for the game to end; fails if it does not.
E2E_STATUS=""
e2e_wait_exit() {
    local i
    for ((i = 0; i < $1 * 10; i++)); do
        e2e_alive || break
        sleep 0.1
    done
    e2e_alive && e2e_fail "the game did not end within $1 s"
    E2E_STATUS=0
    wait "$E2E_GAME_PID" || E2E_STATUS=$?
    E2E_WIN=""
}

# The middle of element NAME in the 800x600 grid, from the game's own table of where
# things are (sudoku --layout).
e2e_centre() {
    local table
    table=$("$RUN_DIR/sudoku" --layout) || e2e_fail "$RUN_DIR/sudoku --layout failed"
    awk -v n="$1" '$1 == n { print $2 + int($4 / 2), $3 + int($5 / 2); found = 1 } END { exit !found }' <<<"$table" ||
        e2e_fail "the layout has no element named $1"
}

e2e_click() {
    local x y
    e2e_geometry
    x=$((X + $1))
    y=$((Y + $2))
    xdotool mousemove --sync "$x" "$y"
    sleep 0.1
    xdotool click 1
    sleep 0.3
}

# Each key is held for a tenth of a second: the game polls Esc, Enter and Space once a
# process step, and a press released before the next poll would go unseen.
e2e_key() {
    local k
    for k in "$@"; do
        xdotool keydown "$k"
        sleep 0.1
        xdotool keyup "$k"
    done
    sleep 0.3
}

e2e_type() {
    xdotool type --delay 60 "$1"
    sleep 0.3
}

# The game window only: its client area is the 800x600 frame.
e2e_shot() { import -window "$E2E_WIN" "$E2E_WORK/$1.png"; }

# Pixels of a screenshot region (W H X Y) within a fuzz of a colour "r,g,b".
e2e_count_color() {
    convert "$1" -crop "$2x$3+$4+$5" +repage -alpha off -fuzz 12% -fill black +opaque "rgb($6)" \
        -fill white -opaque "rgb($6)" -format "%[fx:int(mean*w*h+0.5)]" info:
}

# Saves the game on the board as NAME, typed into the save panel's name box, and waits
# for its file in the scratch copy's Saves folder.
e2e_save_as() {
    e2e_click $(e2e_centre save)
    e2e_click $(e2e_centre saveload.name)
    e2e_type "$1"
    e2e_key Return
    e2e_wait_for "Saves/$1.sud" test -f "$E2E_WORK/game/Saves/$1.sud"
}

e2e_line() { sed -n "$2p" "$1" | tr -d '\r'; }

# Past the splash however long it is (a later start of the day shows it briefly): a
# click on the background, where the first screen has nothing. At scale 1.
e2e_past_splash() { e2e_click 760 480; }

# The first empty cell, column by column, of saved game FILE as "COL ROW": its lines
# 10 to 18 say what each cell holds, 0 for an empty one.
e2e_first_empty() {
    for r in $(seq 0 8); do e2e_line "$1" $((10 + r)); done |
        awk '{ for (c = 1; c <= 9; c++) if ($c == 0) print c - 1, NR - 1 }' | sort -n -k1,1 -k2,2 | head -n1
}

# Arrow keys from the board's centre, where a new game's cursor starts, to (COL, ROW).
e2e_keys_to() {
    local keys=() i
    for ((i = 4; i > $1; i--)); do keys+=(Left); done
    for ((i = 4; i < $1; i++)); do keys+=(Right); done
    for ((i = 4; i > $2; i--)); do keys+=(Up); done
    for ((i = 4; i < $2; i++)); do keys+=(Down); done
    if [ ${#keys[@]} -gt 0 ]; then e2e_key "${keys[@]}"; fi
}

e2e_pass() {
    E2E_OK=1
    e2e_log "passed"
}
