# Helpers for the Wayland end-to-end scripts: a private headless sway, the game in a
# scratch copy of the run folder on it, pointer and keys through the wl_input helper,
# screenshots with grim. The failure reports, waits, cleanup and saved-game readers are
# x11_session.sh's; what talks to the display is replaced here. Source it; it is no test.
#   e2e_start RUN_DIR [ARG...]  copy the run folder, start sway, the input helper, the game
#   e2e_session RUN_DIR         sway (1920x1080 at E2E_WL_SCALE, 1 unless set) and the
#                               input helper (built next to RUN_DIR)
#   e2e_launch DIR CMD...       the game from DIR, natively on Wayland; with E2E_WL_X_TOO=1
#                               an X server of its own is there too, and the game chooses
#   e2e_geometry                X, Y, WIDTH, HEIGHT and FULL (0 or 1) of the game's window
#   e2e_click X Y               left click at a point of the game's window
#   e2e_key KEY...  e2e_type TEXT   keys by name (Escape, F11, ctrl+s), typed characters
#   wl_input CMD...             one command to the helper (see tests/e2e/wl_input.c)
#   wl_requests NAME            how many requests NAME of a window sway has taken
#   e2e_shot NAME               the game's window to $E2E_WORK/NAME.png
# The sway instance is the script's own: its socket, runtime folder, config and log are
# in the scratch folder. Sway will not run as root, so as root it runs as nobody, in a
# runtime folder that user owns; the game runs as the caller and reaches its socket.
. "$(dirname "${BASH_SOURCE[0]}")/x11_session.sh"

WL_RUNTIME=""
WL_SOCKET=""   # the Wayland display's name in WL_RUNTIME
WL_IPC=""      # sway's IPC socket
WL_OUT_W=0 WL_OUT_H=0
WL_INPUT_PID=""

e2e_failure_shot() { wl_env grim "$E2E_WORK/failure.png"; }

# COMMAND run as a client of the script's sway (and of no X server).
wl_env() { env -u DISPLAY XDG_RUNTIME_DIR="$WL_RUNTIME" WAYLAND_DISPLAY="$WL_SOCKET" SWAYSOCK="$WL_IPC" "$@"; }

wl_msg() { wl_env swaymsg -s "$WL_IPC" "$@"; }

# The scratch folder, sway and the input helper (built with the tests, beside the run
# folder RUN_DIR, unless E2E_WL_INPUT names it); no game yet.
e2e_session() {
    local helper=${E2E_WL_INPUT:-$(dirname "$1")/tests/wl_input} tool user_opts=()
    for tool in sway swaymsg grim jq convert; do
        command -v "$tool" >/dev/null || e2e_fail "$tool is missing (scripts/install-deps installs it)"
    done
    [ -x "$helper" ] || e2e_fail "the Wayland input helper $helper was not built: it needs wayland-client, \
xkbcommon and wayland-scanner (scripts/install-deps installs them); configure again and build the target wl_input"

    e2e_scratch

    # The runtime folder is its user's alone (mode 700), as the protocol wants it.
    WL_RUNTIME=$E2E_WORK/runtime
    mkdir -m 700 "$WL_RUNTIME"
    if [ "$(id -u)" = 0 ]; then
        chmod 711 "$E2E_WORK"  # nobody passes through to its runtime folder
        chown "$(id -u nobody):$(id -g nobody)" "$WL_RUNTIME"
        user_opts=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups)
    fi
    # Floating, so that the game's window can be moved and resized (a tiled one fills
    # the output), and without a border, as the game draws its own.
    cat >"$WL_RUNTIME/sway.conf" <<CONF
xwayland disable
output HEADLESS-1 resolution 1920x1080 position 0 0 scale ${E2E_WL_SCALE:-1}
default_border none
default_floating_border none
for_window [app_id=".*"] floating enable
CONF
    chmod 644 "$WL_RUNTIME/sway.conf"
    # WAYLAND_DEBUG: the requests sway takes from its clients are logged as it handles
    # them, so a script can tell when the game's request to move its window was taken.
    env -i PATH="$PATH" HOME="$WL_RUNTIME" XDG_RUNTIME_DIR="$WL_RUNTIME" WAYLAND_DEBUG=server \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        "${user_opts[@]}" sway -c "$WL_RUNTIME/sway.conf" >>"$E2E_WORK/sway.log" 2>&1 &
    E2E_PIDS+=($!)
    local sway_pid=$!
    e2e_wait_for "sway's Wayland socket in $WL_RUNTIME" wl_sockets "$sway_pid"
    e2e_wait_for "sway's output HEADLESS-1 at 1920x1080, scale ${E2E_WL_SCALE:-1}" wl_output_ready
    e2e_log "sway (pid $sway_pid) on $WL_SOCKET in $WL_RUNTIME"

    # The pointer and keyboard, before the game starts, so that its seat has both from
    # the first frame.
    coproc WL_INPUT_PROC { exec env -u DISPLAY XDG_RUNTIME_DIR="$WL_RUNTIME" WAYLAND_DISPLAY="$WL_SOCKET" \
        "$helper" "$WL_OUT_W" "$WL_OUT_H" 2>>"$E2E_WORK/wl_input.log"; }
    WL_INPUT_PID=$WL_INPUT_PROC_PID
    E2E_PIDS+=($WL_INPUT_PID)
    local reply=""
    read -r -t 20 -u "${WL_INPUT_PROC[0]}" reply || true
    [ "$reply" = ready ] || e2e_fail "the input helper did not start: $(tail -n 3 "$E2E_WORK/wl_input.log" | tr '\n' ' ')"
    # A desktop session has an X display beside the Wayland one (XWayland's).
    if [ "${E2E_WL_X_TOO:-}" = 1 ]; then e2e_xserver; fi
}

