# Sourced by the on-screen scripts: a fresh desktop of a named kind, with DISPLAY exported.
#   openbox  Xvfb with openbox
#   xfwm4    Xvfb with xfwm4, compositing
#   weston   a weston Wayland session with Xwayland, shown on an Xvfb; WAYLAND_DISPLAY is
#            exported too, and OUTER_DISPLAY, where its screen and its input are
# Xvfb takes its display number from KV_XVFB_DISPLAYS (see xvfb.sh). weston starts Xwayland on
# the first free number from :0 up, whatever anyone else uses: a script that wants it first
# calls enter_private_displays, which runs it again with a /tmp and a network of its own, where
# the X display numbers (lock files, sockets) are nobody else's.
# When the script ends, the program it started ($app), the window manager and the servers go.
. "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
desktop_pids=()
desktop_keep=()  # paths under /tmp that a weston run must still reach (see start_weston)
stop_desktop() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  local p
  for p in "${desktop_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  stop_app_and_xvfb
}
trap stop_desktop EXIT

enter_private_displays() {  # "$0" "$@" of the calling script
  [ -n "${KV_PRIVATE_DISPLAYS:-}" ] && return 0
  local user=()
  [ "$(id -u)" -eq 0 ] || user=(--map-root-user)
  KV_PRIVATE_DISPLAYS=1 exec unshare "${user[@]}" --mount --net bash "$@"
}

# The window manager is up once it names itself on the root window.
wait_for_window_manager() {
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  echo "no window manager came up on $DISPLAY" >&2
  return 1
}

# weston runs as a client of a private Xvfb (its X11 back-end), whose pointer and keyboard are
# its seat: xdotool on that outer display gives weston input as a user would, and the outer
# screen shows what weston composes. (Its headless back-end has no seat, and Xwayland falls
# over at the first pointer motion it is asked to fake there.) Exports DISPLAY as Xwayland's
# and OUTER_DISPLAY as the Xvfb's.
start_weston() {  # geometry WxH
  [ -n "${KV_PRIVATE_DISPLAYS:-}" ] || { echo "weston wants enter_private_displays first" >&2; return 1; }
  # The machine's /tmp gives way to one of this script's own; what the script works on there
  # (a build folder under /tmp: the current folder, $out and desktop_keep's paths) is bound
  # into the new one from the old, still reached through a descriptor opened before.
  local tops=() p rel top old
  for p in "$PWD" "${out:-}" "${desktop_keep[@]}"; do
    [ -n "$p" ] || continue
    p=$(realpath -m "$p")
    [[ $p == /tmp/* ]] || continue
    rel=${p#/tmp/}
    tops+=("${rel%%/*}")
  done
  exec {old}</tmp
  mount -t tmpfs tmpfs /tmp
  for top in "${tops[@]}"; do
    [ -e "/tmp/$top" ] && continue
    mkdir -p "/tmp/$top"
    mount --no-canonicalize --bind "/proc/$$/fd/$old/$top" "/tmp/$top"
  done
  exec {old}<&-
  mkdir -p -m 1777 /tmp/.X11-unix
  start_xvfb "$1x24" || return 1
  export OUTER_DISPLAY=$DISPLAY XDG_RUNTIME_DIR
  XDG_RUNTIME_DIR=$(mktemp -d /tmp/runtime.XXXXXX)
  # No panel (its launcher would take stray clicks), no animations, the other desktops' teal.
  printf '%s\n' '[core]' 'idle-time=0' '[shell]' 'panel-position=none' 'background-color=0xff008080' \
    'animation=none' 'close-animation=none' 'startup-animation=none' 'focus-animation=none' \
    >"$XDG_RUNTIME_DIR/weston.ini"
  weston --config="$XDG_RUNTIME_DIR/weston.ini" --backend=x11-backend.so --use-pixman \
    --width="${1%x*}" --height="${1#*x}" --xwayland --socket=wayland-kv \
    --log="${out:-/tmp}/weston.log" >"${out:-/tmp}/xwayland.log" 2>&1 &
  desktop_pids+=($!)
  export WAYLAND_DISPLAY=wayland-kv
  # Xwayland takes the first free display number from :0 up; it starts when the first X
  # client knocks, which waits for it.
  local n
  for _ in $(seq 100); do
    if [ -S "$XDG_RUNTIME_DIR/wayland-kv" ]; then
      for n in $(seq 0 9); do
        [ ":$n" = "$OUTER_DISPLAY" ] && continue
        [ -e "/tmp/.X11-unix/X$n" ] || continue
        DISPLAY=":$n" xset q >/dev/null 2>&1 || continue
        export DISPLAY=":$n"
        wait_for_window_manager
        return
      done
    fi
    sleep 0.1
  done
  echo "weston or its Xwayland did not start" >&2
  return 1
}

start_desktop() {  # kind geometry (WxH)
  case $1 in
    openbox)
      start_xvfb "$2x24"
      openbox --sm-disable >"${out:-/tmp}/openbox.log" 2>&1 &
      desktop_pids+=($!)
      wait_for_window_manager ;;
    xfwm4)
      start_xvfb "$2x24"
      # xfwm4 reads its settings through xfconf, on a session bus of its own here.
      dbus-run-session -- xfwm4 --compositor=on --sm-client-disable >"${out:-/tmp}/xfwm4.log" 2>&1 &
      desktop_pids+=($!)
      wait_for_window_manager ;;
    weston) start_weston "$2" ;;
    *) echo "no desktop of kind $1" >&2; return 1 ;;
  esac
}
