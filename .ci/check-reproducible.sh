#!/usr/bin/env bash
# Checks that anyone who builds this commit gets the same bytes: clones the
# commit at HEAD twice (once, beside the checkout's own builds: see
# --compare-with), into two fresh temporary folders (of different
# lengths), and builds the programs and packages of the presets default,
# windows-x86 and windows-x64 in each, then the source archive and the
# release folder dist/ (`.ci/release.sh --from-builds`), one clone after
# the other, the second with another umask (022, then 077), time zone and
# locale. Then compares the SHA-256 of every delivered file of the two:
# both programs of each preset, the .deb, the .tar.gz, both ZIPs and the
# .sha256 beside them (which `sha256sum -c` must accept in each folder),
# the source archive, and every file of dist/. For a file that differs it
# names the file and shows where: diffoscope's report when diffoscope is
# installed, otherwise the first differing bytes of both and, for an
# archive, how the lists of its members differ. Prints how long it took.
#
# The clones are configured with BUILD_TESTING=OFF and PROJECT_BENCHMARKS=OFF:
# no tests or benchmarks are built, which leaves the programs and packages
# as they are. --compare-with <build-folder> proves that too: it compares
# every file with the one in <build-folder>/<preset>/ of this checkout,
# such as CI's tested builds, and --compare-dist <folder> every file of the
# release folder with that folder's, such as CI's dist/. Given both, the
# checkout's own builds are the first of the two, and only the second
# clone is made: CI's builds (umask 022, its own time zone and locale and
# folder) and a clone built elsewhere. When the checkout has changes that
# are not committed, they are not compared, with a note, and both clones
# are made.
#
#   bash .ci/check-reproducible.sh [--compare-with <build-folder>]
#                                  [--compare-dist <folder>] [--keep]
#
# --keep leaves the temporary folder in place; it is always kept when a
# file differs. Needs what the builds need (g++, the MinGW-w64 compilers,
# dpkg-dev, zip).
set -euo pipefail
cd "$(dirname "$0")/.."

source .ci/common.sh

presets=(default windows-x86 windows-x64)
compare_with=""
compare_dist=""
keep=""
while (($#)); do
  case $1 in
    --compare-with) compare_with=${2:?--compare-with needs a folder}; shift ;;
    --compare-dist) compare_dist=${2:?--compare-dist needs a folder}; shift ;;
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

# The files a preset delivers, relative to its build folder; for the
# release folder (dist), every file in it.
delivered() {
  local dir=$1
  (
    cd "$dir"
    if [[ ${dir##*/} == dist ]]; then
      find . -type f -printf '%P\n'
      exit
    fi
    find pickfill heapmenu -maxdepth 1 -type f \( -name pickfill \
      -o -name heapmenu -o -name pickfill.exe -o -name heapmenu.exe \)
    find . -maxdepth 1 -type f \( -name '*.deb' -o -name '*.tar.gz' \
      -o -name '*.zip' -o -name '*.sha256' \) -printf '%P\n'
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
      (cd "build/$preset" && sha256sum --quiet -c -- *.sha256)
    done
    bash .ci/release.sh --from-builds >"$dir.release.log" 2>&1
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

# compare <label> <folder> <label> <folder> <name>...: every delivered
# file of each named folder (a preset's build folder, or dist) under both;
# returns 1 when any differs or is missing on one side.
compare() {
  local status=0 label_a=$1 root_a=$2 label_b=$3 root_b=$4 name file
  shift 4
  for name in "$@"; do
    local a=$root_a/$name b=$root_b/$name
    if [[ $(delivered "$a") != $(delivered "$b") ]]; then
      echo "DIFFERENT FILES in $name:"
      diff <(delivered "$a") <(delivered "$b") | sed 's/^/   /' || true
      status=1
    fi
    while IFS= read -r file; do
      [[ -f $b/$file ]] || continue
      if cmp -s "$a/$file" "$b/$file"; then
        echo "same       $(sha256sum <"$a/$file" | cut -c1-16)  $name/$file"
      else
        echo "DIFFERENT  $name/$file ($label_a: $a/$file, $label_b: $b/$file)"
        show_difference "$a/$file" "$b/$file"
        status=1
      fi
    done < <(delivered "$a")
  done
  return "$status"
}

echo "check-reproducible: commit $commit, presets ${presets[*]}"
uncommitted=$(git status --porcelain --untracked-files=no)
status=0
if [[ -z $compare_with || -z $compare_dist || -n $uncommitted ]]; then
  build first first 022 UTC0 C
  # The second build starts at least two seconds later (a ZIP's times have
  # a resolution of two seconds), in a folder of another length.
  sleep 2
fi
build second second-build-elsewhere 077 KIT-14 C.UTF-8
if [[ -d $work/first ]]; then
  echo "== first and second build"
  compare first "$work/first/build" second \
    "$work/second-build-elsewhere/build" "${presets[@]}" || status=1
  compare first "$work/first" second "$work/second-build-elsewhere" dist ||
    status=1
fi
if [[ -n $compare_with || -n $compare_dist ]] && [[ -n $uncommitted ]]; then
  echo "this checkout has changes that are not committed: not compared" \
       "with $compare_with $compare_dist"
else
  if [[ -n $compare_with ]]; then
    [[ $compare_with == /* ]] || compare_with=$repo/$compare_with
    echo "== second build and $compare_with"
    compare second "$work/second-build-elsewhere/build" "$compare_with" \
      "$compare_with" "${presets[@]}" || status=1
  fi
  if [[ -n $compare_dist ]]; then
    [[ $compare_dist == /* ]] || compare_dist=$repo/$compare_dist
    echo "== second build's release folder and $compare_dist"
    # compare takes the folder by its name, dist, below a root.
    mkdir -p "$work/compared"
    ln -sfn "$compare_dist" "$work/compared/dist"
    compare second "$work/second-build-elsewhere" "$compare_dist" \
      "$work/compared" dist || status=1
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
