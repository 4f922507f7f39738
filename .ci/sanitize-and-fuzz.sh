#!/usr/bin/env bash
# Checks that no input crashes the programs, hangs them or touches memory it
# should not, in three steps:
#   1. the asan workflow: every unit test and golden case, programs included,
#      built and run under AddressSanitizer and UndefinedBehaviorSanitizer;
#   2. the fuzz workflow (every golden input and every input of the
#      committed corpora once through the targets' checks), then the three
#      libFuzzer targets side by side for FUZZ_SECONDS (default 40), each
#      with its dictionary,
#      seeded from the golden inputs and its committed corpus
#      fuzz/corpus/<target>; what it finds stays in build/fuzz;
#   3. the valgrind workflow: every golden case once more, the release
#      programs run under valgrind's memcheck through the golden runner.
# Installs what it needs when missing. Runs from any directory, reads no
# standard input; exits non-zero on the first failing step, after the
# fuzzing of every target. Takes about four minutes on two cores.
set -euo pipefail
cd "$(dirname "$0")/.."

fuzz_seconds=${FUZZ_SECONDS:-40}

source .ci/common.sh

install_missing cmake g++ make libgtest-dev libgmock-dev clang valgrind
install_missing "libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev"

start=$SECONDS
echo "== asan: every unit test and golden case under ASan and UBSan"
cmake --workflow --preset asan
took asan "$start"

start=$SECONDS
echo "== fuzz: the targets over the golden inputs and their corpora," \
     "then ${fuzz_seconds}s each"
cmake --workflow --preset fuzz
# The targets fuzz side by side (libFuzzer keeps to one core), each
# printing its summary or report when all are done.
targets=(pickfill_fuzz heapmenu_fuzz command_line_fuzz)
fuzz_failed=()
fuzzers=()
mkdir -p build/fuzz/fuzzing
for target in "${targets[@]}"; do
  fuzz/run-fuzzer.sh "$target" "$fuzz_seconds" \
    >"build/fuzz/fuzzing/$target.out" 2>&1 &
  fuzzers+=("$!")
done
for k in "${!targets[@]}"; do
  wait "${fuzzers[k]}" || fuzz_failed+=("${targets[k]}")
  cat "build/fuzz/fuzzing/${targets[k]}.out"
done
took fuzz "$start"
if ((${#fuzz_failed[@]})); then
  echo "fuzzing found a problem in: ${fuzz_failed[*]}" >&2
  exit 1
fi

# The release build's programs, every golden case under valgrind's
# memcheck: the valgrind test preset (which leaves out the same case as the
# asan preset) through the golden runner, with CTest's report.
start=$SECONDS
echo "== valgrind: every golden case under memcheck"
cmake --workflow --preset valgrind
took valgrind "$start"
