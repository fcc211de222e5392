#!/usr/bin/env bash
# Tries the README's commands as a newcomer meets them: on a fresh Debian 12 tree (debootstrap
# bookworm, default variant, with sudo and ca-certificates, no git) into which the repository
# is copied without its build folders and its history. Once as root and once as a user with
# sudo (NOPASSWD), each in a tree of its own, it runs ./run.sh (until Korvane's window shows),
# tools/package.sh and the package's install, ./test.sh, the dump of the sample and the install
# without the package, and prints a table: step, command, result, time, packages installed
# and the size of /usr after it.
#   tools/fresh_machine.sh [SCRATCH]     as root; takes many minutes; SCRATCH: /var/tmp/kv-fresh
# The window is looked for on an Xvfb of this machine, which the tree reaches through the
# display's abstract socket: a server installed in the tree would hide what ./run.sh installs.
# It takes the first display of KV_XVFB_DISPLAYS="FIRST LAST", the tests in the tree the rest.
# Each tree's log is SCRATCH/TREE.log, the table SCRATCH/table.md; the trees are removed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(realpath -m "${1:-/var/tmp/kv-fresh}")
case "$scratch/" in "$top"/*) echo "the scratch folder must lie outside the repository" >&2; exit 2 ;; esac
[ "$(id -u)" -eq 0 ] || { echo "needs root (debootstrap, chroot, mount)" >&2; exit 1; }
"$top/tools/deps.sh" test
read -r first last <<<"${KV_XVFB_DISPLAYS:-120 220}"
display=":$first"
tree_displays="$((first + 1)) $last"
mirror=http://deb.debian.org/debian
mkdir -p "$scratch"
table=$scratch/table.md

root=""
home=""
log=""
xvfb=""
unmount_tree() {
  [ -n "$root" ] || return 0
  local m
  for m in sys dev proc; do
    mountpoint -q "$root/$m" && umount -R -l "$root/$m"
  done
  return 0
}
cleanup() {
  unmount_tree
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=$display xdpyinfo >/dev/null 2>&1 || { echo "no Xvfb on $display: $(cat "$scratch/xvfb.log")" >&2; exit 1; }

printf '| tree | step | command | result | time | packages | /usr |\n|---|---|---|---|---|---|---|\n' >"$table"
packages() { chroot "$root" dpkg-query -W -f='${Status}\n' | grep -c 'install ok installed'; }
usr_size() { du -sm "$root/usr" | cut -f1; }
row() {  # tree step command result seconds packages-before
  local now
  now=$(packages)
  printf '| %s | %s | `%s` | %s | %s s | %s (+%s) | %s MB |\n' "$1" "$2" "$3" "$4" "$5" "$now" "$((now - $6))" "$(usr_size)" |
    tee -a "$table"
}

# in_tree USER COMMAND: runs COMMAND by bash in the copied repository, as USER, with the
# environment of a login on a desktop (a UTF-8 locale, this script's Xvfb). The tree is made
# the root (pivot_root) of a mount and PID namespace of its own, as a machine's is, not a
# chroot: the tests' own namespaces (unshare) work there as on a machine, and when the
# command ends, or unshare is ended, whatever it started there ends with it.
in_tree() {
  local user=$1 home=/root
  [ "$user" = root ] || home=/home/$user
  (exec unshare --mount --pid --fork --kill-child bash -c '
     set -e
     mount --rbind "$0" "$0"
     mount -t proc proc "$0/proc"
     mkdir -p "$0/.host"
     cd "$0"
     pivot_root . .host
     umount -l /.host
     exec "$@"' "$root" \
     runuser -u "$user" -- env -i HOME="$home" USER="$user" LOGNAME="$user" \
       PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 DISPLAY="$display" KV_XVFB_DISPLAYS="$tree_displays" \
       bash -lc "cd ~/korvane && $2")
}

step() {  # USER NAME COMMAND CHECK: COMMAND in the tree, then CHECK here for the result
  local before start rc=0 result
  before=$(packages)
  start=$SECONDS
  in_tree "$1" "$3" </dev/null >>"$log" 2>&1 || rc=$?
  result=$(eval "$4" 2>&1 | tr "\n" " ") || true
  [ $rc -eq 0 ] || result="exit $rc: $result"
  row "$1" "$2" "$3" "$result" "$((SECONDS - start))" "$before"
}

try_tree() {  # USER
  local user=$1 name=fresh-$1 start before result pid window
  root=$scratch/$name
  log=$scratch/$name.log  # global: the steps' checks read it
  rm -rf "$root"
  : >"$log"

  before=0
  start=$SECONDS
  debootstrap --include=sudo,ca-certificates bookworm "$root" "$mirror" >>"$log" 2>&1
  row "$user" "fresh tree" "debootstrap --include=sudo,ca-certificates bookworm" "ok" "$((SECONDS - start))" 0
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  # The devices with their own mounts (/dev/pts, /dev/shm), the kernel's interfaces.
  mount --bind /proc "$root/proc"
  for m in dev sys; do mount --rbind "/$m" "$root/$m" && mount --make-rslave "$root/$m"; done
  if [ "$user" != root ]; then
    chroot "$root" useradd -m -s /bin/bash "$user"
    echo "$user ALL=(ALL) NOPASSWD:ALL" >"$root/etc/sudoers.d/$user"
    chmod 440 "$root/etc/sudoers.d/$user"
  fi
  home=$root/root
  [ "$user" = root ] || home=$root/home/$user
  mkdir -p "$home/korvane"
  tar -C "$top" --exclude=./.git --exclude='./build*' -cf - . | tar -C "$home/korvane" -xf -
  chroot "$root" chown -R "$user:" "${home#"$root"}/korvane"
  chroot "$root" sh -c 'command -v git' >/dev/null && { echo "git is in the fresh tree" >&2; exit 1; }

  # ./run.sh: done when Korvane's window shows; then it is ended.
  before=$(packages)
  start=$SECONDS
  in_tree "$user" ./run.sh >>"$log" 2>&1 &
  pid=$!
  window=""
  while kill -0 "$pid" 2>/dev/null && [ $((SECONDS - start)) -lt 3600 ]; do
    window=$(DISPLAY=$display xdotool search --onlyvisible --name '^Korvane$' 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    sleep 2
  done
  if [ -n "$window" ]; then
    result="window shown"
    DISPLAY=$display import -window root "$scratch/$name-run.png"
  else
    result="no window: $(tail -n 3 "$log" | tr '|\n' '/ ')"
  fi
  # unshare (which ignores SIGTERM while it waits), and with it whatever runs in the tree
  kill -KILL $(ps -o pid= --ppid "$pid") 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  row "$user" "run" "./run.sh" "$result" "$((SECONDS - start))" "$before"

  # The README's other commands, in an order that shows what each adds: the package and its
  # install, the tests, the dump of the build's sample, an install without the package. A
  # step's result is what its check (bash on this machine) prints, after its exit status.
  step "$user" package tools/package.sh 'ls "$home/korvane/build/package" | grep "\.deb$"'
  step "$user" install 'sudo apt install ./build/package/korvane_*.deb' \
    'chroot "$root" dpkg-query -W -f="\${Package} \${Version} \${db:Status-Abbrev}" korvane'
  step "$user" test ./test.sh 'grep -E "^[0-9]+% tests passed|^[[:space:]]+[0-9]+ - " "$log" | tr -s " " | tr "\n" ";"'
  step "$user" dump 'build/korvane-dump build/samples/sample.dll >dump.txt' 'head -n 2 "$home/korvane/dump.txt" | tr "\n" " "'
  step "$user" "local install" 'cmake --install build --prefix ~/.local' \
    'file -b "$home/.local/bin/korvane" | grep -o "not stripped\|stripped"; du -h "$home/.local/bin/korvane" | cut -f1'

  unmount_tree
  rm -rf "$root"
  root=""
}

try_tree root
try_tree kv
echo "table: $table"
