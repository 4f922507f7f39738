#!/usr/bin/env bash
# Fuzzes one target of the fuzz preset's build for a fixed time.
#
#   fuzz/run-fuzzer.sh <target> [seconds] [libFuzzer flags...]
#
# The targets are those fuzz/CMakeLists.txt adds. The seeds are copied
# afresh into the build folder from the golden cases (the input file that
# fuzz/CMakeLists.txt names for the target: 3.txt for pickfill, stdin for
# heapmenu, args for the command lines) and from the committed corpus
# fuzz/corpus/<target>, so that every run starts from the coverage earlier
# runs reached; the committed corpus itself is only read.
# What the fuzzer finds beyond the seeds is kept in
# build/fuzz/fuzzing/<target>/corpus and grows from run to run;
# fuzz/grow-corpus.sh merges it into the committed corpus. A crash,
# leak, timeout, memory blow-up or broken property fails the run: the log
# then ends with libFuzzer's report, and every input it kept is shown as
# bytes and as base64, so it can be rebuilt anywhere and run again with
#   build/fuzz/fuzz/<target> <file>
# Exit status: 0 when the time ran out with nothing found, 1 otherwise.
set -euo pipefail

source "$(dirname "$0")/target.sh"

usage() {
  echo "usage: $0 <$(fuzz_targets | paste -s -d '|')> [seconds]" \
       "[libFuzzer flags...]" >&2
  exit 2
}

(($# >= 1)) || usage
target=$1
seconds=${2:-60}
shift $(($# >= 2 ? 2 : 1))
[[ $seconds =~ ^[0-9]+$ ]] || usage
read_target "$target" || usage

work=$build/fuzzing/$target
seeds=$work/seeds
corpus=$work/corpus
artifacts=$work/artifacts
log=$work/fuzz.log
rm -rf "$seeds" "$artifacts"
mkdir -p "$seeds" "$corpus" "$artifacts"
copy_golden_inputs "$seeds" >/dev/null
committed=$root/fuzz/corpus/$target
if [[ -d $committed ]]; then
  find "$committed" -maxdepth 1 -type f -exec cp -t "$seeds" {} +
fi

flags=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048
       -artifact_prefix="$artifacts/" -print_final_stats=1)
# A target without a dictionary is fuzzed without one, and says so.
if [[ -f $root/fuzz/$dict ]]; then
  flags+=(-dict="$root/fuzz/$dict")
else
  dict=none
fi

echo "== fuzzing $target for ${seconds}s (corpus $corpus, dictionary $dict)"
status=0
"$binary" "${flags[@]}" "$@" "$corpus" "$seeds" >"$log" 2>&1 || status=$?

runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
found=("$artifacts"/*)
if ((status == 0)) && [[ ! -e ${found[0]} ]]; then
  echo "$target: ${runs:-?} runs in ${seconds}s (${rate:-?} a second)," \
       "nothing found; $(find "$seeds" -type f | wc -l) seeds," \
       "corpus $(find "$corpus" -type f | wc -l) inputs"
  exit 0
fi

echo "$target FAILED (libFuzzer status $status) after ${runs:-?} runs;" \
     "the report from $log:"
# From the first report line on: the broken property or the sanitizer's
# error with its stack, then libFuzzer's summary.
first=$(grep -n -m 1 -E '\*\*\* property violated|runtime error|==[0-9]+==ERROR|^ALARM|ERROR: libFuzzer|^==[0-9]+== ERROR' "$log" |
        cut -d: -f1 || true)
tail -n +"${first:-1}" "$log" | head -n 200
for file in "${found[@]}"; do
  [[ -e $file ]] || continue
  echo "--- reproducer $file ($(wc -c <"$file") bytes)"
  od -A d -t x1z -v "$file"
  echo "--- base64"
  base64 "$file"
done
exit 1
