#!/usr/bin/env bash
# korvane-dump side by side with objdump -x (binutils) and readpe (pev) on files the fixture
# writer makes: each figure is the median wall time of RUNS runs (best-worst in brackets),
# its ratio to the faster peer, the peak resident memory and the output's size.
#   bench/peers.sh [BUILD_DIR] [RUNS]
# Then the goals: a small DLL against /bin/true, and 200 small files (kv_bench_tree) in one
# korvane-dump process against one readpe process per file.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$top/build}") runs=${2:-11}
dump=$build/korvane-dump
for tool in objdump readpe /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: tools/deps.sh installs it" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/kv_bench_files" "$work" >/dev/null
"$build/bench/kv_bench_tree" "$work/tree" 200 >/dev/null
cat "$work"/*.dll >/dev/null 2>&1 || true  # into the page cache (the sparse file reads as holes)

now() { date +%s%N; }
# Median, best and worst of RUNS runs of a command, in ms: "median best worst".
times() {
  local t=() i start end
  for ((i = 0; i < runs; i++)); do
    start=$(now); "$@" >/dev/null 2>&1 || true; end=$(now)
    t+=($(( (end - start) / 1000 )))
  done
  printf '%s\n' "${t[@]}" | sort -n | awk '{ v[NR] = $1 } END { printf "%.2f %.2f %.2f\n", v[int((NR + 1) / 2)] / 1000, v[1] / 1000, v[NR] / 1000 }'
}
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
bytes() { { "$@" 2>/dev/null || true; } | wc -c; }

printf '%-22s %-22s %10s %17s %9s %10s %12s\n' file command "median ms" "(best-worst)" ratio "peak KiB" "output B"
row() {  # file label peer-median command...
  local file=$1 label=$2 peer=$3; shift 3
  read -r med best worst < <(times "$@")
  local ratio="-"
  [ "$peer" != "-" ] && ratio=$(awk -v a="$med" -v b="$peer" 'BEGIN { printf "%.2f", a / b }')
  printf '%-22s %-22s %10s %17s %9s %10s %12s\n' "$file" "$label" "$med" "($best-$worst)" "$ratio" \
    "$(peak "$@")" "$(bytes "$@")"
  last=$med
}
for name in exports-1 exports-1000 exports-100000 exports-1000000 imports-2000 sparse-2g; do
  f=$work/$name.dll
  read -r objdump _ < <(times objdump -x "$f")
  read -r readpe _ < <(times readpe "$f")
  faster=$(awk -v a="$objdump" -v b="$readpe" 'BEGIN { print (a < b ? a : b) }')
  row "$name" "objdump -x" - objdump -x "$f"
  row "$name" "readpe" - readpe "$f"
  row "$name" "korvane-dump" "$faster" "$dump" "$f"
  row "$name" "korvane-dump --json" "$faster" "$dump" --json "$f"
done

echo
echo "goal 1: korvane-dump at most 1/3 of objdump -x: the ratio column above (the faster peer is objdump)."
small=$work/exports-1.dll
many=200
batch() { local i; for ((i = 0; i < many; i++)); do "$@" >/dev/null 2>&1 || true; done; }
per_run() { read -r med _ < <(times batch "$@"); awk -v m="$med" -v n="$many" 'BEGIN { printf "%.3f\n", m / n }'; }
t_true=$(per_run /bin/true)
t_json=$(per_run "$dump" --json "$small")
t_help=$(per_run "$dump" --help)
echo "goal 3: one small DLL, per process over $many runs: /bin/true $t_true ms, korvane-dump --json $t_json ms" \
  "(ratio $(awk -v a="$t_json" -v b="$t_true" 'BEGIN { printf "%.2f", a / b }')), --help $t_help ms"

mapfile -t tree < <(find "$work/tree" -type f | sort)
read -r t_one _ < <(times "$dump" --json "${tree[@]}")
each_readpe() { local f; for f in "${tree[@]}"; do readpe "$f" >/dev/null 2>&1 || true; done; }
read -r t_readpe _ < <(times each_readpe)
echo "goal 4: ${#tree[@]} small files: korvane-dump --json FILE... in one process $t_one ms," \
  "one readpe process per file $t_readpe ms (korvane-dump $(awk -v a="$t_readpe" -v b="$t_one" 'BEGIN { printf "%.1f", a / b }') times faster)"
m1=$(peak "$dump" --json "$work/exports-1.dll"); m2=$(peak "$dump" --json "$work/exports-1000000.dll")
echo "goal 2: peak memory, 1 export $m1 KiB, 1,000,000 exports $m2 KiB (difference $((m2 - m1)) KiB)," \
  "the files as written (in the page cache's largest folios)"
# The same read from the disk: the two files written back and dropped from the page cache, so
# that the dump's own faults read them in.
sync "$work/exports-1.dll" "$work/exports-1000000.dll"
for f in "$work/exports-1.dll" "$work/exports-1000000.dll"; do dd if="$f" iflag=nocache count=0 status=none; done
m1=$(peak "$dump" --json "$work/exports-1.dll"); m2=$(peak "$dump" --json "$work/exports-1000000.dll")
echo "        from the disk, 1 export $m1 KiB, 1,000,000 exports $m2 KiB (difference $((m2 - m1)) KiB)"

echo
echo "files whose tables claim more than they hold (korvane-dump, default output limit), one run each:"
once() {  # label command...: seconds, peak KiB and output bytes of one run
  local label=$1; shift
  local out
  out=$({ /usr/bin/time -f "%e %M" -o "$work/time" "$@" 2>/dev/null || true; } | wc -c)
  read -r secs kib < <(tail -1 "$work/time")
  printf '%-26s %-20s %9s s %10s KiB %12s B\n' "$label" "$(basename "$1")${2:+ $2}" "$secs" "$kib" "$out"
}
for name in hostile-imports-32k hostile-imports-1m hostile-imports-64m hostile-names-32k hostile-names-1m \
            hostile-names-64m hostile-sparse-exports-32k hostile-sparse-exports-1m hostile-sparse-exports-64m; do
  once "$name" "$dump" "$work/$name.dll"
  once "$name" "$dump" --json "$work/$name.dll"
done
