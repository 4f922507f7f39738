#!/usr/bin/env bash
# Checks that no input crashes the programs, hangs them or touches memory it
# should not: the workflows asan, fuzz (then every libFuzzer target side
# by side for FUZZ_SECONDS, default 40, each; findings stay in
# build/fuzz) and valgrind, or those named. Fails after the step that failed.
#
#   bash .ci/sanitize-and-fuzz.sh [asan|fuzz|valgrind]...
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/common.sh

(($#)) || set -- asan fuzz valgrind
for preset; do
  start=$SECONDS
  echo "== $preset"
  cmake --workflow --preset "$preset"
  if [[ $preset == fuzz ]]; then
    # The targets as fuzz/CMakeLists.txt lists them (fuzz/target.sh reads
    # the build's list). libFuzzer keeps to one core; each output shown
    # when all are done.
    source fuzz/target.sh
    mapfile -t targets < <(fuzz_targets)
    ((${#targets[@]})) || { echo "$targets_file names no fuzz target" >&2; exit 1; }
    pids=() failed=()
    mkdir -p build/fuzz/fuzzing
    for target in "${targets[@]}"; do
      fuzz/run-fuzzer.sh "$target" "${FUZZ_SECONDS:-40}" \
        >"build/fuzz/fuzzing/$target.out" 2>&1 &
      pids+=("$!")
    done
    for k in "${!targets[@]}"; do
      wait "${pids[k]}" || failed+=("${targets[k]}")
      cat "build/fuzz/fuzzing/${targets[k]}.out"
    done
    ((!${#failed[@]})) || { echo "fuzzing found a problem in: ${failed[*]}" >&2; exit 1; }
  fi
  took "the $preset workflow" "$start"
done
