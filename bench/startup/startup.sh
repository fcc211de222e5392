#!/usr/bin/env bash
# Prints the time from process start to the first painted frame on the display (for korvane:
# the first frame of its opening animation), and the peak memory, of korvane and of a minimal
# Qt Widgets window, run in turns under a private Xvfb, with the ratio of the two; with a window
# manager's name (openbox, xfwm4), under that window manager there.
#   bench/startup/startup.sh [BUILD_DIR] [RUNS] [DISPLAY_NUMBER] [WINDOW_MANAGER]
set -euo pipefail
build=${1:-build}
runs=${2:-20}
display=${3:-}
wm=${4:-}
if [ -z "$display" ]; then
  for n in $(seq 230 330); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=$n; break; }
  done
fi
Xvfb ":$display" -screen 0 1280x1024x24 -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=":$display"
for _ in $(seq 50); do xset q >/dev/null 2>&1 && break; sleep 0.1; done
wm_pid=""
case $wm in
  "") ;;
  openbox) openbox --sm-disable >/dev/null 2>&1 & wm_pid=$! ;;
  xfwm4) dbus-run-session -- xfwm4 --compositor=on --sm-client-disable >/dev/null 2>&1 & wm_pid=$! ;;
  *) echo "no window manager $wm" >&2; exit 2 ;;
esac
if [ -n "$wm_pid" ]; then
  for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
fi

first_frame="$build/bench/startup/kv_first_frame"
declare -A times rss
once() {  # name binary
  local us pid
  read -r us pid < <("$first_frame" "$2")
  times[$1]+="$us "
  sleep 0.3
  rss[$1]=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  kill "$pid"
  while kill -0 "$pid" 2>/dev/null; do sleep 0.02; done
}
tmp=$(mktemp -d)
trap 'kill $wm_pid $xvfb 2>/dev/null || true; rm -rf "$tmp"' EXIT
once korvane "$build/korvane"  # warm the caches once, unmeasured
times[korvane]=""
for _ in $(seq "$runs"); do
  once korvane "$build/korvane"
  once minimal "$build/bench/startup/kv_minimal_window"
done

stats() {  # name -> "median best worst"
  tr ' ' '\n' <<<"${times[$1]}" | grep . | sort -n | awk '{v[NR]=$1} END {printf "%.1f %.1f %.1f", v[int((NR+1)/2)]/1000, v[1]/1000, v[NR]/1000}'
}
read -r km kb kw <<<"$(stats korvane)"
read -r mm mb mw <<<"$(stats minimal)"
printf "start to first painted frame, %d runs each, in turns%s (ms: median, best, worst; peak RSS)\n" "$runs" "${wm:+, under $wm}"
printf "  %-18s %7.1f  (best %.1f, worst %.1f)   %6.1f MB\n" korvane "$km" "$kb" "$kw" "$(awk -v k="${rss[korvane]}" 'BEGIN{print k/1024}')"
printf "  %-18s %7.1f  (best %.1f, worst %.1f)   %6.1f MB\n" kv_minimal_window "$mm" "$mb" "$mw" "$(awk -v k="${rss[minimal]}" 'BEGIN{print k/1024}')"
awk -v a="$km" -v b="$mm" -v ab="$kb" -v bw="$mw" -v aw="$kw" -v bb="$mb" 'BEGIN {
  printf "  ratio korvane / minimal %.2f (medians; best/worst %.2f, worst/best %.2f), goal <= 1.2\n", a / b, ab / bw, aw / bb }'
