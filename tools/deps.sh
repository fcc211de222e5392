#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, when any is missing.
# Works as root or through sudo. Another apt process may hold the lock for a while: retry.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  clang-14 libclang-rt-14-dev llvm-14
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev libxcb1-dev
  libgtest-dev libgmock-dev
  fonts-arphic-uming fonts-dejavu-core fonts-wqy-microhei fontconfig
  xvfb xauth xdotool xclip x11-apps x11-xserver-utils imagemagick libx11-dev
  zlib1g-dev go-md2man
  dpkg-dev file desktop-file-utils groff-base man-db
  pev binutils time libbenchmark-dev jq
  at-spi2-core dbus-daemon python3-pyatspi
  pybind11-dev python3-dev python3-pytest python3-dask python3-distributed python3-pefile
  # the on-screen tests' desktops: window managers, a Wayland session with Xwayland
  openbox xfwm4 weston xwayland qt6-wayland wmctrl x11-utils
)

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
