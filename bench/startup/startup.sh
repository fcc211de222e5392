#!/usr/bin/env bash
# Prints the time from process start to the first visible window, and the peak memory, of
# korvane and of a minimal Qt Widgets window, side by side, under a private Xvfb.
#   bench/startup/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-10}
for n in $(seq ${KV_DISPLAY_FIRST:-230} ${KV_DISPLAY_LAST:-330}); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 1280x1024x24 -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xset q >/dev/null 2>&1 && break; sleep 0.1; done

measure() {  # binary title
  local total=0 rss=0
  for _ in $(seq "$runs"); do
    local t0 t1 pid
    t0=$(date +%s%N)
    "$1" >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name "^$2\$" >/dev/null 2>&1; do sleep 0.002; done
    t1=$(date +%s%N)
    sleep 0.5
    rss=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
    kill "$pid"; wait "$pid" 2>/dev/null || true
    total=$((total + (t1 - t0) / 1000))
  done
  awk -v name="$(basename "$1")" -v us="$total" -v runs="$runs" -v kb="$rss" 'BEGIN {
    printf "%-18s first visible window %6.1f ms (mean of %d)   peak RSS %6.1f MB\n", name, us / runs / 1000, runs, kb / 1024 }'
}

measure "$build/korvane" Korvane
measure "$build/bench/startup/kv_minimal_window" Minimal
