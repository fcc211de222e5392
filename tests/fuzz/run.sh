#!/usr/bin/env bash
# Fuzzes for a given time on N cores:  tests/fuzz/run.sh SECONDS [CORES] [FUZZER...]
# Builds the GUI-free libraries and the fuzzers with clang into build-fuzz/ (once, then
# incrementally), writes the seed corpus with the fixture writer, runs each fuzzer once over
# it and checks this build's dump of it against tests/golden/expected/, then runs each fuzzer
# (image_fuzzer and version_fuzzer by default) for SECONDS on CORES processes. Each fuzzer's
# corpus grows in build-fuzz/fuzz/NAME/corpus across runs; a finding is kept in
# build-fuzz/fuzz/NAME/ and fails the run. Prints each fuzzer's executions and
# coverage at the end.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:?usage: tests/fuzz/run.sh SECONDS [CORES] [FUZZER...]}
cores=${2:-1}
shift $(( $# < 2 ? $# : 2 ))
fuzzers=("$@")
[ ${#fuzzers[@]} -eq 0 ] && fuzzers=(image_fuzzer version_fuzzer)

"$top/tools/deps.sh" test
build="$top/build-fuzz"
if [ ! -f "$build/build.ninja" ]; then
  werror=OFF
  [ -n "${CI:-}" ] && werror=ON
  CXX=clang++-14 cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKV_GUI=OFF -DKV_BUILD_TESTS=OFF -DKV_FUZZ=ON -DKV_WERROR=$werror >/dev/null
fi
cmake --build "$build" >/dev/null

seeds="$build/fuzz/seeds"
rm -rf "$seeds" && mkdir -p "$seeds"
"$build/tests/fuzz/kv_fuzz_seeds" "$seeds"
# First each fuzzer once over the seeds (a known input that fails is a regression), and the
# golden check of this build's dump.
(cd "$build" && ctest --output-on-failure >/dev/null) || { echo "a fuzzer fails on the seed corpus, or the dump differs from tests/golden/expected/ (ctest in $build)"; exit 1; }

status=0
for fuzzer in "${fuzzers[@]}"; do
  out="$build/fuzz/$fuzzer"
  mkdir -p "$out/corpus" "$out/tmp"
  log="$out/last-run.log"
  echo "== $fuzzer: ${seconds}s on $cores core(s)"
  # Inputs up to 64 KiB; an input that takes more than 2 GiB or 20 s is a finding too.
  if ! (cd "$out" && TMPDIR="$out/tmp" "$build/tests/fuzz/$fuzzer" -fork="$cores" -max_total_time="$seconds" -max_len=65536 \
          -rss_limit_mb=2048 -timeout=20 -print_final_stats=1 -artifact_prefix="$out/" \
          "$out/corpus" "$seeds" >"$log" 2>&1); then
    status=1
    echo "   FINDING: see $log and $out/"
  fi
  grep -E '^#[0-9]+' "$log" | tail -1 || true
  grep -E '^stat::' "$log" || true
done
exit $status
