#!/usr/bin/env bash
# Checks that the four builds of the programs behave alike: the presets
# default, linux-x86, windows-x86 and windows-x64, each run as its build
# folder says (its CMakeCache.txt: the cross-compiling emulator, the Wine
# server and setup, the golden cases' timeout).
#
# The inputs: every fuzz corpus input (fuzz/corpus/pickfill_fuzz: 3.txt;
# heapmenu_fuzz: what is typed); every golden case's input files, typed
# input and `args` (tests/32-bit, different by design, left out); and, for
# each byte 0x00-0xFF, a list and a dialogue that hold it in every place
# (see below). An input that asks for more memory than a 32-bit process
# has is left out and named.
#
# Standard output, standard error and the exit status must be the same as
# the native build's once CR LF is folded into LF and, after a Windows run
# of pickfill with status 0, the console pause's text is cut from the end.
# A run that differs runs once more, alone (Wine has been seen to end a run
# with nothing at all under load); only a difference that stays counts.
# Every difference is listed with its input, the first three shown in full.
#
# Windows runs load no command interpreter (cmd.exe=d): pickfill's pause
# then starts no second Wine process; the golden cases check the pause.
#
#   bash .ci/compare-builds.sh [--build <folder>] [--jobs <n>] [--keep]
#
# --build: the folder that holds the presets' build folders (build);
# --keep leaves the runs in place, as a difference does.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/common.sh
# UTF-8, so that Wine hands a file name outside ASCII to the programs as it is.
export LC_ALL=C.UTF-8

# --run <build> <case folder> <output prefix> [...]: runs the case through
# the build's command ($WORK/<build>.<program>, NUL-separated words) in the
# case's input folder, writing <prefix>.out, .err and .status.
if [[ ${1:-} == --run ]]; then
  shift
  while (($#)); do
    read -r program <"$2/.program"
    mapfile -d '' command <"$WORK/$1.$program"
    args=()
    [[ ! -f $2/.args ]] || mapfile -t args <"$2/.args"
    status=0
    (cd "$2/input" && exec "${command[@]}" "${args[@]}" \
       <"$2/.stdin" >"$3.out" 2>"$3.err") || status=$?
    echo "$status" >"$3.status"
    shift 3
  done
  exit 0
fi

build_root=build
jobs=$(($(nproc) * 2))
keep=""
while (($#)); do
  case $1 in
    --build) build_root=${2:?--build needs a folder}; shift ;;
    --jobs) jobs=${2:?--jobs needs a number}; shift ;;
    --keep) keep=1 ;;
    *) echo "compare-builds: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done
build_root=$(realpath "$build_root")
builds=(default linux-x86 windows-x86 windows-x64)
check_start=$SECONDS
WORK=$(mktemp -d "${TMPDIR:-/tmp}/compare-builds.XXXXXX")
export WORK WINEDEBUG=-all
servers=()
finish() {
  local server
  for server in "${servers[@]}"; do
    cmake "-DWINESERVER=$server" -DACTION=stop -P cmake/scripts/WineServer.cmake
  done
  if [[ -n $keep ]]; then echo "compare-builds: the runs are kept in $WORK"
  else rm -rf "$WORK"; fi
}
trap finish EXIT

cache() {  # <build> <variable>: its value in the build's cache
  sed -n "s/^$2:[A-Z]*=//p" "$build_root/$1/CMakeCache.txt"
}
# Each build's command for each program: the suite's timeout, the emulator
# (from the cache), the program. A Wine
# build gets its persistent server and prefix as its tests do.
declare -A windows=()
for build in "${builds[@]}"; do
  if [[ ! -f $build_root/$build/CMakeCache.txt ]]; then
    echo "compare-builds: $build_root/$build is not configured: configure" \
         "and build the presets ${builds[*]} first" >&2
    exit 2
  fi
  emulator=$(cache "$build" CMAKE_CROSSCOMPILING_EMULATOR)
  IFS=';' read -ra words <<<"$emulator"
  for k in "${!words[@]}"; do
    [[ ${words[k]} != WINEDLLOVERRIDES=* ]] || words[k]+=";cmd.exe=d"
  done
  for program in pickfill heapmenu; do
    file=$build_root/$build/$program/$program
    [[ -f $file ]] || { file+=.exe; windows[$build]=1; }
    if [[ ! -x $file ]]; then
      echo "compare-builds: $file is missing: build $program in each of" \
           "${builds[*]} first" >&2
      exit 2
    fi
    printf '%s\0' timeout "$(cache "$build" GOLDEN_CASE_TIMEOUT)" \
      "${words[@]}" "$file" >"$WORK/$build.$program"
  done
  server=$(cache "$build" WINE_SERVER)
  if [[ -n $server ]]; then
    servers+=("${server//;/|}")
    setup="$emulator;$(cache "$build" EMULATOR_SETUP_ARGS)"
    cmake "-DWINESERVER=${server//;/|}" "-DSETUP=${setup//;/|}" \
      -DACTION=start -P cmake/scripts/WineServer.cmake
  fi
