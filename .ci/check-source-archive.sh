#!/usr/bin/env bash
# Checks that the source archive builds and passes its tests where a user
# who follows README.md stands: it unpacks the archive into a fresh folder,
# which has no .git, and runs the README's two commands there, with no
# network (a network namespace with nothing but a loopback that is down)
# and with the tools that the README does not ask for hidden (a mount
# namespace binds an empty file that cannot run over each of them, so that
# neither PATH nor CMake's own search finds them; see hidden_tools). The
# first command must end with the worked example's report, byte for byte;
# the second must pass every test it registers. The build's time stamps
# come from the archive itself (cmake/source-date), as nothing else is
# there to give them.
#
# Then, with the tools back, it makes that build's .deb and .tar.gz, and
# with --compare-with <build folder> (a build of the git checkout of the
# same commit with the default preset, its packages made by
# `cpack --preset default`) compares both programs and the packages, and
# their .sha256, with that folder's: they must be the same bytes.
#
#   bash .ci/check-source-archive.sh <archive.tar.gz>
#                                    [--compare-with <build folder>] [--keep]
#
# Needs root (or unprivileged user namespaces) for the namespaces. --keep
# leaves the unpacked build in place; it is always kept when a check fails.
# Prints how long each part took.
set -euo pipefail
cd "$(dirname "$0")/.."

source .ci/common.sh

# The tools that the README's prerequisites (g++, cmake, GoogleTest and
# dpkg-dev, on Debian) do not bring, and that the build would use if it
# found them: git, the documentation and package checkers, the other
# checks' tools, the cross compilers and the emulators. Globs, matched in these folders.
hidden_tools() {
  local folder pattern path
  for folder in /usr/local/bin /usr/bin /usr/sbin; do
    for pattern in git pandoc groff nroff troff lintian hardening-check \
        shellcheck diffoscope valgrind zip 'clang*' \
        '*-w64-mingw32-*' 'i686-linux-gnu-*' 'wine*' 'qemu-*'; do
      for path in "$folder"/$pattern; do
        [[ -f $path ]] && echo "$path"
      done
    done
  done
  return 0
}

