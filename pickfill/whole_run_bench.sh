#!/usr/bin/env bash
# pickfill's whole run against the floor of its writes: the CPU time (user +
# system) of pickfill over a generated entry file of PAIRS pairs (bench_pairs)
# beside that of bench_floor, which writes the same report bytes from memory
# with one write call per line. Both run as whole processes, interleaved,
# RUNS times each, writing to a file and then to /dev/null; the script
# prints each median and the ratio pickfill / floor.
#
#   pickfill/whole_run_bench.sh [build-dir]     (default build/default)
#   PAIRS=1000000 RUNS=9 pickfill/whole_run_bench.sh
#
# Needs a build with the benchmarks (PROJECT_BENCHMARKS, the default).
set -euo pipefail

build=$(cd "${1:-build/default}" && pwd)
pairs=${PAIRS:-1000000}
runs=${RUNS:-9}
pickfill=$build/pickfill/pickfill
floor=$build/pickfill/bench_floor
generate=$build/pickfill/bench_pairs
for program in "$pickfill" "$floor" "$generate"; do
  [[ -x $program ]] || { echo "missing $program: build first" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$generate" "$pairs" >3.txt
"$pickfill" </dev/null >report.txt
"$floor" report.txt >floor.txt
cmp -s report.txt floor.txt || { echo "the floor wrote other bytes" >&2; exit 1; }
echo "input: $pairs pairs, $(wc -c <3.txt) bytes;" \
     "report: $(wc -l <report.txt) line ends, $(wc -c <report.txt) bytes"

# Appends the user + system seconds of one run of the command to a file.
TIMEFORMAT='%3U %3S'
timed() {
  local times=$1 output=$2
  shift 2
  { time "$@" </dev/null >"$output" 2>/dev/null; } 2>>"$times"
}

median() {
  awk '{ print $1 + $2 }' "$1" | sort -n | awk '
    { v[NR] = $1 }
    END { printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Median user and system seconds apart, for the figures beside the total.
medians_apart() {
  local user sys
  user=$(awk '{ print $1 }' "$1" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  sys=$(awk '{ print $2 }' "$1" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  echo "user $user s, system $sys s"
}

for target in file null; do
  output=out.txt
  [[ $target == null ]] && output=/dev/null
  : >"pickfill.$target"
  : >"floor.$target"
  for ((run = 0; run < runs; run++)); do
    timed "pickfill.$target" "$output" "$pickfill"
    timed "floor.$target" "$output" "$floor" report.txt
  done
  program_time=$(median "pickfill.$target")
  floor_time=$(median "floor.$target")
  echo "to $( [[ $target == file ]] && echo "a file" || echo /dev/null):" \
       "pickfill ${program_time} s ($(medians_apart "pickfill.$target")), " \
       "floor ${floor_time} s ($(medians_apart "floor.$target")), median of $runs"
  echo "  ratio $(awk -v a="$program_time" -v b="$floor_time" 'BEGIN { printf "%.2f", a / b }')"
done
