#!/usr/bin/env bash
# Checks that the four builds of the programs behave alike on a wide set of
# inputs: the native programs (build/default), the static 32-bit Linux
# programs (build/linux-x86, under qemu-i386-static), the 32-bit Windows
# programs (build/windows-x86, under 32-bit Wine) and the 64-bit Windows
# programs (build/windows-x64, under 64-bit Wine), as the presets of the
# same names built them.
#
# The inputs: every committed fuzz corpus input (fuzz/corpus/pickfill_fuzz:
# the content of 3.txt; fuzz/corpus/heapmenu_fuzz: what is typed) and
# every golden case's input (tests/pickfill/<case>, tests/heapmenu/<case>:
# its input files, what is typed, and the arguments of its `args` file, one
# a line). The golden cases for 32-bit builds only (tests/32-bit) differ
# from the 64-bit builds by design and are not run. An input that asks for
# more memory than the 2 GiB a 32-bit process has for its data is left out,
# and named: a pickfill list of more than 76,695,844 entries (28 bytes each
# in a 32-bit build) or a heapmenu queue of more than 536,870,911 places
# (4 bytes each); the 64-bit builds may well hold them.
#
# Each input runs through each build in a folder of its own; standard
# output, standard error and the exit status must be the same for all four
# once every CR LF is folded into LF and, after a Windows run of pickfill
# that ends with status 0, the text of the console's pause
# (tests/windows/pause-wine.out) is cut from the end of its output. A
# Windows run that differs runs once more, alone (Wine has been seen to
# end a run with nothing at all under this load, once in some thousand
# runs), and only a difference that stays counts. It prints how many
# inputs it compared on each build, and how many runs it repeated, and
# stops at the first difference, showing the input and both outputs.
#
# Time: every Windows run is a Wine process, and under a CPU emulator a
# 32-bit one costs about half a second of processor time. So each Wine
# prefix (the builds' own; wineboot makes a missing one) gets one
# persistent wineserver for the whole check, the runs go in parallel
# (--jobs, twice the processors by default), and the Windows runs are told
# to load no command interpreter (WINEDLLOVERRIDES cmd.exe=d): pickfill's
# pause then starts no second Wine process, which would cost more than the
# program itself, and prints nothing; the golden cases check the pause.
#
#   bash .ci/compare-builds.sh [--build <folder>] [--jobs <n>] [--keep]
#
# --build names the folder that holds the presets' build folders (build).
# --keep leaves the runs' outputs in place; they are kept on a difference.
set -euo pipefail
cd "$(dirname "$0")/.."

source .ci/common.sh

# One locale for every build: UTF-8, so that Wine hands a file name outside
# ASCII (a golden case's Greek folder) to the Windows programs as it is.
export LC_ALL=C.UTF-8

builds=(native linux-x86 windows-x86 windows-x64)
readonly pause_text=$PWD/tests/windows/pause-wine.out
# 2 GiB over the size of a pickfill entry (28 bytes) or of a heapmenu slot
# (4 bytes, and one slot more than the places) in a 32-bit build.
declare -A largest_for_32_bits=([pickfill]=76695844 [heapmenu]=536870911)
readonly run_timeout=120

# --run <build> <case folder> <output prefix> [<build> <case> <prefix>...]:
# runs each case's program of that build in the case's input folder, with
# its typed input and arguments, writing what it prints to <output
# prefix>.out and .err and its status to .status. (Several runs a call:
# every process that is started costs time.)
if [[ ${1:-} == --run ]]; then
  shift
  while (($#)); do
    build=$1 case_dir=$2 output=$3
    shift 3
    read -r program <"$case_dir/.program"
    args=()
    if [[ -f $case_dir/.args ]]; then
      mapfile -t args <"$case_dir/.args"
    fi
    case $build in
      native) command=("$BUILD_ROOT/default/$program/$program") ;;
      linux-x86) command=(qemu-i386-static "$BUILD_ROOT/linux-x86/$program/$program") ;;
      windows-x86) command=(/usr/lib/wine/wine "$BUILD_ROOT/windows-x86/$program/$program.exe")
                   export WINEPREFIX=$BUILD_ROOT/windows-x86/wineprefix ;;
      windows-x64) command=(/usr/lib/wine/wine64 "$BUILD_ROOT/windows-x64/$program/$program.exe")
                   export WINEPREFIX=$BUILD_ROOT/windows-x64/wineprefix ;;
    esac
    status=0
    (cd "$case_dir/input" &&
     exec timeout "$run_timeout" "${command[@]}" "${args[@]}" \
       <"$case_dir/.stdin" >"$output.out" 2>"$output.err") || status=$?
    echo "$status" >"$output.status"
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
BUILD_ROOT=$(realpath "$build_root")
export BUILD_ROOT WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;cmd.exe=d"

