# Sourced by the smoke scripts: starts a private Xvfb on the first free display and exports
# DISPLAY. KV_XVFB_DISPLAYS="FIRST LAST" chooses the range of display numbers (default 120 to
# 220). Sets $xvfb to the server's process id; the script kills it when it ends.
start_xvfb() {  # screen geometry, e.g. 1024x768x24
  local range=${KV_XVFB_DISPLAYS:-120 220} n
  for n in $(seq $range); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "$1" -noreset -nolisten tcp >"${out:-/tmp}/xvfb.log" 2>&1 &
    xvfb=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do
      # A server that is gone lost the display to another script that started at once.
      kill -0 "$xvfb" 2>/dev/null || break
      xset q >/dev/null 2>&1 && return 0
      sleep 0.1
    done
    kill "$xvfb" 2>/dev/null || true
  done
  echo "no free X display in $range" >&2
  return 1
}
