#!/usr/bin/env bash
# The four-build comparison: each build of COMPARED_BUILDS (.ci/common.sh)
# must give the first's (the native build's) output, errors and status on
# every input: the fuzz corpora, every golden case of tests/<program>, and
# each byte in every place. Build pickfill and heapmenu in each first.
#
# Every input is a golden case (cmake/scripts/GoldenCaseFiles.cmake): the
# golden cases as they are, the others made in a scratch folder. Each
# build's runs are recorded through the golden runner, with the build's
# emulator and timeout, as its tests run them; then the folders of records
# are compared. By design:
# - Windows writes CR LF: it is folded into LF; the console's pause is made
#   to print nothing (see comspec below).
# - tests/32-bit and the platforms' own cases differ by design: not here.
# - An input that asks for more memory than 32 bits hold is left out.
# - A Windows build's run that differs and whose errors hold one of Wine's
#   known faults (tests/tools/wine-faults.txt, as the tests' retry reads
#   it) runs once more, alone.
#
# It fails when a run ends by a signal or a timeout, when a runner fails on
# its own, when a native run ends with a status the programs never give,
# when a native golden run differs from the case's expected files, when any
# record differs, and when it compared nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/common.sh
# UTF-8, so that Wine hands a file name outside ASCII to the programs as it is.
export LC_ALL=C.UTF-8
programs=(pickfill heapmenu)
native=${COMPARED_BUILDS[0]}
# Every status pickfill and heapmenu end with (their manual pages' EXIT STATUS).
program_statuses="0;1;2"
# Cases a runner (one cmake process) records: its start, about 30 ms, is
# then under 1 % of the runs' time, and the runners that end last leave
# the other processor idle for little.
cases_per_runner=40
WORK=$(mktemp -d "${TMPDIR:-/tmp}/compare-builds.XXXXXX")
keep=""
declare -A windows=()  # the builds run under Wine
finish() {
  local build server
  for build in "${!windows[@]}"; do
    comspec "$(cache "$build" CMAKE_CROSSCOMPILING_EMULATOR)" delete || true
    server=$(cache "$build" WINE_SERVER)
    cmake "-DWINESERVER=$server" -DACTION=stop -P cmake/scripts/WineServer.cmake
  done
  [[ -z $keep ]] || { echo "compare-builds: the runs are kept in $WORK"; return; }
  rm -rf "$WORK"
}
trap finish EXIT

cache() {  # <build> <variable>: its value in the build's cache
  sed -n "s/^$2:[A-Z]*=//p" "build/$1/CMakeCache.txt"
}
# comspec <emulator> add /d <program> | <emulator> delete: the Wine
# prefix's ComSpec, so that pickfill's pause fails at once, printing
# nothing, rather than start a second Wine process, as costly as the run;
# finish deletes it.
comspec() {
  local words
  IFS=';' read -ra words <<<"$1"
  "${words[@]}" reg "$2" 'HKCU\Environment' /v ComSpec /f "${@:3}" >/dev/null
}

# $WORK/runners/<build>.<program>.options: the runner's settings for it.
for build in "${COMPARED_BUILDS[@]}"; do
  [[ -f build/$build/CMakeCache.txt ]] ||
    { echo "compare-builds: configure and build ${COMPARED_BUILDS[*]} first" >&2; exit 2; }
  emulator=$(cache "$build" CMAKE_CROSSCOMPILING_EMULATOR)
  for program in "${programs[@]}"; do
    file=$PWD/build/$build/$program/$program
    [[ -f $file ]] || file+=.exe
    [[ -x $file ]] || { echo "compare-builds: build $file first" >&2; exit 2; }
    mkdir -p "$WORK/out/$build/$program" "$WORK/runners"
    options=$WORK/runners/$build.$program.options
    printf '%s\n' "-DPROGRAM=$file" "-DEMULATOR=$emulator" "-DRECORD_DIR=$WORK/out/$build/$program" \
      "-DTIMEOUT=$(cache "$build" GOLDEN_CASE_TIMEOUT)" >"$options"
    # The native golden runs must also give the cases' expected files, so
    # that a fault all builds share on them shows.
    [[ $build != "$native" ]] ||
      printf '%s\n' "-DSTATUSES=$program_statuses" "-DCHECK_UNDER=$PWD/tests" >>"$options"
  done
  server=$(cache "$build" WINE_SERVER)
  if [[ -n $server ]]; then
    windows[$build]=1
    setup="$emulator;$(cache "$build" EMULATOR_SETUP_ARGS)"
    cmake "-DWINESERVER=$server" "-DSETUP=$setup" \
      -DACTION=start -P cmake/scripts/WineServer.cmake
    comspec "$emulator" add /d 'C:\no-such-program.exe'
  fi