# Sway still runs and has made its Wayland and IPC sockets.
wl_sockets() {
    local s
    kill -0 "$1" 2>/dev/null || e2e_fail "sway ended: $(tail -n 3 "$E2E_WORK/sway.log" | tr '\n' ' ')"
    for s in "$WL_RUNTIME"/wayland-*; do
        case $s in *.lock) continue ;; esac
        [ -S "$s" ] && WL_SOCKET=${s##*/}
    done
    for s in "$WL_RUNTIME"/sway-ipc.*.sock; do [ -S "$s" ] && WL_IPC=$s; done
    [ -n "$WL_SOCKET" ] && [ -n "$WL_IPC" ]
}

# The output's size in the compositor's own units: its pixels over its scale.
wl_output_ready() {
    local size want
    want=$(awk -v s="${E2E_WL_SCALE:-1}" 'BEGIN { printf "%d %d", 1920 / s, 1080 / s }')
    size=$(wl_msg -t get_outputs -r | jq -r '.[] | select(.name == "HEADLESS-1" and .active) | "\(.rect.width) \(.rect.height)"')
    [ "$size" = "$want" ] || return 1
    read -r WL_OUT_W WL_OUT_H <<<"$size"
}

# One command to the input helper; fails unless it answers ok.
wl_input() {
    local reply=""
    kill -0 "$WL_INPUT_PID" 2>/dev/null || e2e_fail "the input helper has ended: $(tail -n 3 "$E2E_WORK/wl_input.log" | tr '\n' ' ')"
    echo "$*" >&"${WL_INPUT_PROC[1]}"
    read -r -t 20 -u "${WL_INPUT_PROC[0]}" reply || true
    [ "$reply" = ok ] || e2e_fail "the input helper, asked to '$*', answered '$reply'"
}

# How many requests NAME (move, resize, set_fullscreen ...) of a window sway has taken.
wl_requests() { grep -cE "xdg_toplevel@[0-9]+\.$1\(" "$E2E_WORK/sway.log" || true; }

# Starts the game (COMMAND...) in DIR on the Wayland display, with no X display to fall
# back to, and waits for its window. In the sanitizer build its leak check is off: SDL
# loads the Wayland client, xkbcommon and EGL at run time and unloads them before the
# check, which then finds their blocks in no module and cannot suppress them (every
# other check stays, and the X11 tests check our own leaks).
e2e_launch() {
    local dir=$1 only=(-u DISPLAY SDL_VIDEODRIVER=wayland)
    shift
    if [ "${E2E_WL_X_TOO:-}" = 1 ]; then only=(); fi
    (cd "$dir" && PATH="$E2E_WORK/bin:$PATH" SDL_AUDIODRIVER=dummy exec env "${only[@]}" \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        XDG_RUNTIME_DIR="$WL_RUNTIME" WAYLAND_DISPLAY="$WL_SOCKET" "$@") >>"$E2E_WORK/game.log" 2>&1 &
    E2E_GAME_PID=$!
    E2E_PIDS+=($!)
    e2e_wait_for "the game's window in sway's tree" e2e_find_window
    E2E_WIN=$E2E_FOUND
    e2e_log "game running on $WL_SOCKET in $dir"
}

# The game's window: sway's node of the game's process, as JSON.
wl_node() {
    wl_msg -t get_tree -r |
        jq -c --argjson pid "$E2E_GAME_PID" 'first(.. | objects | select(.pid? == $pid and (.type == "con" or .type == "floating_con")))'
}

e2e_find_window() {
    local node
    node=$(wl_node)
    [ -n "$node" ] && [ "$(jq -r .visible <<<"$node")" = true ] || return 1
    E2E_FOUND=$(jq -r .id <<<"$node")
}

# Sets X, Y, WIDTH, HEIGHT and FULL from the game's window as sway has it.
e2e_geometry() {
    local node
    node=$(wl_node) && [ -n "$node" ] || e2e_fail "the game's window is not in sway's tree"
    read -r X Y WIDTH HEIGHT FULL <<<"$(jq -r '"\(.rect.x) \(.rect.y) \(.rect.width) \(.rect.height) \(.fullscreen_mode)"' <<<"$node")"
}

e2e_click() {
    e2e_geometry
    wl_input move $((X + $1)) $((Y + $2))
    sleep 0.1
    wl_input press
    wl_input release
    sleep 0.3
}

# The helper holds each key a tenth of a second: the game polls Esc, Enter and Space
# once a process step.
e2e_key() {
    wl_input key "$@"
    sleep 0.3
}

e2e_type() {
    wl_input type "$1"
    sleep 0.3
}

e2e_shot() {
    e2e_geometry
    wl_env grim -g "$X,$Y ${WIDTH}x$HEIGHT" "$E2E_WORK/$1.png"
}
