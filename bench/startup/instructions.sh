#!/usr/bin/env bash
# Prints the instructions (callgrind) from process start to the first frame sent to the display
# server (the end of the first QBackingStore::flush), of korvane and of the minimal Qt window,
# each run once under a private Xvfb, with their ratio. The counts move by a few thousand from
# run to run; the time ratio of startup.sh is the goal, this says where it goes.
#   bench/startup/instructions.sh [BUILD_DIR] [DISPLAY_NUMBER]
set -euo pipefail
build=${1:-build}
display=${2:-}
if [ -z "$display" ]; then
  for n in $(seq 230 330); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=$n; break; }
  done
fi
command -v valgrind >/dev/null || { echo "needs valgrind" >&2; exit 2; }
Xvfb ":$display" -screen 0 1280x1024x24 -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
tmp=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$tmp"' EXIT
export DISPLAY=":$display"
for _ in $(seq 50); do xset q >/dev/null 2>&1 && break; sleep 0.1; done

first_flush() {  # binary -> instructions to the end of its first flush
  local out="$tmp/$(basename "$1")" pid dump=""
  valgrind --tool=callgrind --callgrind-out-file="$out.%p" "--dump-after=QBackingStore::flush*" "$1" \
    >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 600); do
    dump=$(ls "$out.$pid.1" 2>/dev/null || true)
    [ -n "$dump" ] && break
    sleep 0.1
  done
  sleep 0.5  # the dump is written out whole before the program goes on
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -n "$dump" ] || { echo "$1 showed nothing" >&2; exit 1; }
  awk '/^summary:/ {print $2}' "$dump"
}
k=$(first_flush "$build/korvane")
m=$(first_flush "$build/bench/startup/kv_minimal_window")
printf "instructions from start to the first frame flushed (callgrind, millions)\n"
printf "  %-18s %7.1f\n" korvane "$(awk -v v="$k" 'BEGIN{print v/1e6}')"
printf "  %-18s %7.1f\n" kv_minimal_window "$(awk -v v="$m" 'BEGIN{print v/1e6}')"
awk -v a="$k" -v b="$m" 'BEGIN {printf "  ratio korvane / minimal %.2f\n", a / b}'