done

# A 32-bit build holds at most 2 GiB of data: pickfill 28 bytes a list
# entry, heapmenu 4 bytes a place and one place more. A case whose input
# (pickfill's list: 3.txt or a file its arguments name; heapmenu's typed
# size) starts with a larger count is left out; a count beyond what a
# signed 32-bit number holds is refused by every build alike, and stays.
data_32_bits=$((1 << 31))
declare -A largest_for_32_bits=(
  [pickfill]=$((data_32_bits / 28))
  [heapmenu]=$((data_32_bits / 4 - 1)))
refused_by_all=$(((1 << 31) - 1))
too_large_for_32_bits() {  # <program> <case folder>
  local file files=("$2/stdin") names=() text count
  if [[ $1 == pickfill ]]; then
    [[ ! -f $2/args ]] || mapfile -t names <"$2/args"
    files=("$2/3.txt" "${names[@]/#/$2/}")
  fi
  for file in "${files[@]}"; do
    [[ -f $file ]] || continue
    IFS= read -r -d '' -n 4096 text <"$file" || true  # a NUL ends it
    [[ $1 != pickfill ]] || text=${text#$'\xEF\xBB\xBF'}
    [[ $text =~ ^[[:space:]]*\+?0*([0-9]{1,10})([^0-9]|$) ]] || continue
    count=$((10#${BASH_REMATCH[1]}))
    ((count <= ${largest_for_32_bits[$1]} || count > refused_by_all)) || return 0
  done
  return 1
}

# The inputs, each a case folder: the golden cases where they are, the
# others made in $WORK/cases/<program>/: corpus.<file> and byte.<value>.
# Where each program's fuzz target gives its input.
declare -A fuzzed=([pickfill]=3.txt [heapmenu]=stdin)
for program in "${programs[@]}"; do
  for file in "fuzz/corpus/${program}_fuzz"/*; do  # none: install fails
    install -D -m 644 "$file" "$WORK/cases/$program/corpus.${file##*/}/${fuzzed[$program]}"
  done
done
# byte.0x00 to byte.0xff, at once: a process each is slow on a busy machine.
mkdir -p "$WORK/cases/"{pickfill,heapmenu}/byte.0x{{0..9},{a..f}}{{0..9},{a..f}}
# Every byte in a list's every place (each token starts with a digit, so no
# byte ends the native build's reading early) and typed before every answer.
for ((b = 0; b < 256; b++)); do
  printf -v hex '0x%02x' "$b"
  byte=\\x${hex#0x}
  printf '%b' "4 100${byte}2 1\n1${byte}1 1\n1${byte} 1\n3 1${byte}" \
    >"$WORK/cases/pickfill/byte.$hex/3.txt"
  typed=""
  for answer in 2 2 5 2 9 3 4 1 5; do typed+="$byte$answer\n"; done
  printf '%b' "$typed" >"$WORK/cases/heapmenu/byte.$hex/stdin"
done

# $WORK/<program>.cases: the cases every build runs, one a line.
left_out=()
for program in "${programs[@]}"; do
  for case_dir in "$PWD/tests/$program"/*/ "$WORK/cases/$program"/*/; do
    case_dir=${case_dir%/}
    if too_large_for_32_bits "$program" "$case_dir"; then
      left_out+=("$program on ${case_dir##*/}")
    else
      echo "$case_dir"
    fi
  done >"$WORK/$program.cases"
done

# record <case list>: the runner with the settings of
# $WORK/runners/<build>.<program>.<anything>, its name's last part dropped.
record() {
  local options
  mapfile -t options <"${1%.*}.options"
  cmake "${options[@]}" "-DCASE_LIST=$1" "-DWORK_DIR=$1.work" -P cmake/scripts/RunGoldenCase.cmake
}
export -f record

# The runners, a job for each processor (more only cost more CPU time);
# the emulated builds first, so that the quick native runs fill the gaps.
start=$SECONDS
for build in "${COMPARED_BUILDS[@]:1}" "$native"; do
  for program in "${programs[@]}"; do
    split -l "$cases_per_runner" "$WORK/$program.cases" "$WORK/runners/$build.$program.list-"
    printf '%s\0' "$WORK/runners/$build.$program.list-"*
  done
done >"$WORK/jobs"
xargs -0 -n 1 -P "$(nproc)" bash -c 'record "$@"' record <"$WORK/jobs" ||
  { keep=1; echo "compare-builds: FAILED, a runner stopped (above: why)" >&2; exit 1; }
for build in "${COMPARED_BUILDS[@]}"; do
  [[ -z ${windows[$build]:-} ]] ||
    find "$WORK/out/$build" -type f ! -name '*.status' -exec sed -z -i 's/\r\n/\n/g' {} +
done
took "the runs" "$start"

failures=()
differences() {  # diff's lines: "Files <native record> and <record> differ"
  local build
  for build in "${COMPARED_BUILDS[@]:1}"; do
    diff -rq "$WORK/out/$native" "$WORK/out/$build" || true
  done
}
# A Windows run that differs and whose errors hold one of Wine's known
# faults, which end a process whatever it did, runs once more, alone.
declare -A ran_again=()
mapfile -t differing < <(differences)
for line in "${differing[@]}"; do
  [[ $line =~ and\ ($WORK/out/([^/]+)/([^/]+)/([^/]+))\.(out|err)\ differ$ ]] || continue
  recorded=${BASH_REMATCH[1]} build=${BASH_REMATCH[2]} program=${BASH_REMATCH[3]}
  [[ -z ${ran_again[$recorded]:-} ]] || continue  # its out and err both differed
  [[ -n ${windows[$build]:-} ]] || continue
  fault=$(grep -o -m 1 -F -f tests/tools/wine-faults.txt "$recorded.err") || continue
  echo "compare-builds: ${recorded#"$WORK/out/"}: Wine's known fault ($fault): run again"
  list=$WORK/runners/$build.$program.again
  awk -F/ -v name="${BASH_REMATCH[4]}" '$NF == name' "$WORK/$program.cases" >"$list"
  record "$list"
  sed -z -i 's/\r\n/\n/g' "$recorded.out" "$recorded.err"
  ran_again[$recorded]=1
done
mapfile -t differing < <(differences)
failures+=("${differing[@]//"$WORK/out/"/}")
for line in "${differing[@]:0:3}"; do
  [[ $line =~ ^Files\ (.*)\ and\ (.*)\ differ$ ]] || continue
  echo "=== ${line//"$WORK/out/"/}, bytes as od shows them:"
  diff <(od -An -c -w32 -v "${BASH_REMATCH[1]}") <(od -An -c -w32 -v "${BASH_REMATCH[2]}") |
    head -n 20 || true
done

for program in "${programs[@]}"; do
  count=$(find "$WORK/out/$native/$program" -name '*.status' | wc -l)
  echo "compare-builds: $program: $count inputs run on each of ${COMPARED_BUILDS[*]}"
  ((count > 0 && count == $(wc -l <"$WORK/$program.cases"))) || failures+=("$program: too few runs")
done
echo "compare-builds: ${#ran_again[@]} Windows runs run again;" \
     "${#left_out[@]} left out, asking for more memory than 32 bits hold:"
for input in "${left_out[@]}"; do echo "  $input"; done
if ((${#failures[@]})); then
  keep=1
  printf 'compare-builds: %s\n' "${failures[@]}" "FAILED, ${#failures[@]} failures" >&2
  exit 1
fi
echo "compare-builds: the same output, errors and status on every input"
