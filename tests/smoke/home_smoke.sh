#!/usr/bin/env bash
# Nothing is written under $HOME: korvane opened on a file through its file dialog, then ended
# with Alt+F4, and korvane-dump in both its forms, each run with HOME an empty folder of its
# own and no XDG folder given, so that every per-user path the toolkit or the C library might
# take falls under it.
# usage: home_smoke.sh KORVANE KORVANE-DUMP SAMPLE-TOOL BUILD-DIR
set -euo pipefail
korvane=$1 dump=$2 sample_tool=$3
out=$4/home-smoke
rm -rf "$out"
mkdir -p "$out/home"
sample="$out/sample.exe"
"$sample_tool" "$sample" >/dev/null

. "$(dirname "$0")/xvfb.sh"
start_xvfb 1024x768x24

fail() { echo "home: $*" >&2; find "$out/home" -mindepth 1 >&2 || true; exit 1; }
in_empty_home() {
  env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_RUNTIME_DIR \
      HOME="$out/home" "$@"
}
home_is_empty() { [ -z "$(find "$out/home" -mindepth 1 -print -quit)" ]; }

in_empty_home "$dump" "$sample" >"$out/dump.txt" || fail "korvane-dump failed"
in_empty_home "$dump" --json "$sample" >"$out/dump.json" || fail "korvane-dump --json failed"
home_is_empty || fail "korvane-dump wrote under HOME"

in_empty_home "$korvane" >"$out/korvane.log" 2>&1 &
app=$!
main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Korvane$' | head -n 1) || fail "no main window"
# Focus starts in the path field; Tab reaches "...", Space presses it; the file's whole path
# typed into the name box and Enter open it.
xdotool key --delay 80 Tab space
dialog=""
for _ in $(seq 100); do
  dialog=$(xdotool search --onlyvisible --name '.' 2>/dev/null | grep -vx "$main" | head -n 1 || true)
  [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || fail "no file dialog"
sleep 0.5
xdotool type --delay 15 "$sample"
xdotool key Return
for _ in $(seq 50); do
  xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$dialog" || break
  sleep 0.1
done
sleep 0.5
kill -0 "$app" 2>/dev/null || fail "the program ended with its file dialog"
xdotool key alt+F4
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "Alt+F4 did not end the program"
app=""
grep -q . "$out/korvane.log" && echo "home: korvane said: $(cat "$out/korvane.log")"
home_is_empty || fail "korvane wrote under HOME"
echo "home: korvane and korvane-dump wrote nothing under HOME"
