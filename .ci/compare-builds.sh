#!/usr/bin/env bash
# Checks that the builds below give the native build's output, errors and
# status (CR LF folded into LF, the Windows pause left out) on every fuzz
# corpus input, every golden case (tests/32-bit differs by design) and each
# byte in every place. Build pickfill and heapmenu in each first. A
# differing run runs once more, alone (Wine has been seen to end a run with
# nothing at all under load).
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/common.sh
# UTF-8, so that Wine hands a file name outside ASCII to the programs as it is.
export LC_ALL=C.UTF-8 WINEDEBUG=-all
builds=(default linux-x86 windows-x86 windows-x64)
check_start=$SECONDS
WORK=$(mktemp -d "${TMPDIR:-/tmp}/compare-builds.XXXXXX")
export WORK
keep="" servers=() wines=()
finish() {
  local k
  for k in "${!servers[@]}"; do
    comspec "${wines[k]}" delete || true
    cmake "-DWINESERVER=${servers[k]}" -DACTION=stop -P cmake/scripts/WineServer.cmake
  done
  if [[ -n $keep ]]; then echo "compare-builds: the runs are kept in $WORK"
  else rm -rf "$WORK"; fi
}
trap finish EXIT

# run_cases (<build> <case folder> <output prefix>)...: into <prefix>.out,
# .err and .status, normalised.
run_cases() {
  local program command args status crlf=()
  while (($#)); do
    read -r program <"$2/program"
    mapfile -d '' command <"$WORK/$1.$program"
    args=()
    [[ ! -f $2/args ]] || mapfile -t args <"$2/args"
    status=0
    (cd "$2/input" && exec "${command[@]}" "${args[@]}" \
       <"$2/stdin" >"$3.out" 2>"$3.err") || status=$?
    echo "$status" >"$3.status"
    [[ $1 != windows-* ]] || crlf+=("$3.out" "$3.err")
    shift 3
  done
  ((!${#crlf[@]})) || sed -z -i 's/\r\n/\n/g' "${crlf[@]}"
}
export -f run_cases

cache() {  # <build> <variable>: its value in the build's cache
  sed -n "s/^$2:[A-Z]*=//p" "build/$1/CMakeCache.txt"
}
# comspec <emulator> add /d <program> | <emulator> delete: the Wine
# prefix's ComSpec, so that pickfill's pause (the golden cases check it)
# fails at once rather than start a second Wine process, as costly as the
# run; finish deletes it.
comspec() {
  local words
  IFS=';' read -ra words <<<"$1"
  "${words[@]}" reg "$2" 'HKCU\Environment' /v ComSpec /f "${@:3}" >/dev/null
}
# $WORK/<build>.<program>: its command, NUL-separated.
for build in "${builds[@]}"; do
  [[ -f build/$build/CMakeCache.txt ]] ||
    { echo "compare-builds: configure and build ${builds[*]} first" >&2; exit 2; }
  emulator=$(cache "$build" CMAKE_CROSSCOMPILING_EMULATOR)
  IFS=';' read -ra words <<<"$emulator"
  for program in pickfill heapmenu; do
    file=$PWD/build/$build/$program/$program
    [[ -f $file ]] || file+=.exe
    [[ -x $file ]] || { echo "compare-builds: build $file first" >&2; exit 2; }
    printf '%s\0' timeout "$(cache "$build" GOLDEN_CASE_TIMEOUT)" \
      "${words[@]}" "$file" >"$WORK/$build.$program"
  done
  server=$(cache "$build" WINE_SERVER)
  if [[ -n $server ]]; then
    servers+=("${server//;/|}") wines+=("$emulator")
    setup="$emulator;$(cache "$build" EMULATOR_SETUP_ARGS)"
    cmake "-DWINESERVER=${server//;/|}" "-DSETUP=${setup//;/|}" \
      -DACTION=start -P cmake/scripts/WineServer.cmake
    comspec "$emulator" add /d 'C:\no-such-program.exe'
  fi
done

# The 32-bit builds hold at most 2 GiB of data (28 bytes a list entry, 4 a
# heapmenu place, and one more): a larger input is left out. A number beyond
# 32 bits is refused by all alike.
declare -A largest_for_32_bits=([pickfill]=76695844 [heapmenu]=536870911)
too_large_for_32_bits() {  # <program> <file>
  local text digits
  IFS= read -r -d '' -n 4096 text <"$2" || true  # a NUL ends it
  [[ $1 != pickfill ]] || text=${text#$'\xEF\xBB\xBF'}
  [[ $text =~ ^[[:space:]]*\+?0*([0-9]{1,10})([^0-9]|$) ]] || return 1
  digits=${BASH_REMATCH[1]}
  ((10#$digits > ${largest_for_32_bits[$1]} && 10#$digits <= 2147483647))
}

# new_case <program> <source>: the next case's folder $dir.
n=0 left_out=()
new_case() {
  n=$((n + 1))
  dir=$WORK/cases/$n
  mkdir -p "$dir/input"
  : >"$dir/stdin"
  echo "$1" >"$dir/program"
  echo "$n $1 $2" >>"$WORK/cases.list"
}
# add_case <program> <source> <list> <typed> <args> [<input file>...]
add_case() {
  local program=$1 source=$2 list=$3 stdin=$4 args_file=$5 file files
  shift 5
  files=("$stdin")
  if [[ $program == pickfill ]]; then
    files=("$list")
    [[ -z $args_file ]] || while IFS= read -r file; do
      [[ ! -f $source/$file ]] || files+=("$source/$file")
    done <"$args_file"
  fi
  for file in "${files[@]}"; do
    if [[ -n $file ]] && too_large_for_32_bits "$program" "$file"; then
      left_out+=("$program on $source (${file##*/})")
      return
    fi
  done
  new_case "$program" "$source"
  ((!$#)) || cp -r -- "$@" "$dir/input/"
  [[ -z $list ]] || cp -- "$list" "$dir/input/3.txt"
  [[ -z $stdin ]] || cp -- "$stdin" "$dir/stdin"
  [[ -z $args_file ]] || cp -- "$args_file" "$dir/args"
}
shopt -s nullglob
for file in fuzz/corpus/pickfill_fuzz/*; do add_case pickfill "$file" "$file" "" ""; done
for file in fuzz/corpus/heapmenu_fuzz/*; do add_case heapmenu "$file" "" "$file" ""; done
for program in pickfill heapmenu; do
  for case_dir in "tests/$program"/*/; do
    case_dir=${case_dir%/} inputs=() files=()
    for file in "$case_dir"/*; do
      [[ ${file##*/} == @(3.txt|stdin|args|no-pause|stdout-to|expected.*) ]] ||
        inputs+=("$file")
    done
    for file in 3.txt stdin args; do
      files+=("$([[ ! -f $case_dir/$file ]] || echo "$case_dir/$file")")
    done
    add_case "$program" "$case_dir" "${files[@]}" "${inputs[@]}"
  done
done
shopt -u nullglob
# Every byte in a list's every place (each token starts with a digit, so no
# byte ends the native build's reading early) and typed before every answer.
for ((b = 0; b < 256; b++)); do
  printf -v hex '0x%02x' "$b"
  byte=\\x${hex#0x}
  new_case pickfill "byte $hex in each place of a list"
  printf '%b' "4 100${byte}2 1\n1${byte}1 1\n1${byte} 1\n3 1${byte}" >"$dir/input/3.txt"
  new_case heapmenu "byte $hex typed before every answer"
  typed=""
  for answer in 2 2 5 2 9 3 4 1 5; do typed+="$byte$answer\n"; done
  printf '%b' "$typed" >"$dir/stdin"
done

# A job for each processor (twice as many only cost more CPU time); the
# emulated builds first, so that the quick native runs fill the gaps.
start=$SECONDS
jobs=$(nproc)
echo "compare-builds: $n inputs through ${builds[*]}, $jobs jobs at a time"
for build in windows-x86 windows-x64 linux-x86 default; do
  mkdir -p "$WORK/out/$build"
  for ((i = 1; i <= n; i++)); do
    printf '%s\0' "$build" "$WORK/cases/$i" "$WORK/out/$build/$i"
  done
done | xargs -0 -n 24 -P "$jobs" bash -c 'run_cases "$@"' run_cases
took "the runs" "$start"

# "<build> <case> <out|err|status>" for each file unlike the native one.
differences() {
  local build
  for build in "${builds[@]:1}"; do
    { diff -rq "$WORK/out/default" "$WORK/out/$build" || (($? == 1)); } |
      sed -E "s#^Files .*/([0-9]+)\.([a-z]+) and .* differ\$#$build \1 \2#"
  done
}
declare -A again=()
while read -r build i part; do
  [[ -n ${again[$build $i]:-} ]] || run_cases "$build" "$WORK/cases/$i" "$WORK/out/$build/$i"
  again[$build $i]=1
done < <(differences)
mapfile -t differing < <(differences)

if ((${#differing[@]})); then
  keep=1
  show() { od -An -c -w32 -v "$1" | head -n 20 || true; }  # od may end on SIGPIPE
  for line in "${differing[@]}"; do
    read -r build i part <<<"$line"
    echo "compare-builds: DIFFERENT: $(awk -v i="$i" '$1 == i { $1 = ""; print substr($0, 2) }' \
      "$WORK/cases.list") (case $i): default and $build differ in $part"
  done
  for line in "${differing[@]:0:3}"; do
    read -r build i part <<<"$line"
    echo "=== case $i, $part, default and $build; the input:"
    for file in "$WORK/cases/$i/input/3.txt" "$WORK/cases/$i/stdin"; do
      [[ ! -s $file ]] || { echo "--- ${file##*/}:"; show "$file"; }
    done
    for side in default "$build"; do
      echo "--- $side: status $(<"$WORK/out/$side/$i.status"), its $part:"
      show "$WORK/out/$side/$i.$part"
    done
  done
  echo "compare-builds: ${#differing[@]} differences (${#again[@]} runs repeated)"
  exit 1
fi
for program in pickfill heapmenu; do
  echo "compare-builds: $program: $(grep -c " $program " "$WORK/cases.list")" \
       "inputs, the same output, errors and status on ${builds[*]}"
done
echo "compare-builds: ${#again[@]} runs agreed when run again;" \
     "${#left_out[@]} left out, asking for more memory than 32 bits hold:"
for input in "${left_out[@]}"; do echo "  $input"; done
took "the four-build comparison" "$check_start"
