#!/usr/bin/env bash
# The line coverage of the fuzzers' corpora:  tests/fuzz/coverage.sh
# Builds the fuzzers once more with clang's source coverage into build-fuzz-coverage/, runs
# each over its corpus in build-fuzz/fuzz/NAME/corpus (grown by tests/fuzz/run.sh) and the
# seeds, and prints the coverage of the code they exercise.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
"$top/tools/deps.sh" test
build="$top/build-fuzz-coverage"
if [ ! -f "$build/build.ninja" ]; then
  CXX=clang++-14 cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKV_GUI=OFF -DKV_BUILD_TESTS=OFF -DKV_FUZZ=ON \
    -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" >/dev/null
fi
cmake --build "$build" >/dev/null
seeds="$build/seeds"
rm -rf "$seeds" "$build"/*.profraw && mkdir -p "$seeds"
LLVM_PROFILE_FILE=/dev/null "$build/tests/fuzz/kv_fuzz_seeds" "$seeds"

objects=()
for fuzzer in image_fuzzer version_fuzzer; do
  corpus="$top/build-fuzz/fuzz/$fuzzer/corpus"
  mkdir -p "$corpus"
  LLVM_PROFILE_FILE="$build/$fuzzer.profraw" "$build/tests/fuzz/$fuzzer" -runs=0 "$corpus" "$seeds" >/dev/null 2>&1
  echo "$fuzzer: $(find "$corpus" -type f | wc -l) inputs in its corpus"
  objects+=(-object "$build/tests/fuzz/$fuzzer")
done
llvm-profdata-14 merge -sparse "$build"/*.profraw -o "$build/fuzz.profdata"
# The code that reads the file's bytes and turns them into texts; not the fuzzers themselves,
# the fixture writer, nor what the fuzzers do not call.
llvm-cov-14 report "${objects[@]:1}" -instr-profile="$build/fuzz.profdata" \
  "$top/image" "$top/views/content" "$top/cli" "$top/platform/win32/byteview.h" \
  "$top/platform/win32/kernel/version_resource.cpp" "$top/platform/win32/kernel/verinfo.cpp" \
  "$top/platform/win32/kernel/mapping.cpp" "$top/platform/mfc/base/cstring.cpp"
