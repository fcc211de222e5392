# Sourced by the smoke scripts: starts a private Xvfb on the first free display and exports
# DISPLAY. KV_XVFB_DISPLAYS="FIRST LAST" chooses the range of display numbers (default 120 to
# 220). When the script ends, the program it started ($app, if set) and the server go.
xvfb=""
app=""
stop_app_and_xvfb() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap stop_app_and_xvfb EXIT

start_xvfb() {  # screen geometry, e.g. 1024x768x24
  local range=${KV_XVFB_DISPLAYS:-120 220} n
  for n in $(seq $range); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "$1" -noreset -nolisten tcp >"${out:-/tmp}/xvfb.log" 2>&1 &
    xvfb=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do
      kill -0 "$xvfb" 2>/dev/null || break
      # The display is ours only when our server holds its lock: another script may have
      # started one on the same number at the same moment, and answer xset in its place.
      if xset q >/dev/null 2>&1; then
        [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$xvfb" ] && return 0
        break
      fi
      sleep 0.1
    done
    kill "$xvfb" 2>/dev/null || true
  done
  echo "no free X display in $range" >&2
  return 1
}
