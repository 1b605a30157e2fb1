#!/usr/bin/env bash
# CPU of the running game at the frame cap, in a window under Xvfb with the software
# renderer: a board on screen and the pointer moving over it, then the pointer still.
# Usage: bench/playing_cpu.sh [build folder] [seconds]
set -euo pipefail
build=$(realpath "${1:-build}")
secs=${2:-5}
disp=:$((80 + RANDOM % 9))
Xvfb "$disp" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$disp
sleep 0.5
cd "$build/run"
SDL_AUDIODRIVER=dummy ./sudoku >/dev/null 2>&1 &
game=$!
trap 'kill $game $xvfb 2>/dev/null' EXIT
for _ in $(seq 50); do xdotool search --name "^Sudoku" >/dev/null 2>&1 && break; sleep 0.1; done
win=$(xdotool search --name "^Sudoku" | head -n1)
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool keydown Escape; sleep 0.1; xdotool keyup Escape; sleep 0.5
click() { xdotool mousemove --sync $((X + $1)) $((Y + $2)); sleep 0.1; xdotool click 1; sleep 0.4; }
click 217 43   # New game
click 287 118  # Easy
ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks)
end=$((SECONDS + secs))
i=0
while [ $SECONDS -lt $end ]; do
    xdotool mousemove $((X + 180 + (i * 7) % 440)) $((Y + 80 + (i * 3) % 440))
    i=$((i + 1))
done
t1=$(ticks)
sleep 1  # the last frames of the movement
t2=$(ticks)
sleep "$secs"
t3=$(ticks)
awk -v a="$t0" -v b="$t1" -v c="$t2" -v d="$t3" -v hz="$hz" -v s="$secs" -v n="$i" 'BEGIN {
    printf "board, pointer moving (%d moves): %.1f%% of a core\n", n, (b - a) / hz / s * 100
    printf "board, pointer still: %.1f%% of a core\n", (d - c) / hz / s * 100 }'
