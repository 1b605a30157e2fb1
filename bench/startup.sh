#!/usr/bin/env bash
# Start-up time, peak memory and CPU of the game in a real window under Xvfb, with
# the software renderer. Usage: bench/startup.sh [build folder] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-5}
disp=:$((90 + RANDOM % 9))
Xvfb "$disp" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 0.5
DISPLAY=$disp "$build/startprobe" "$build/run" "$runs"
