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
# - An input that asks for more memory than a 32-bit build holds is left
#   out (see too_large_for_32_bits).
# - A Windows run that differs and whose errors hold one of Wine's known
#   faults (tests/tools/wine-faults.txt) runs once more, alone.
#
# It fails when a run ends by a signal or a timeout, when a runner fails on
# its own (naming its build, program and cases), when a native run ends
# with a status the programs never give, when a native golden run differs
# from the case's expected files, when any record differs, and when it
# compared nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/common.sh
# UTF-8, so that Wine hands a file name outside ASCII to the programs as it is.
export LC_ALL=C.UTF-8
programs=(pickfill heapmenu)
native=${COMPARED_BUILDS[0]}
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

# Every status the programs end with, as the native build's configure
# knows them (PROGRAM_EXIT_STATUSES, CMakeLists.txt).
program_statuses=$(cache "$native" PROGRAM_EXIT_STATUSES)
[[ -n $program_statuses ]] || { echo "compare-builds: configure $native first" >&2; exit 2; }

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

# A 32-bit build has at most 2 GiB for its data. What one list entry
# (pickfill) and one place of the queue (heapmenu) take there, each 32-bit
# build's configure measures in the programs' own types (record_type_size
# in GoldenCases.cmake); the largest counts. A case whose input (pickfill's
# list: 3.txt or a file its arguments name; heapmenu's typed size) starts
# with a larger count is left out: a 64-bit build may get that memory. A
# count beyond a signed 32-bit number is refused by every build alike, and
# stays.
data_32_bits=$((1 << 31))
refused_by_all=$(((1 << 31) - 1))
declare -A type_bytes=([pickfill]=PICKFILL_ENTRY_BYTES [heapmenu]=HEAPMENU_SLOT_BYTES)
declare -A places_more=([pickfill]=0 [heapmenu]=1)  # heapmenu keeps one more than asked
declare -A largest_for_32_bits=()
for program in "${programs[@]}"; do
  bytes=$(for build in "${COMPARED_BUILDS[@]}"; do cache "$build" "${type_bytes[$program]}"; done |
          sort -n | tail -n 1)
  largest_for_32_bits[$program]=$((bytes ? data_32_bits / bytes - places_more[$program] : refused_by_all))
  echo "compare-builds: $program: in 32 bits ${bytes:-no} bytes each, at most ${largest_for_32_bits[$program]}"
done

# True when the case's input asks for more than a 32-bit build holds.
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
    # The first number: the declared count, or the typed size.
    [[ $text =~ ^[[:space:]]*\+?0*([0-9]{1,10})([^0-9]|$) ]] || continue
    count=$((10#${BASH_REMATCH[1]}))
    if ((count > largest_for_32_bits[$1] && count <= refused_by_all)); then
      return 0
    fi
  done
  return 1
}

# The inputs besides the golden cases, each a case folder in
# $WORK/cases/<program>/:
#   corpus.<file>  each input of the program's fuzz corpus, as the file the
#                  fuzz target feeds (fuzz_input);
#   byte.0x<hh>    the byte <hh> in every place of an input.
declare -A fuzz_input=([pickfill]=3.txt [heapmenu]=stdin)
for program in "${programs[@]}"; do
  corpus=(fuzz/corpus/"${program}_fuzz"/*)
  [[ -f ${corpus[0]} ]] || { echo "compare-builds: fuzz/corpus/${program}_fuzz is empty" >&2; exit 2; }
  for file in "${corpus[@]}"; do
    install -D -m 644 "$file" "$WORK/cases/$program/corpus.${file##*/}/${fuzz_input[$program]}"
  done
done
# pickfill: a list of 4 entries whose every token starts with a digit, so
# that no byte ends the native build's reading early; the byte stands
# inside the capacity, between a name and its weight, after a name and
# after the last weight.
# heapmenu: the byte typed before each answer of a dialogue that reaches
# every question: a queue of 2 places, insert 5, insert 9, delete the
# maximum, show the maximum, is it empty, exit.
dialogue=(2 2 5 2 9 3 4 1 5)
for ((value = 0; value < 256; value++)); do
  printf -v hex '%02x' "$value"
  byte=\\x$hex
  mkdir -p "$WORK/cases/pickfill/byte.0x$hex" "$WORK/cases/heapmenu/byte.0x$hex"
  printf '%b' "4 100${byte}2 1\n1${byte}1 1\n1${byte} 1\n3 1${byte}" \
    >"$WORK/cases/pickfill/byte.0x$hex/3.txt"
  for answer in "${dialogue[@]}"; do
    printf '%b' "$byte$answer\n"
  done >"$WORK/cases/heapmenu/byte.0x$hex/stdin"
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

# record <case list>: the golden runner on the cases the list names, with
# the settings of $WORK/runners/<build>.<program>.options (the list's name
# is that, its last part changed). A runner that fails says which it was.
record() {
  local list=$1 options name=${1##*/}
  mapfile -t options <"${list%.*}.options"
  cmake "${options[@]}" "-DCASE_LIST=$list" "-DWORK_DIR=$list.work" \
    -P cmake/scripts/RunGoldenCase.cmake && return
  name=${name%.*}  # <build>.<program>
  echo "compare-builds: a runner stopped: build ${name%.*}, program ${name#*.}," \
       "on the case named above (its list: $list)" >&2
  return 1
}
# xargs starts a bash for each list, which knows record as exported.
export -f record

# The runners, as many at once as there are processors (more only cost
# more CPU time): the emulated builds first, so that the quick native runs
# fill the gaps at the end.
start=$SECONDS
for build in "${COMPARED_BUILDS[@]:1}" "$native"; do
  for program in "${programs[@]}"; do
    split -l "$cases_per_runner" "$WORK/$program.cases" "$WORK/runners/$build.$program.list-"
    printf '%s\n' "$WORK/runners/$build.$program.list-"*
  done
done >"$WORK/lists"
# shellcheck disable=SC2016 # "$1" is that bash's: the list
xargs -d '\n' -n 1 -P "$(nproc)" bash -c 'record "$1"' record <"$WORK/lists" ||
  { keep=1; echo "compare-builds: FAILED, a runner stopped" >&2; exit 1; }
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
  # The differing record: $WORK/out/<build>/<program>/<case>.out or .err.
  [[ $line =~ and\ ($WORK/out/([^/]+)/([^/]+)/([^/]+))\.(out|err)\ differ$ ]] || continue
  recorded=${BASH_REMATCH[1]} build=${BASH_REMATCH[2]} program=${BASH_REMATCH[3]}
  [[ -z ${ran_again[$recorded]:-} ]] || continue  # its out and err both differed
  [[ -n ${windows[$build]:-} ]] || continue
  fault=$(grep -v '^#' tests/tools/wine-faults.txt | grep -o -m 1 -F -f - "$recorded.err") || continue
  echo "compare-builds: ${recorded#"$WORK/out/"}: Wine's known fault ($fault): run again"
  list=$WORK/runners/$build.$program.again
  awk -F/ -v name="${BASH_REMATCH[4]}" '$NF == name' "$WORK/$program.cases" >"$list"
  record "$list" || { keep=1; echo "compare-builds: FAILED, a run again stopped" >&2; exit 1; }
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
