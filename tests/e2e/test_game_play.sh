#!/usr/bin/env bash
# Plays in the real window: skip the splash, start an Easy game, open the pad on an
# empty cell, enter a digit, pause and return, then Esc twice ends the program with
# status 0 and the exit hook "play.url" is opened after the window is gone.
set -euo pipefail
RUN_DIR=$(realpath "${1:-build/run}")
. "$(dirname "$0")/x11_session.sh"

NEW_GAME=($(e2e_centre newgame))
EASY=($(e2e_centre levels.easy))
PAUSE=($(e2e_centre pause))

# Colour of one pixel of a screenshot: "r,g,b".
pixel() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}
# A region of a screenshot (W H X Y) as a checksum, to tell whether it changed.
region() { convert "$1" -crop "$2x$3+$4+$5" +repage -alpha off rgb:- | md5sum | cut -d' ' -f1; }
board() { region "$1" 451 451 170 75; }
# Near-white pixels in a 35x35 square at a client point.
white() { convert "$1" -crop 35x35+"$2"+"$3" +repage -colorspace gray -threshold 90% -format '%[fx:int(mean*w*h)]' info:; }
# The pointer to a client point, given time to be drawn there.
hover() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    e2e_geometry
    xdotool mousemove --sync $((X + $1)) $((Y + $2))
    sleep 0.3
}
# A key held for a moment, as a hand presses it.
press() {
    xdotool keydown "$1"
    sleep 0.1
    xdotool keyup "$1"
    sleep 0.3
}

e2e_start "$RUN_DIR"
printf '[InternetShortcut]\r\nURL=https://example.org/play\r\n' >"$E2E_WORK/game/play.url"
# The stub notes whether the game window still exists when it is called.
cat >"$E2E_WORK/bin/xdg-open" <<STUB
#!/bin/sh
if xdotool search --name "^Sudoku" >/dev/null 2>&1; then state=window-present; else state=window-gone; fi
printf '%s %s\n' "\$1" "\$state" >>"$E2E_WORK/opened.log"
STUB

e2e_geometry
[ "$WIDTH" = 800 ] && [ "$HEIGHT" = 600 ] || e2e_fail "the window is ${WIDTH}x$HEIGHT"
# Centred on the 1024x768 screen, and the window manager drew no frame around it.
[ "$X" = 112 ] && [ "$Y" = 84 ] || e2e_fail "the window is at $X,$Y, not centred"
xprop -id "$E2E_WIN" _NET_FRAME_EXTENTS | grep -q "= 0, 0, 0, 0" ||
    e2e_fail "the window has a frame: $(xprop -id "$E2E_WIN" _NET_FRAME_EXTENTS)"

# The splash fades; a key ends it and the idle screen stands still.
sleep 0.5
press Escape
sleep 0.5
e2e_shot idle1
sleep 0.6
e2e_shot idle2
[ "$(region "$E2E_WORK/idle1.png" 800 540 0 0)" = "$(region "$E2E_WORK/idle2.png" 800 540 0 0)" ] ||
    e2e_fail "the screen still changes after the splash was skipped"
IFS=, read -r r g b <<<"$(pixel "$E2E_WORK/idle1.png" 400 10)"
for ch in $r $g $b; do
    [ "$ch" -ge 25 ] && [ "$ch" -le 55 ] || e2e_fail "the title strip at (400, 10) is $r,$g,$b"
done

e2e_click "${NEW_GAME[@]}"
e2e_click "${EASY[@]}"
e2e_shot game
[ "$(board "$E2E_WORK/idle2.png")" != "$(board "$E2E_WORK/game.png")" ] || e2e_fail "no board after Easy"

# Click inner cells until one opens the pad (a given digit opens none); the pad's
# button 5 then covers the ring's right side. (e2e_click sets X and Y: the window's.)
opened=""
for c in 1 2 3 4 5 6 7; do
    for r in 1 2 3 4 5 6 7; do
        CX=$((170 + 50 * c)) CY=$((75 + 50 * r))
        hover 750 300
        e2e_shot clean
        hover $((CX + 25)) $((CY + 25))
        e2e_click $((CX + 25)) $((CY + 25))
        e2e_shot after
        # The pad's button 5 shows its white digit there; a given cell only gets the
        # selection's highlight, which changes the same place but brings no white.
        if [ "$(white "$E2E_WORK/after.png" $((CX + 65)) $((CY + 9)))" -gt 15 ]; then
            opened="$c $r"
            break 2
        fi
    done
done
[ -n "$opened" ] || e2e_fail "the pad opened on no cell"
e2e_log "pad open on cell $opened"
cell_before=$(region "$E2E_WORK/clean.png" 50 50 "$CX" "$CY")
e2e_click $((CX + 65 + 17)) $((CY + 9 + 17))
e2e_shot entered
[ "$(region "$E2E_WORK/entered.png" 50 50 "$CX" "$CY")" != "$cell_before" ] ||
    e2e_fail "the digit did not appear in cell $opened"
[ "$(region "$E2E_WORK/entered.png" 35 35 $((CX + 65)) $((CY + 9)))" != \
  "$(region "$E2E_WORK/after.png" 35 35 $((CX + 65)) $((CY + 9)))" ] || e2e_fail "the pad stayed open"

# Pause hides the board; Return shows it again as it was.
hover "${PAUSE[@]}"
e2e_shot running
e2e_click "${PAUSE[@]}"
e2e_shot paused
[ "$(board "$E2E_WORK/paused.png")" != "$(board "$E2E_WORK/running.png")" ] || e2e_fail "pause left the board"
e2e_click "${PAUSE[@]}"
e2e_shot resumed
[ "$(board "$E2E_WORK/resumed.png")" = "$(board "$E2E_WORK/running.png")" ] || e2e_fail "return did not restore the board"

# Esc asks, a second Esc ends the program.
press Escape
e2e_shot question
[ "$(region "$E2E_WORK/question.png" 250 100 300 250)" != "$(region "$E2E_WORK/resumed.png" 250 100 300 250)" ] ||
    e2e_fail "no exit question"
e2e_alive || e2e_fail "the game ended on the first Esc"
press Escape
status=0
for _ in $(seq 50); do e2e_alive || break; sleep 0.1; done
e2e_alive && e2e_fail "the game still runs after the second Esc"
wait "$E2E_GAME_PID" || status=$?
[ "$status" = 0 ] || e2e_fail "exit status $status"

e2e_wait_for "the exit hook" test -s "$E2E_WORK/opened.log"
[ "$(cat "$E2E_WORK/opened.log")" = "https://example.org/play window-gone" ] ||
    e2e_fail "exit hook: $(cat "$E2E_WORK/opened.log")"
e2e_pass
