#!/usr/bin/env bash
# What a Windows program costs while its standard output is a full pipe in
# PIPE_NOWAIT mode whose reader waits: the CPU time (user + system, from
# /proc) of the program's Wine process and of the wineserver over SECONDS
# seconds, in per cent of one processor, RUNS times for each program:
# pickfill on a list whose report fills the pipe, heapmenu on a long
# dialogue. Such a pipe cannot be waited on, only tried again; a blocking
# pipe's run, which costs nothing, is the floor.
#
#   platform/nowait_wait_bench.sh [build-dir]   (default build/windows-x64)
#   SECONDS_IDLE=8 RUNS=5 platform/nowait_wait_bench.sh
#
# Needs the build's tests (tests/tools/full_nowait_output.cpp) and Wine.
set -euo pipefail

build=$(cd "${1:-build/windows-x64}" && pwd)
seconds=${SECONDS_IDLE:-8}
runs=${RUNS:-5}
tool=$build/platform/full_nowait_output.exe
[[ -x $tool ]] || { echo "missing $tool: build first" >&2; exit 1; }
emulator=$(sed -n 's/^CMAKE_CROSSCOMPILING_EMULATOR:[A-Z]*=//p' "$build/CMakeCache.txt")
IFS=';' read -ra emulator <<<"$emulator"
server=$(sed -n 's/^WINE_SERVER:[A-Z]*=//p' "$build/CMakeCache.txt")
IFS=';' read -ra server <<<"$server"
"${server[@]}" -p  # one server for every run, as in a session

work=$(mktemp -d)
trap 'rm -rf "$work"; "${server[@]}" -k || true' EXIT
{ echo "20000 100000"; for ((i = 0; i < 20000; i++)); do echo "A 1"; done; } >"$work/3.txt"
{ echo 1000; echo 2; echo 7; for ((i = 0; i < 2000; i++)); do echo 1; done; echo 5; } >"$work/dialogue.txt"
touch "$work/empty.txt"

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# run <program> <input>: one measured run, its figures on one line.
run() {
  local name=${1##*/} program_pid server_pid a b start
  (cd "$work" && "${emulator[@]}" "$tool" $(((seconds + 5) * 1000)) "$2" "$1" >run.log 2>&1) &
  sleep 3  # started and its pipe full
  program_pid=$(pgrep -x -n "${name:0:15}")
  server_pid=$(pgrep -f -n wineserver)
  a=$(ticks "$program_pid") b=$(ticks "$server_pid") start=$EPOCHREALTIME
  sleep "$seconds"
  a=$(($(ticks "$program_pid") - a)) b=$(($(ticks "$server_pid") - b))
  # A tick is 1/100 s: ticks per second are per cent of a processor.
  awk -v a="$a" -v b="$b" -v start="$start" -v end="$EPOCHREALTIME" -v n="$name" \
    'BEGIN { t = end - start; printf "%-13s %5.2f %% (program %d, wineserver %d ticks in %.2f s)\n", n, (a + b) / t, a, b, t }'
  wait
  grep -q 'status 0' "$work/run.log" || { cat "$work/run.log"; exit 1; }
}

for ((k = 1; k <= runs; k++)); do
  run "$build/pickfill/pickfill.exe" empty.txt
  run "$build/heapmenu/heapmenu.exe" dialogue.txt
done
