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
# - A Windows build's run that gave nothing at all (or the Wine loader's
#   known assertion) where the native run gave something runs once more,
#   alone: Wine has been seen to end a run so under load.
#
# It fails when a run ends by a signal or a timeout, when a runner fails on
# its own, when a native run ends with a status the programs never give,
# when a native golden run differs from the case's expected files, when any
# record differs, and when it compared nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/common.sh
# UTF-8, so that Wine hands a file name outside ASCII to the programs as it is.
export LC_ALL=C.UTF-8 WINEDEBUG=-all
programs=(pickfill heapmenu)
native=${COMPARED_BUILDS[0]}
# Every status pickfill and heapmenu end with (their manual pages' EXIT STATUS).
program_statuses="0;1;2"
# Cases a runner (one cmake process) records: its start, about 30 ms, is
# then under 1 % of the runs' time, and the runners that end last leave
# the other processor idle for little.
cases_per_runner=40
check_start=$SECONDS
WORK=$(mktemp -d "${TMPDIR:-/tmp}/compare-builds.XXXXXX")
keep="" servers=() wines=()
finish() {
  local k
  for k in "${!servers[@]}"; do
    comspec "${wines[k]}" delete || true
    cmake "-DWINESERVER=${servers[k]}" -DACTION=stop -P cmake/scripts/WineServer.cmake
  done
  if [[ -n $keep ]]; then
    echo "compare-builds: the runs are kept in $WORK"
  else
    rm -rf "$WORK"
  fi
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

# Each build's runner settings, as cmake -D options, in $WORK/<build>.options.
for build in "${COMPARED_BUILDS[@]}"; do
  if [[ ! -f build/$build/CMakeCache.txt ]]; then
    echo "compare-builds: configure and build ${COMPARED_BUILDS[*]} first" >&2
    exit 2
  fi
  for program in "${programs[@]}"; do
    file=$PWD/build/$build/$program/$program
    [[ -f $file ]] || file+=.exe
    if [[ ! -x $file ]]; then
      echo "compare-builds: build $file first" >&2
      exit 2
    fi
  done
  emulator=$(cache "$build" CMAKE_CROSSCOMPILING_EMULATOR)
  {
    echo "-DEMULATOR=$emulator"
    echo "-DTIMEOUT=$(cache "$build" GOLDEN_CASE_TIMEOUT)"
    [[ $build != "$native" ]] || echo "-DSTATUSES=$program_statuses"
  } >"$WORK/$build.options"
  server=$(cache "$build" WINE_SERVER)
  if [[ -n $server ]]; then
    touch "$WORK/$build.windows"
    servers+=("${server//;/|}")
    wines+=("$emulator")
    setup="$emulator;$(cache "$build" EMULATOR_SETUP_ARGS)"
    cmake "-DWINESERVER=${server//;/|}" "-DSETUP=${setup//;/|}" \
      -DACTION=start -P cmake/scripts/WineServer.cmake
    comspec "$emulator" add /d 'C:\no-such-program.exe'
  fi
done

# A 32-bit build holds at most 2 GiB of data: pickfill 28 bytes a list
# entry, heapmenu 4 bytes a place and one place more. A larger count is left
# out; one beyond what a signed 32-bit number holds is refused by every
# build alike, and stays.
data_32_bits=$((1 << 31))
declare -A largest_for_32_bits=(
  [pickfill]=$((data_32_bits / 28))
  [heapmenu]=$((data_32_bits / 4 - 1)))
refused_by_all=$(((1 << 31) - 1))
too_large_for_32_bits() {  # <program> <file>: its leading count
  local text digits
  IFS= read -r -d '' -n 4096 text <"$2" || true  # a NUL ends it
  [[ $1 != pickfill ]] || text=${text#$'\xEF\xBB\xBF'}
  [[ $text =~ ^[[:space:]]*\+?0*([0-9]{1,10})([^0-9]|$) ]] || return 1
  digits=${BASH_REMATCH[1]}
  ((10#$digits > ${largest_for_32_bits[$1]} && 10#$digits <= refused_by_all))
}
# too_large_case <program> <case folder>: pickfill's list (3.txt, or a file
# its arguments name) or heapmenu's typed count asks for too much.
too_large_case() {
  local file files=("$2/stdin") name
  if [[ $1 == pickfill ]]; then
    files=("$2/3.txt")
    if [[ -f $2/args ]]; then
      while IFS= read -r name; do
        files+=("$2/$name")
      done <"$2/args"
    fi
  fi
  for file in "${files[@]}"; do
    if [[ -f $file ]] && too_large_for_32_bits "$1" "$file"; then
      return 0
    fi
  done
  return 1
}

# The inputs, each a case folder: the golden cases where they are, the
# others made in $WORK/cases/<program>/: corpus.<file> and byte.<value>.
shopt -s nullglob
corpus=(fuzz/corpus/pickfill_fuzz/* fuzz/corpus/heapmenu_fuzz/*)
shopt -u nullglob
made=()
for file in "${corpus[@]}"; do
  program=${file#fuzz/corpus/}
  made+=("$WORK/cases/${program%%_fuzz/*}/corpus.${file##*/}")
done
for ((b = 0; b < 256; b++)); do
  printf -v hex '0x%02x' "$b"
  made+=("$WORK/cases/pickfill/byte.$hex" "$WORK/cases/heapmenu/byte.$hex")
done
mkdir -p "${made[@]}"  # at once: a process each is slow on a busy machine
for file in "${corpus[@]}"; do
  if [[ $file == */pickfill_fuzz/* ]]; then
    cp -- "$file" "$WORK/cases/pickfill/corpus.${file##*/}/3.txt"
  else
    cp -- "$file" "$WORK/cases/heapmenu/corpus.${file##*/}/stdin"
  fi
done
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
    if too_large_case "$program" "$case_dir"; then
      left_out+=("$program on ${case_dir##*/}")
    else
      echo "$case_dir"
    fi
  done >"$WORK/$program.cases"
done

# record <build> <program> <case list>: the cases' records in
# $WORK/out/<build>/<program>, a Windows build's CR LF folded.
record() {
  local options file case_dir records=()
  mapfile -t options <"$WORK/$1.options"
  file=$PWD/build/$1/$2/$2
  [[ -f $file ]] || file+=.exe
  cmake "${options[@]}" "-DPROGRAM=$file" "-DCASE_LIST=$3" \
    "-DWORK_DIR=$3.work" "-DRECORD_DIR=$WORK/out/$1/$2" \
    -P cmake/scripts/RunGoldenCase.cmake
  [[ -f $WORK/$1.windows ]] || return 0
  while IFS= read -r case_dir; do
    records+=("$WORK/out/$1/$2/${case_dir##*/}".{out,err})
  done <"$3"
  sed -z -i 's/\r\n/\n/g' "${records[@]}"
}
export -f record
export WORK

# The runners, a job for each processor (more only cost more CPU time); the
# emulated builds first, so that the quick native runs fill the gaps. Each
# job is three words: build, program, case list.
start=$SECONDS
echo "compare-builds: ${COMPARED_BUILDS[*]}, $(nproc) jobs at a time"
for build in "${COMPARED_BUILDS[@]:1}" "$native"; do
  for program in "${programs[@]}"; do
    mkdir -p "$WORK/out/$build/$program" "$WORK/runners/$build"
    split -l "$cases_per_runner" "$WORK/$program.cases" "$WORK/runners/$build/$program."
    for list in "$WORK/runners/$build/$program".*; do
      printf '%s\0' "$build" "$program" "$list"
    done
  done
done >"$WORK/jobs"
if ! xargs -0 -n 3 -P "$(nproc)" bash -c 'record "$@"' record <"$WORK/jobs"; then
  keep=1
  echo "compare-builds: FAILED: a run ended by a signal, a timeout or an odd" \
       "status, or a runner failed (its message is above)" >&2
  exit 1
fi
took "the runs" "$start"

# The native build's golden runs against the cases' own expected files
# (an absent file: no output, or status 0), so that a fault all builds
# share shows there too.
failures=()
echo 0 >"$WORK/status-0"
for program in "${programs[@]}"; do
  while IFS= read -r case_dir; do
    [[ $case_dir == "$PWD/tests/"* ]] || continue
    name=${case_dir##*/}
    recorded=$WORK/out/$native/$program/$name
    for part in out err status; do
      expected=$case_dir/expected.$part
      if [[ ! -f $expected ]]; then
        expected=/dev/null
        [[ $part != status ]] || expected=$WORK/status-0
      fi
      cmp -s "$expected" "$recorded.$part" ||
        failures+=("$native $program $name: its $part is not the case's expected.$part")
    done
  done <"$WORK/$program.cases"
done

case_dir_of() {  # <program> <case's name>: its folder
  local case_dir
  while IFS= read -r case_dir; do
    [[ ${case_dir##*/} != "$2" ]] || { echo "$case_dir"; return; }
  done <"$WORK/$1.cases"
}
# differences: "<build> <program> <case> <out|err|status>" for each record
# unlike the native one, or missing.
differences() {
  local build line pattern="^Files $WORK/out/[^/]+/([^/]+)/(.+)\.([a-z]+) and .* differ$"
  for build in "${COMPARED_BUILDS[@]:1}"; do
    diff -rq "$WORK/out/$native" "$WORK/out/$build" | while IFS= read -r line; do
      if [[ $line =~ $pattern ]]; then
        echo "$build ${BASH_REMATCH[1]} ${BASH_REMATCH[2]} ${BASH_REMATCH[3]}"
      else
        echo "$build $line"
      fi
    done
  done
}
# A Windows run that gave nothing at all, or only the Wine loader's
# assertion, runs once more alone.
loader_assertion="Inconsistency detected by ld.so"
declare -A again=()
mapfile -t differing < <(differences)
for line in "${differing[@]}"; do
  read -r build program name part <<<"$line"
  recorded=$WORK/out/$build/$program/$name
  [[ -n $part && -f $WORK/$build.windows && ! -s $recorded.out ]] || continue
  [[ ! -s $recorded.err ]] || grep -q "$loader_assertion" "$recorded.err" || continue
  [[ -z ${again[$build/$program/$name]:-} ]] || continue
  again[$build/$program/$name]=1
  case_dir_of "$program" "$name" >"$WORK/again.cases"
  record "$build" "$program" "$WORK/again.cases"
done
mapfile -t differing < <(differences)

show() { od -An -c -w32 -v "$1" | head -n 20 || true; }  # od may end on SIGPIPE
for line in "${differing[@]}"; do
  failures+=("DIFFERENT: $line")
done
for line in "${differing[@]:0:3}"; do
  read -r build program name part <<<"$line"
  [[ -n $part ]] || continue
  echo "=== $program on $name, its $part, $native and $build; the input:"
  case_dir=$(case_dir_of "$program" "$name")
  for file in 3.txt stdin args; do
    [[ ! -s $case_dir/$file ]] || { echo "--- $file:"; show "$case_dir/$file"; }
  done
  for side in "$native" "$build"; do
    echo "--- $side: status $(<"$WORK/out/$side/$program/$name.status"), its $part:"
    show "$WORK/out/$side/$program/$name.$part"
  done
done

for program in "${programs[@]}"; do
  count=$(find "$WORK/out/$native/$program" -name '*.status' | wc -l)
  echo "compare-builds: $program: $count inputs run on ${COMPARED_BUILDS[*]}"
  ((count > 0)) || failures+=("$program: nothing compared")
done
echo "compare-builds: ${#again[@]} Windows runs run again;" \
     "${#left_out[@]} left out, asking for more memory than 32 bits hold:"
for input in "${left_out[@]}"; do echo "  $input"; done
if ((${#failures[@]})); then
  keep=1
  printf 'compare-builds: %s\n' "${failures[@]}" >&2
  echo "compare-builds: FAILED, ${#failures[@]} failures" >&2
  exit 1
fi
echo "compare-builds: the same output, errors and status on every input"
took "the four-build comparison" "$check_start"
