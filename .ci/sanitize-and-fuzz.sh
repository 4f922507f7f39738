#!/usr/bin/env bash
# Checks that no input crashes the programs, hangs them or touches memory it
# should not, in three steps:
#   1. the asan workflow: every unit test and golden case, programs included,
#      built and run under AddressSanitizer and UndefinedBehaviorSanitizer;
#   2. the fuzz workflow (every golden input and every input of the
#      committed corpora once through the targets' checks), then each
#      libFuzzer target for FUZZ_SECONDS (default 60) with its dictionary,
#      seeded from the golden inputs and its committed corpus
#      fuzz/corpus/<target>; what it finds stays in build/fuzz;
#   3. every golden case once more, the release programs run under
#      valgrind's memcheck through the golden runner.
# Installs what it needs when missing. Runs from any directory, reads no
# standard input; exits non-zero on the first failing step, after the
# fuzzing of every target. Takes about six minutes on two cores.
set -euo pipefail
cd "$(dirname "$0")/.."

fuzz_seconds=${FUZZ_SECONDS:-60}

source .ci/common.sh

install_missing cmake g++ make libgtest-dev libgmock-dev \
                clang libclang-rt-14-dev valgrind

start=$SECONDS
echo "== asan: every unit test and golden case under ASan and UBSan"
cmake --workflow --preset asan
took asan "$start"

start=$SECONDS
echo "== fuzz: the targets over the golden inputs and their corpora," \
     "then ${fuzz_seconds}s each"
cmake --workflow --preset fuzz
fuzz_failed=()
for target in pickfill_fuzz heapmenu_fuzz; do
  fuzz/run-fuzzer.sh "$target" "$fuzz_seconds" || fuzz_failed+=("$target")
done
took fuzz "$start"
if ((${#fuzz_failed[@]})); then
  echo "fuzzing found a problem in: ${fuzz_failed[*]}" >&2
  exit 1
fi

# The case whose list cannot be allocated is left out: valgrind, like the
# sanitizers, ends the process where operator new would throw
# std::bad_alloc. The native suite runs it.
readonly valgrind_skipped="pickfill/count-too-large-for-memory"

start=$SECONDS
echo "== valgrind: every golden case under memcheck"
cmake --preset default >/dev/null
cmake --build --preset default --target pickfill heapmenu
scratch=build/valgrind
rm -rf "$scratch"
mkdir -p "$scratch"
passed=0
failed=0
for program in pickfill heapmenu; do
  for case_dir in tests/"$program"/*/; do
    case_dir=${case_dir%/}
    name=$program/$(basename "$case_dir")
    if [[ $name == "$valgrind_skipped" ]]; then
      echo "skipped  $name (allocation failure ends valgrind)"
      continue
    fi
    # Started with standard output closed, valgrind opens its report there,
    # and the program's output goes into the report.
    if [[ -f $case_dir/stdout-to && $(<"$case_dir/stdout-to") == closed ]]
    then
      echo "skipped  $name (valgrind's report takes the closed output)"
      continue
    fi
    # Valgrind's own report goes to a file, so that the program's standard
    # error still compares byte for byte; with -q that file stays empty
    # unless memcheck finds something. Its exit status 99 cannot pass for
    # one of the programs' own statuses.
    log=$PWD/$scratch/${name/\//.}.valgrind.log
    runner_log=$scratch/${name/\//.}.runner.log
    if cmake "-DPROGRAM=$PWD/build/default/$program/$program" \
             "-DCASE_DIR=$PWD/$case_dir" \
             "-DWORK_DIR=$PWD/$scratch/work/${name/\//.}" \
             "-DEMULATOR=valgrind|-q|--error-exitcode=99|--leak-check=full|--log-file=$log" \
             -P cmake/scripts/RunGoldenCase.cmake >"$runner_log" 2>&1 &&
        [[ ! -s $log ]]; then
      echo "passed   $name"
      passed=$((passed + 1))
    else
      echo "FAILED   $name"
      cat "$runner_log"
      [[ ! -s $log ]] || cat "$log"
      failed=$((failed + 1))
    fi
  done
done
took valgrind "$start"
echo "valgrind: $passed passed, $failed failed"
((failed == 0))
