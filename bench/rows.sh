#!/usr/bin/env bash
# korvane-dump beside the hand-written loop that writes the same rows (bench/rows_loop.cpp),
# on one pinned core: for each file and form, first a check that the loop's bytes are byte for
# byte a piece of korvane-dump's output, then both run in turns (kv_alternate): median ms
# (best-worst) of each, the ratio of the medians, and the median ratio of the turns (its
# best-worst).
#   [KV_DUMP=korvane-dump] bench/rows.sh [BUILD_DIR] [RUNS] [CORE]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$top/build}") runs=${2:-21} core=${3:-$(( $(nproc) - 1 ))}
dump=${KV_DUMP:-$build/korvane-dump} loop=$build/bench/kv_rows_loop  # KV_DUMP: another build's, to compare
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/kv_bench_files" "$work" >/dev/null
status=0
printf '%-22s %-12s %10s %21s %10s %21s %7s %19s %6s\n' file form "dump ms" "(best-worst)" "loop ms" \
  "(best-worst)" ratio "turns (best-worst)" "rows%"
for name in exports-100000 imports-2000x50 exports-1000000; do
  f=$work/$name.dll
  for form in text json ids; do
    case $form in text) option=() ;; json) option=(--json) ;; ids) option=(--json=ids) ;; esac
    "$dump" "${option[@]}" "$f" >"$work/dump.out"
    "$loop" "$form" "$f" >"$work/loop.out"
    # The loop's bytes must be one piece of the dump's output, and most of it.
    share=$(python3 - "$work/dump.out" "$work/loop.out" <<'PY'
import sys
dump, loop = (open(p, "rb").read() for p in sys.argv[1:3])
print(round(100 * len(loop) / len(dump), 1) if loop and loop in dump else "DIFFERS")
PY
)
    if [ "$share" = DIFFERS ]; then
      echo "$name $form: the loop's bytes are not a piece of korvane-dump's output" >&2
      status=1
      continue
    fi
    read -r dm dr lm lr ratio turns tr < <(taskset -c "$core" "$build/bench/kv_alternate" "$runs" \
      "$dump" "${option[@]}" "$f" -- "$loop" "$form" "$f")
    printf '%-22s %-12s %10s %21s %10s %21s %7s %19s %6s\n' "$name" "${option[*]:-text}" "$dm" "$dr" "$lm" "$lr" \
      "$ratio" "$turns $tr" "$share"
  done
done
exit $status