for program in pickfill heapmenu; do
  for file in default/$program/$program linux-x86/$program/$program \
      windows-x86/$program/$program.exe windows-x64/$program/$program.exe; do
    if [[ ! -x $BUILD_ROOT/$file ]]; then
      echo "compare-builds: $BUILD_ROOT/$file is missing: build the presets" \
           "default, linux-x86, windows-x86 and windows-x64 first" >&2
      exit 2
    fi
  done
done

check_start=$SECONDS
work=$(mktemp -d "${TMPDIR:-/tmp}/compare-builds.XXXXXX")
prefixes=("$BUILD_ROOT/windows-x86/wineprefix" "$BUILD_ROOT/windows-x64/wineprefix")
finish() {
  local prefix
  for prefix in "${prefixes[@]}"; do
    env "WINEPREFIX=$prefix" wineserver -k 2>/dev/null || true
  done
  if [[ -n $keep ]]; then
    echo "compare-builds: the runs are kept in $work"
  else
    rm -rf "$work"
  fi
}
trap finish EXIT

# The first number of a file as the program reads it: pickfill's declared
# count (after an optional UTF-8 byte-order mark), heapmenu's number of
# places; after any blanks, an optionally signed decimal number. Prints
# nothing when there is none.
first_number() {  # <program> <file>
  local text
  text=$(head -c 4096 "$2" | tr '\0' '\1')
  [[ $1 != pickfill ]] || text=${text#$'\xEF\xBB\xBF'}
  if [[ $text =~ ^[[:space:]]*([+-]?[0-9]+) ]]; then
    echo "${BASH_REMATCH[1]}"
  fi
}

# Whether the number asks for more than a 32-bit process can hold. Numbers
# that do not fit in 32 bits are refused by every build alike.
too_large_for_32_bits() {  # <program> <number>
  local digits=${2#+}
  [[ -n $digits && $digits != -* ]] || return 1
  while [[ $digits == 0?* ]]; do digits=${digits#0}; done
  ((${#digits} <= 10)) || return 1
  ((10#$digits > ${largest_for_32_bits[$1]} && 10#$digits <= 2147483647))
}

# add_case <program> <source> <3.txt or ""> <typed or ""> <args or "">
#          [<other input files>...]
# Sets up the next case as <work>/cases/<n>/: input/ (the files the
# program finds in its folder), .stdin, .program and maybe .args; lists
# "<n> <program> <source>" in <work>/cases.list.
mkdir -p "$work/cases"
n=0
left_out=()
add_case() {
  local program=$1 source=$2 text=$3 stdin=$4 args_file=$5 dir first=$3 number
  shift 5
  [[ $program == pickfill ]] || first=$stdin
  if [[ -n $first ]]; then
    number=$(first_number "$program" "$first")
    if too_large_for_32_bits "$program" "$number"; then
      left_out+=("$program on $source (asks for $number)")
      return
    fi
  fi
  n=$((n + 1))
  dir=$work/cases/$n
  mkdir -p "$dir/input"
  ((!$#)) || cp -r -- "$@" "$dir/input/"
  [[ -z $text ]] || cp -- "$text" "$dir/input/3.txt"
  if [[ -n $stdin ]]; then cp -- "$stdin" "$dir/.stdin"; else : >"$dir/.stdin"; fi
  [[ -z $args_file ]] || cp -- "$args_file" "$dir/.args"
  echo "$program" >"$dir/.program"
  echo "$n $program $source" >>"$work/cases.list"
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
    case_dir=${case_dir%/}
    inputs=()
    for file in "$case_dir"/*; do
      case ${file##*/} in
        stdin | args | no-pause | stdout-to | expected.out | expected.err | \
          expected.status | 3.txt) ;;
        *) inputs+=("$file") ;;
      esac
    done
    text="" stdin="" args_file=""
    [[ ! -f $case_dir/3.txt ]] || text=$case_dir/3.txt
    [[ ! -f $case_dir/stdin ]] || stdin=$case_dir/stdin
    [[ ! -f $case_dir/args ]] || args_file=$case_dir/args
    add_case "$program" "$case_dir" "$text" "$stdin" "$args_file" "${inputs[@]}"
  done
done
shopt -u nullglob

# One persistent wineserver for each prefix; a missing prefix is made.
for prefix in "${prefixes[@]}"; do
  wine=/usr/lib/wine/wine
  [[ $prefix != */windows-x64/* ]] || wine=/usr/lib/wine/wine64
  env "WINEPREFIX=$prefix" wineserver -k 2>/dev/null || true
  mkdir -p "$prefix"
  env "WINEPREFIX=$prefix" wineserver -p >/dev/null 2>&1
  if [[ ! -f $prefix/system.reg ]]; then
    env "WINEPREFIX=$prefix" "$wine" wineboot --init >/dev/null 2>&1
  fi
done

start=$SECONDS
echo "compare-builds: $n inputs through ${builds[*]}, $jobs runs at a time"
for build in "${builds[@]}"; do
  mkdir -p "$work/out/$build"
done
# The slow builds' runs first, so that the quick ones fill the gaps.
for build in windows-x86 windows-x64 linux-x86 native; do
  for ((i = 1; i <= n; i++)); do
    printf '%s\0%s\0%s\0' "$build" "$work/cases/$i" "$work/out/$build/$i"
  done
done | xargs -0 -n 24 -P "$jobs" bash "$PWD/.ci/compare-builds.sh" --run
took "the runs" "$start"

# What a user compares: every CR LF folded into LF; after a Windows run of
# pickfill that ended with status 0, the pause's text cut from the end.
# normalize <case>:<build>...
pause_size=$(stat -c %s "$pause_text")
normalize() {
  local run i build output size
  for run; do
    printf '%s\0' "$work/out/${run#*:}/${run%%:*}".{out,err}
  done | xargs -0 sed -z -i 's/\r\n/\n/g'
  for run; do
    i=${run%%:*} build=${run#*:}
    [[ $build == windows-* && $(<"$work/cases/$i/.program") == pickfill ]] ||
      continue
    output=$work/out/$build/$i
    size=$(stat -c %s "$output.out")
    if [[ $(<"$output.status") == 0 ]] && ((size >= pause_size)) &&
        cmp -s -i "$((size - pause_size)):0" "$output.out" "$pause_text"; then
      truncate -s "$((size - pause_size))" "$output.out"
    fi
  done
}

# Every case, in order, whose status, output or errors differ between the
# native build and another: "<case> <build> <what differs>", one a line.
differences() {
  cd "$work/out" &&
  find . -type f \( -name '*.out' -o -name '*.err' -o -name '*.status' \) -print0 |
    xargs -0 md5sum |
    awk -v cases="$n" -v builds="${builds[*]}" '
      { split($2, path, "/"); sum[path[2], path[3]] = $1 }
      END {
        count = split(builds, build, " ")
        split("status out err", part, " ")
        split("status;standard output;standard error", name, ";")
        for (i = 1; i <= cases; i++)
          for (b = 2; b <= count; b++)
            for (p = 1; p <= 3; p++)
              if (sum[build[b], i "." part[p]] != sum["native", i "." part[p]])
                print i, build[b], name[p]
      }'
}

source_of() {  # <case>
  awk -v i="$1" '$1 == i { print $3 }' "$work/cases.list"
}

runs=()
for ((i = 1; i <= n; i++)); do
  for build in "${builds[@]}"; do
    runs+=("$i:$build")
  done
done
normalize "${runs[@]}"
mapfile -t differing < <(differences)

# Wine, under the load of this check, has once ended a run of a Windows
# program with status 1 and no output at all, which the same run never did
# again. So a Windows run that differs runs once more, alone; only a
# difference that stays is one.
declare -A again=()
for line in "${differing[@]}"; do
  read -r i build part <<<"$line"
  [[ $build == windows-* && -z ${again[$i:$build]:-} ]] || continue
  again[$i:$build]=1
  echo "compare-builds: $(<"$work/cases/$i/.program") on $(source_of "$i")" \
       "differs on $build in $part: run again, alone"
  bash "$PWD/.ci/compare-builds.sh" --run "$build" "$work/cases/$i" "$work/out/$build/$i"
done
if ((${#again[@]})); then
  normalize "${!again[@]}"
  mapfile -t differing < <(differences)
fi

# Shows a file's bytes as text: printable ASCII as it is, others as \ooo.
show() {
  od -An -c -w32 -v "$1" | head -n 40
}

if ((${#differing[@]})); then
  read -r i build part <<<"${differing[0]}"
  read -r program <"$work/cases/$i/.program"
  keep=1
  echo "compare-builds: DIFFERENT: $program on $(source_of "$i"): native and" \
       "$build differ in $part"
  if [[ -f $work/cases/$i/input/3.txt ]]; then
    echo "--- the input, 3.txt:"
    show "$work/cases/$i/input/3.txt"
  fi
  echo "--- the input, what is typed:"
  show "$work/cases/$i/.stdin"
  for side in native "$build"; do
    echo "--- $side: status $(<"$work/out/$side/$i.status"), standard output:"
    show "$work/out/$side/$i.out"
    echo "--- $side: standard error:"
    show "$work/out/$side/$i.err"
  done
  exit 1
fi

for program in pickfill heapmenu; do
  count=$(awk -v p="$program" '$2 == p' "$work/cases.list" | wc -l)
  echo "compare-builds: $program: $count inputs compared on each of" \
       "${builds[*]}: the same output, errors and status"
done
if ((${#again[@]})); then
  echo "compare-builds: ${#again[@]} Windows runs agreed when run again"
fi
echo "compare-builds: ${#left_out[@]} left out, asking for more memory than" \
     "a 32-bit process has"
for input in "${left_out[@]}"; do
  echo "  left out: $input"
done
took "the four-build comparison" "$check_start"
