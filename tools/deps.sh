#!/usr/bin/env bash
# Installs the Debian packages a command needs, when any is missing:
#   tools/deps.sh run       building and running korvane            (./run.sh)
#   tools/deps.sh package   and korvane-dump, its manual pages and the .deb (tools/package.sh)
#   tools/deps.sh test      and everything the tests, fuzzers, sanitizers and benchmarks use
#                           (./test.sh; the default)
#   tools/deps.sh --list MODE   prints the packages of MODE, one a line, and installs nothing
# Each mode holds the ones before it. Works as root or through sudo. Another apt process may
# hold the lock for a while: retry.
set -euo pipefail

# Building and running korvane: the compiler and build tools, Qt with its X11 platform plugin
# and its Chinese texts (the file dialog), and the faces of the classic look.
run_packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev libxcb1-dev
  fonts-arphic-uming fonts-dejavu-core fonts-wqy-microhei fontconfig
)

# The packages and what goes in them: the icons' writer (zlib), the manual pages, cpack's
# dependency scan (file, dpkg-shlibdeps, objdump), the Python module of python3-korvane
# (pybind11, the interpreter's headers).
package_packages=(
  zlib1g-dev go-md2man
  file dpkg-dev binutils
  pybind11-dev python3-dev
)

# The tests (GoogleTest; the screen tests under Xvfb with xdotool, xwininfo, xset and
# screenshots; the package test's checks of what it unpacked), the fuzzers and sanitizers
# (clang and its runtimes), the benchmarks (Google Benchmark, Xlib, the peers they race:
# objdump and readpe; valgrind for the start-up's instructions), jq for the JSON form, the
# accessibility test (a session bus, the AT-SPI registry and its Python bindings), the Python
# module's tests, the
# on-screen tests' desktops (window managers, a Wayland session with Xwayland) and
# tools/fresh_machine.sh (debootstrap).
test_packages=(
  libgtest-dev libgmock-dev
  xvfb xauth xdotool xclip x11-apps x11-utils x11-xserver-utils imagemagick libx11-dev
  desktop-file-utils groff-base man-db
  clang-14 libclang-rt-14-dev llvm-14
  pev time libbenchmark-dev jq valgrind
  at-spi2-core dbus-daemon python3-pyatspi
  python3-pytest python3-dask python3-distributed python3-pefile
  openbox xfwm4 weston xwayland qt6-wayland wmctrl
  debootstrap
)

list=0
if [ "${1:-}" = "--list" ]; then list=1; shift; fi
mode=${1:-test}
case "$mode" in
  run)     packages=("${run_packages[@]}") ;;
  package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
  test)    packages=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: tools/deps.sh [--list] [run|package|test]" >&2; exit 2 ;;
esac
if [ $list -eq 1 ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi

echo "installing: ${missing[*]}"
for attempt in 1 2 3 4 5 6; do
  if $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
     $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
    exit 0
  fi
  echo "apt-get failed (attempt $attempt), the dpkg lock may be held; retrying" >&2
  sleep 10
done
exit 1
