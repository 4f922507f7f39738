#!/usr/bin/env bash
# Checks that anyone who builds this commit gets the same bytes: clones the
# commit at HEAD twice, into two fresh temporary folders (of different
# lengths), and builds the programs and packages of the presets default,
# windows-x86 and windows-x64 in each, one clone after the other, the
# second with another umask (022, then 077), time zone and locale. Then
# compares the SHA-256 of every delivered file of the two: both programs of
# each preset, the .deb, the .tar.gz, both ZIPs and the SHA256SUMS beside
# them (which `sha256sum -c` must accept in each folder). For a file that
# differs it names the file and shows where: diffoscope's report when
# diffoscope is installed, otherwise the first differing bytes of both and,
# for an archive, how the lists of its members differ. Prints how long it
# took.
#
# The clones are configured with BUILD_TESTING=OFF and PROJECT_BENCHMARKS=OFF:
# no tests or benchmarks are built, which leaves the programs and packages
# as they are. --compare-with <build-folder> proves that too: it also
# compares every file with the one in <build-folder>/<preset>/ of this
# checkout, such as CI's tested builds (left out, with a note, when the
# checkout has changes that are not committed).
#
#   bash .ci/check-reproducible.sh [--compare-with <build-folder>] [--keep]
#
# --keep leaves the temporary folder in place; it is always kept when a
# file differs. Needs what the builds need (g++, the MinGW-w64 compilers,
# dpkg-dev, zip).
set -euo pipefail
cd "$(dirname "$0")/.."

source .ci/common.sh

presets=(default windows-x86 windows-x64)
compare_with=""
keep=""
while (($#)); do
  case $1 in
    --compare-with) compare_with=${2:?--compare-with needs a folder}; shift ;;
    --keep) keep=1 ;;
    *) echo "check-reproducible: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done

check_start=$SECONDS
repo=$PWD
commit=$(git rev-parse HEAD)
work=$(mktemp -d "${TMPDIR:-/tmp}/reproducible.XXXXXX")
# shellcheck disable=SC2317 # run by the EXIT trap, not unreachable
cleanup() {
  if [[ -z $keep ]]; then
    rm -rf "$work"
  else
    echo "check-reproducible: the builds are kept in $work"
  fi
}
trap cleanup EXIT

# The files a preset delivers, relative to its build folder.
delivered() {
  local dir=$1
  (
    cd "$dir"
    find pickfill heapmenu -maxdepth 1 -type f \( -name pickfill \
      -o -name heapmenu -o -name pickfill.exe -o -name heapmenu.exe \)
    find . -maxdepth 1 -type f \( -name '*.deb' -o -name '*.tar.gz' \
      -o -name '*.zip' -o -name SHA256SUMS \) -printf '%P\n'
  ) | LC_ALL=C sort
}

# build <side> <folder name> <umask> <TZ> <locale>
# Clones the commit into $work/<folder name> and makes every preset's
# programs and packages there, under the given umask, time zone and locale.
build() {
  local side=$1 dir=$work/$2 start=$SECONDS status
  echo "== build $side: $dir (umask $3, TZ=$4, LC_ALL=$5)"
  # Not on the left of || or in a condition, where bash would not stop the
  # subshell at a failing command.
  set +e
  (
    set -e
    umask "$3"
    export TZ=$4 LC_ALL=$5
    git clone -q --no-hardlinks --no-checkout "$repo" "$dir"
    cd "$dir"
    git checkout -q --detach "$commit"
    for preset in "${presets[@]}"; do
      cmake --preset "$preset" -DBUILD_TESTING=OFF -DPROJECT_BENCHMARKS=OFF \
        >"$dir.$preset.log" 2>&1
      cmake --build --preset "$preset" -j 2 >>"$dir.$preset.log" 2>&1
      cpack --preset "$preset" >>"$dir.$preset.log" 2>&1
      (cd "build/$preset" && sha256sum --quiet -c SHA256SUMS)
    done
  )
  status=$?
  set -e
  if ((status)); then
    keep=1
    echo "check-reproducible: build $side failed; its logs are $dir.*.log" >&2
    exit 1
  fi
  took "build $side" "$start"
}

# Shows how two files that should be equal differ.
show_difference() {
  local first=$1 second=$2 offset
  if command -v diffoscope >/dev/null; then
    diffoscope --text - "$first" "$second" | head -n 60 || true
    return
  fi
  offset=$(cmp "$first" "$second" 2>/dev/null | awk '{ sub(/,$/, "", $5); print $5 }') || true
  if [[ -n $offset ]]; then
    echo "   first difference at byte $offset (offset $((offset - 1)) below):"
    for file in "$first" "$second"; do
      od -A d -t x1 -j $((offset > 16 ? offset - 17 : 0)) -N 48 "$file" |
        sed 's/^/     /'
    done
  else
    cmp "$first" "$second" 2>&1 | sed 's/^/   /' || true
  fi
  case $first in
    *.deb | *.tar.gz | *.zip)
      echo "   members:"
      diff <(cmake -E tar tvf "$first" 2>&1) <(cmake -E tar tvf "$second" 2>&1) |
        head -n 20 | sed 's/^/     /' || true ;;
  esac
}

# compare <label> <folder> <label> <folder>: every delivered file of every
# preset; returns 1 when any differs or is missing on one side.
compare() {
  local status=0 preset file
  for preset in "${presets[@]}"; do
    local a=$2/$preset b=$4/$preset
    if [[ $(delivered "$a") != $(delivered "$b") ]]; then
      echo "DIFFERENT FILES in $preset:"
      diff <(delivered "$a") <(delivered "$b") | sed 's/^/   /' || true
      status=1
    fi
    while IFS= read -r file; do
      [[ -f $b/$file ]] || continue
      if cmp -s "$a/$file" "$b/$file"; then
        echo "same       $(sha256sum <"$a/$file" | cut -c1-16)  $preset/$file"
      else
        echo "DIFFERENT  $preset/$file ($1: $a/$file, $3: $b/$file)"
        show_difference "$a/$file" "$b/$file"
        status=1
      fi
    done < <(delivered "$a")
  done
  return "$status"
}

echo "check-reproducible: commit $commit, presets ${presets[*]}"
build first first 022 UTC0 C
# The second build starts at least two seconds later (a ZIP's times have a
# resolution of two seconds), in a folder of another length.
sleep 2
build second second-build-elsewhere 077 KIT-14 C.UTF-8

status=0
echo "== first and second build"
compare first "$work/first/build" second "$work/second-build-elsewhere/build" ||
  status=1
if [[ -n $compare_with ]]; then
  [[ $compare_with == /* ]] || compare_with=$repo/$compare_with
  echo "== second build and $compare_with"
  if [[ -n $(git status --porcelain --untracked-files=no) ]]; then
    echo "this checkout has changes that are not committed: not compared"
  else
    compare second "$work/second-build-elsewhere/build" "$compare_with" \
      "$compare_with" || status=1
  fi
fi

if ((status)); then
  keep=1
  echo "check-reproducible: FAILED, the builds differ"
else
  echo "check-reproducible: every delivered file is the same"
fi
took "reproducibility check" "$check_start"
exit "$status"