done

# The 32-bit builds hold at most 2 GiB of data: a pickfill list of more
# than 76,695,844 entries (28 bytes each) or a heapmenu queue of more than
# 536,870,911 places (4 bytes each, and one more) is out of their reach.
declare -A largest_for_32_bits=([pickfill]=76695844 [heapmenu]=536870911)
# Whether a file's first number as the program reads it (after blanks and,
# in a list, a UTF-8 byte-order mark) asks for more than that; a number
# beyond 32 bits is refused by every build alike.
too_large_for_32_bits() {  # <program> <file>
  local text digits
  text=$(head -c 4096 "$2" | tr '\0' '\1')
  [[ $1 != pickfill ]] || text=${text#$'\xEF\xBB\xBF'}
  [[ $text =~ ^[[:space:]]*\+?0*([0-9]{1,10})([^0-9]|$) ]] || return 1
  digits=${BASH_REMATCH[1]}
  ((10#$digits > ${largest_for_32_bits[$1]} && 10#$digits <= 2147483647))
}

# new_case <program> <source>: the next case, <n>, as $WORK/cases/<n>/ (in
# $dir): input/ (its folder), .stdin (empty), .program, maybe .args; and a
# line "<n> <program> <source>" of cases.list.
# add_case <program> <source> <3.txt or ""> <typed or ""> <args or "">
#          [<other input files>...]: a new case with those files.
mkdir -p "$WORK/cases"
n=0
left_out=()
new_case() {
  n=$((n + 1))
  dir=$WORK/cases/$n
  mkdir -p "$dir/input"
  : >"$dir/.stdin"
  echo "$1" >"$dir/.program"
  echo "$n $1 $2" >>"$WORK/cases.list"
}
add_case() {
  local program=$1 source=$2 text=$3 stdin=$4 args_file=$5 file
  shift 5
  local lists=("$stdin")
  if [[ $program == pickfill ]]; then
    lists=("$text")
    [[ -z $args_file ]] || while IFS= read -r file; do
      [[ ! -f $source/$file ]] || lists+=("$source/$file")
    done <"$args_file"
  fi
  for file in "${lists[@]}"; do
    if [[ -n $file ]] && too_large_for_32_bits "$program" "$file"; then
      left_out+=("$program on $source (${file##*/})")
      return
    fi
  done
  new_case "$program" "$source"
  ((!$#)) || cp -r -- "$@" "$dir/input/"
  [[ -z $text ]] || cp -- "$text" "$dir/input/3.txt"
  [[ -z $stdin ]] || cp -- "$stdin" "$dir/.stdin"
  [[ -z $args_file ]] || cp -- "$args_file" "$dir/.args"
}
shopt -s nullglob
for file in fuzz/corpus/pickfill_fuzz/*; do
  add_case pickfill "$file" "$file" "" ""
done
for file in fuzz/corpus/heapmenu_fuzz/*; do
  add_case heapmenu "$file" "" "$file" ""
done
for program in pickfill heapmenu; do
  for case_dir in "tests/$program"/*/; do
    case_dir=${case_dir%/} inputs=()
    for file in "$case_dir"/*; do
      case ${file##*/} in
        3.txt | stdin | args | no-pause | stdout-to | expected.*) ;;
        *) inputs+=("$file") ;;
      esac
    done
    files=()
    for file in 3.txt stdin args; do
      if [[ -f $case_dir/$file ]]; then files+=("$case_dir/$file"); else files+=(""); fi
    done
    add_case "$program" "$case_dir" "${files[@]}" "${inputs[@]}"
  done
done
shopt -u nullglob
# Every byte, one input a byte and program: a list that holds it at the end
# of the header, inside a name, between a name and its weight and after the
# last pair (every token starts with a digit, so no byte ends the native
# build's reading early); a dialogue that types it before every answer
# (the size, each menu choice, each element). A byte that ends the dialogue
# at the size is read at the later places by no build.
for ((b = 0; b < 256; b++)); do
  hex=$(printf '0x%02x' "$b") byte=$(printf '\\x%02x' "$b")
  new_case pickfill "byte $hex in each place of a list"
  printf '%b' "4 100${byte}2 1\n1${byte}1 1\n1${byte} 1\n3 1${byte}" >"$dir/input/3.txt"
  new_case heapmenu "byte $hex typed before every answer"
  typed=""
  for answer in 2 2 5 2 9 3 4 1 5; do typed+="$byte$answer\n"; done
  printf '%b' "$typed" >"$dir/.stdin"
done

start=$SECONDS
echo "compare-builds: $n inputs through ${builds[*]}, $jobs runs at a time"
for build in "${builds[@]}"; do mkdir -p "$WORK/out/$build"; done
# The slow (emulated) builds' runs first, so that the quick ones fill the gaps.
for ((k = ${#builds[@]} - 1; k >= 0; k--)); do
  build=${builds[k]}
  for ((i = 1; i <= n; i++)); do
    printf '%s\0' "$build" "$WORK/cases/$i" "$WORK/out/$build/$i"
  done
done | xargs -0 -n 24 -P "$jobs" bash "$PWD/.ci/compare-builds.sh" --run
took "the runs" "$start"

# normalize <build> <case>...: CR LF folded into LF; after a Windows run
# of pickfill with status 0, the pause's text cut from the end.
normalize() {
  local build=$1 i output size pause pause_size
  shift
  for i; do printf '%s\0' "$WORK/out/$build/$i".{out,err}; done |
    xargs -0 sed -z -i 's/\r\n/\n/g'
  [[ -n ${windows[$build]:-} ]] || return 0
  pause=$(cache "$build" WINDOWS_PAUSE_OUTPUT)
  pause_size=$(stat -c %s "$pause")
  for i; do
    output=$WORK/out/$build/$i size=$(stat -c %s "$output.out")
    if [[ $(<"$WORK/cases/$i/.program") == pickfill &&
          $(<"$output.status") == 0 ]] && ((size >= pause_size)) &&
        cmp -s -i "$((size - pause_size)):0" "$output.out" "$pause"; then
      truncate -s "$((size - pause_size))" "$output.out"
    fi
  done
}
# differences: "<build> <case> <out|err|status>" for each file that differs
# from the native build's.
differences() {
  local build
  for build in "${builds[@]:1}"; do
    { diff -rq "$WORK/out/default" "$WORK/out/$build" || (($? == 1)); } |
      sed -E "s#^Files .*/([0-9]+)\.([a-z]+) and .* differ\$#$build \1 \2#"
  done
}
for build in "${builds[@]}"; do normalize "$build" $(seq "$n"); done
differences >"$WORK/differences"
mapfile -t differing <"$WORK/differences"

declare -A again=()
for line in "${differing[@]}"; do
  read -r build i part <<<"$line"
  [[ -z ${again[$build $i]:-} ]] || continue
  again[$build $i]=1
  bash "$PWD/.ci/compare-builds.sh" --run "$build" "$WORK/cases/$i" "$WORK/out/$build/$i"
  normalize "$build" "$i"
done
differences >"$WORK/differences"
mapfile -t differing <"$WORK/differences"

source_of() { awk -v i="$1" '$1 == i { $1 = $2 = ""; print substr($0, 3) }' "$WORK/cases.list"; }
show() { od -An -c -w32 -v "$1" | head -n 20; }
if ((${#differing[@]})); then
  keep=1
  for line in "${differing[@]}"; do
    read -r build i part <<<"$line"
    echo "compare-builds: DIFFERENT: $(<"$WORK/cases/$i/.program") on" \
         "$(source_of "$i") (case $i): default and $build differ in $part"
  done
  for line in "${differing[@]:0:3}"; do
    read -r build i part <<<"$line"
    echo "=== case $i, $part, default and $build; the input:"
    for file in "$WORK/cases/$i/input/3.txt" "$WORK/cases/$i/.stdin"; do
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
