#!/usr/bin/env bash
# What script_commands.sh takes for the scripts' commands: each case's lines, and the commands
# it must find in them, no more and no fewer.
set -euo pipefail
finder=$(dirname "$0")/script_commands.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cases=(
  'one | two && three; four || five & six'                       'one two three four five six'
  'value=$(one --opt "$(two)")'                                  'one two'
  'sudo env A=1 B="x y" one arg; timeout -s KILL 5 two; exec three' 'one two three'
  'sudo -n one; env -u HOME two; xargs -n 1 three'               'one two three'
  'if one; then two; elif three; then :; else four; fi'          'one two three four'
  'while one; do two; done; for x in not these; do three; done'  'one two three'
  'LANG=C one arg'                                               'one'
  'list=(not a command) more+=(neither)'                         ''
  $'list=(\n  not\n  these) one'                                 'one'
  $'# not\none # nor this'                                       'one'
  "one '{ not(\$1) } END { print }' file"                        'one'
  $'one --with \\\n  not'                                        'one'
  $'helper() { one; }\nhelper arg'                               'one'
  '"$variable" not; count=$(( 2 * 3 )); /usr/bin/one'            '/usr/bin/one'
)
failures=0
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  printf '%s\n' "${cases[i]}" >"$tmp/case.sh"
  got=$(bash "$finder" --commands "$tmp/case.sh" | sort | tr '\n' ' ')
  want=$(printf '%s\n' ${cases[i + 1]} | grep . | sort | tr '\n' ' ' || true)
  if [ "$got" != "$want" ]; then
    printf 'in: %s\n  want: %s\n  got:  %s\n' "${cases[i]}" "$want" "$got" >&2
    failures=$((failures + 1))
  fi
done
[ $failures -eq 0 ] || exit 1
echo "every case's commands found"
