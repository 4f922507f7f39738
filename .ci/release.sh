#!/usr/bin/env bash
# Makes the release of the checked-out commit in dist/: the packages of the
# build folders build/default (.deb and .tar.gz), build/windows-x86 and
# build/windows-x64 (the ZIPs), and the source archive: the files that the
# .sha256 files beside them name (source-archive.sha256 for the source
# archive); and SHA256SUMS over them all.
#
# Each package goes in only after its platform's whole suite has passed:
# the workflows package, windows-x86 and windows-x64 build from a fresh
# cache, run every test and only then pack. The source archive goes in
# after a build of it, unpacked with no .git and no network, has passed
# the README's two commands (.ci/check-source-archive.sh, which needs root
# or user namespaces).
#
#   bash .ci/release.sh [--from-builds] [--dist <folder>]
#
# --from-builds makes no build: it takes the packages that the build
# folders already hold, as CI does after testing them. --dist names
# another folder than dist/. The work tree must have no changes that are
# not committed, so that the release is the commit's. Where this machine
# runs no 32-bit code, run `.ci/emulate-i386.sh` first.
set -euo pipefail
cd "$(dirname "$0")/.."

source .ci/common.sh

from_builds=""
dist=dist
while (($#)); do
  case $1 in
    --from-builds) from_builds=1 ;;
    --dist) dist=${2:?--dist needs a folder}; shift ;;
    *) echo "release: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done

fail() {
  echo "release: $*" >&2
  exit 1
}

if [[ -n $(git status --porcelain --untracked-files=no) ]]; then
  fail "the work tree has changes that are not committed; commit them or" \
       "set them aside, so that the release is the commit's"
fi
commit=$(git rev-parse HEAD)
release_start=$SECONDS

if [[ -z $from_builds ]]; then
  for preset in package windows-x86 windows-x64; do
    start=$SECONDS
    echo "== $preset: fresh build, every test, then its packages"
    cmake --workflow --preset "$preset" --fresh
    took "$preset" "$start"
  done
fi

start=$SECONDS
echo "== source archive of $commit"
cmake --build build/default --target source-archive
if [[ -z $from_builds ]]; then
  source_archive=$(cut -d' ' -f3- build/default/source-archive.sha256)
  bash .ci/check-source-archive.sh "build/default/$source_archive" \
    --compare-with build/default
fi
took "source archive" "$start"

# Every file that a .sha256 names, after checking it. More than five means
# that a package of another version is left in a build folder.
echo "== $dist"
deliveries=()
for folder in build/default build/windows-x86 build/windows-x64; do
  for sum in "$folder"/*.sha256; do
    [[ -f $sum ]] || fail "$folder holds no packages"
    (cd "$folder" && sha256sum --quiet -c "${sum##*/}") ||
      fail "$sum does not match its file"
    deliveries+=("$folder/$(cut -d' ' -f3- "$sum")")
  done
done
((${#deliveries[@]} == 5)) ||
  fail "found ${#deliveries[@]} files, not 5: ${deliveries[*]}"
rm -rf "$dist"
mkdir -p "$dist"
cp -- "${deliveries[@]}" "$dist/"
chmod 0644 "$dist"/*
(
  cd "$dist"
  export LC_ALL=C  # the files in name order, byte by byte
  files=(*)
  sha256sum -- "${files[@]}" >SHA256SUMS
)
echo "release: $commit in $dist/:"
(cd "$dist" && ls -l --time-style=+ -- *)
took release "$release_start"