# --inside <folder> <stub>: run in the namespaces, in the unpacked tree.
if [[ ${1:-} == --inside ]]; then
  tree=$2 stub=$3
  count=0
  while IFS= read -r tool; do
    mount --bind "$stub" "$tool"
    count=$((count + 1))
  done < <(hidden_tools)
  echo "check-source-archive: $count tools hidden, among them" \
       "$(hidden_tools | grep -E '/(git|pandoc|lintian|i686-w64-mingw32-g\+\+)$' | tr '\n' ' ')"
  # What the build sees: find_program under the project's policies, which
  # takes only files that it may run.
  probe=${stub%/*}/find-tools.cmake
  cat >"$probe" <<'EOF'
cmake_minimum_required(VERSION 3.25)
foreach(tool git pandoc groff lintian hardening-check shellcheck
             i686-w64-mingw32-g++-posix wine)
  find_program(found_${tool} ${tool} NO_CACHE)
  if(found_${tool})
    message("${found_${tool}}")
  endif()
endforeach()
EOF
  found=$(cmake -P "$probe" 2>&1)
  if [[ -n $found ]]; then
    echo "check-source-archive: the build would still find: $found" >&2
    exit 1
  fi
  # This namespace's interfaces and routes (/proc/net is the process's).
  interfaces=$(awk -F: 'NR > 2 { gsub(/ /, "", $1); print $1 }' /proc/net/dev)
  routes=$(awk 'NR > 1' /proc/net/route)
  if [[ $interfaces != lo || -n $routes ]]; then
    echo "check-source-archive: the network is not cut off" \
         "(interfaces $interfaces; routes $routes)" >&2
    exit 1
  fi
  echo "check-source-archive: no network: only the interface lo, no route"

  cd "$tree"
  [[ ! -e .git ]] || { echo "check-source-archive: $tree has a .git" >&2; exit 1; }
  mapfile -t commands < <(awk '/^    cmake / { sub(/^    /, ""); print }' README.md)
  if ((${#commands[@]} != 2)); then
    echo "check-source-archive: README.md shows ${#commands[@]} commands, not 2" >&2
    exit 1
  fi
  expected=tests/pickfill/worked-example/expected.out
  size=$(stat -c %s "$expected")

  start=$SECONDS
  echo "== ${commands[0]}"
  if ! bash -c "${commands[0]}" </dev/null >../first.log 2>&1; then
    tail -n 40 ../first.log
    echo "check-source-archive: the README's first command failed" >&2
    exit 1
  fi
  if ! tail -c "$size" ../first.log | cmp -s - "$expected"; then
    tail -c 400 ../first.log
    echo
    echo "check-source-archive: the first command's output does not end" \
         "with the worked example's report ($expected)" >&2
    exit 1
  fi
  echo "the worked example's report, $size bytes, as expected"
  took "the README's first command" "$start"

  start=$SECONDS
  echo "== ${commands[1]}"
  if ! bash -c "${commands[1]}" </dev/null >../second.log 2>&1; then
    grep -E 'tests passed|\(Failed\)|\(Not Run\)|\*\*\*' ../second.log || tail -n 40 ../second.log
    echo "check-source-archive: the README's second command failed" >&2
    exit 1
  fi
  grep -E 'tests passed' ../second.log
  took "the README's second command" "$start"
  exit 0
fi

archive=""
compare_with=""
keep=""
while (($#)); do
  case $1 in
    --compare-with) compare_with=${2:?--compare-with needs a folder}; shift ;;
    --keep) keep=1 ;;
    -*) echo "check-source-archive: unknown argument $1" >&2; exit 2 ;;
    *) archive=$1 ;;
  esac
  shift
done
[[ -n $archive ]] || { echo "check-source-archive: which archive?" >&2; exit 2; }
archive=$(realpath "$archive")
[[ -z $compare_with ]] || compare_with=$(realpath "$compare_with")

check_start=$SECONDS
work=$(mktemp -d "${TMPDIR:-/tmp}/source-archive.XXXXXX")
trap '[[ -n $keep ]] && echo "check-source-archive: kept $work" || rm -rf "$work"' EXIT

tar -xzf "$archive" -C "$work"
mapfile -t tops < <(ls "$work")
if ((${#tops[@]} != 1)) || [[ ! -d $work/${tops[0]} ]]; then
  keep=1
  echo "check-source-archive: the archive holds ${tops[*]}, not one top folder" >&2
  exit 1
fi
tree=$work/${tops[0]}
echo "check-source-archive: $archive unpacked as $tree" \
     "(source date $(cmake -DSOURCE_DIR="$tree" -P "$tree/cmake/scripts/SourceDate.cmake"))"

stub=$work/hidden
: >"$stub"
chmod 0644 "$stub"
namespaces=(unshare --mount --net --fork)
if ((EUID != 0)); then
  namespaces=(unshare --user --map-root-user --mount --net --fork)
fi
# Only the unpacked tree's own variables: none of SOURCE_DATE_EPOCH's, and
# none of CI's PROJECT_REQUIRE_CHECKS, which a newcomer's machine lacks and
# which would make the hidden tools' checks configure errors.
if ! env -u SOURCE_DATE_EPOCH -u PROJECT_REQUIRE_CHECKS "${namespaces[@]}" -- \
    bash "$PWD/.ci/check-source-archive.sh" --inside "$tree" "$stub"; then
  keep=1
  echo "check-source-archive: FAILED; the build is kept in $tree" >&2
  exit 1
fi

start=$SECONDS
echo "== the packages of the archive's build, with every tool"
(
  cd "$tree"
  env -u SOURCE_DATE_EPOCH cmake --preset default >"$work/package.log" 2>&1
  env -u SOURCE_DATE_EPOCH cpack --preset default >>"$work/package.log" 2>&1
  cd build/default && sha256sum -c -- *.sha256
) || { keep=1; tail -n 30 "$work/package.log"; exit 1; }
took "the archive build's packages" "$start"

if [[ -n $compare_with ]]; then
  echo "== the archive's build and $compare_with"
  status=0
  mapfile -t packages < <(cd "$tree/build/default" && ls -- *.sha256 &&
                          cut -d' ' -f3- -- *.sha256)
  for file in pickfill/pickfill heapmenu/heapmenu "${packages[@]}"; do
    if cmp -s "$tree/build/default/$file" "$compare_with/$file"; then
      echo "same       $(sha256sum <"$compare_with/$file" | cut -c1-16)  $file"
    else
      echo "DIFFERENT  $file"
      status=1
    fi
  done
  if ((status)); then
    keep=1
    echo "check-source-archive: FAILED, the archive's build differs from" \
         "$compare_with's (compare them with .ci/check-reproducible.sh's" \
         "tools, or diffoscope)" >&2
    exit 1
  fi
fi
echo "check-source-archive: the archive builds and passes the README's" \
     "commands offline${compare_with:+, and gives the same programs and packages}"
took "source archive check" "$check_start"
