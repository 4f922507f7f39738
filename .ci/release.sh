#!/usr/bin/env bash
# Makes the release of the checked-out commit in dist/: the packages of each
# build of PACKAGED_BUILDS (.ci/common.sh), each configured from a fresh
# cache and packed after its whole suite passed, the checked source archive,
# and SHA256SUMS over them all; --from-builds takes the build folders'
# tested packages.
#
#   bash .ci/release.sh [--from-builds]
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/common.sh
name=release  # for common.sh's fail

case ${1:-} in
  --from-builds) from_builds=1 ;;
  "") from_builds="" ;;
  *) echo "usage: .ci/release.sh [--from-builds]" >&2; exit 2 ;;
esac

# Every check and packing tool present: a missing one fails the configure.
export PROJECT_REQUIRE_CHECKS=ON
# The release is the commit's.
[[ -z $(git status --porcelain --untracked-files=no) ]] ||
  fail "the work tree has changes that are not committed"
commit=$(git rev-parse HEAD)
release_start=$SECONDS

if [[ -z $from_builds ]]; then
  for preset in "${PACKAGED_BUILDS[@]}"; do
    start=$SECONDS
    echo "== $preset: fresh build, every test, then its packages"
    cmake --preset "$preset" --fresh
    cmake --build --preset "$preset"
    ctest --preset "$preset"
    cpack --preset "$preset"
    took "$preset" "$start"
  done
fi

start=$SECONDS
echo "== source archive of $commit"
cmake --build build/default --target source-archive
if [[ -z $from_builds ]]; then
  read -r _ archive <build/default/source-archive.sha256  # <hash>  <file>
  bash .ci/check-source-archive.sh "build/default/$archive" --compare-with build
fi
took "source archive" "$start"

# Every file that a .sha256 names, checked. The native build delivers the
# .deb, the .tar.gz and the source archive, each other (Windows) build its
# ZIP: more means a package of another version is left in a build folder.
native_files=3
expected_count=$((native_files + ${#PACKAGED_BUILDS[@]} - 1))
echo "== dist"
deliveries=()
for preset in "${PACKAGED_BUILDS[@]}"; do
  folder=build/$preset
  for sum in "$folder"/*.sha256; do
    [[ -f $sum ]] || fail "$folder holds no packages"
    (cd "$folder" && sha256sum --quiet -c "${sum##*/}") ||
      fail "$sum does not match its file"
    read -r _ file <"$sum"  # <hash>  <file>
    deliveries+=("$folder/$file")
  done
done
((${#deliveries[@]} == expected_count)) ||
  fail "found ${#deliveries[@]} files, not $expected_count: ${deliveries[*]}"
rm -rf dist
mkdir dist
cp -- "${deliveries[@]}" dist/
chmod 0644 dist/*
cd dist
export LC_ALL=C  # the files in name order, byte by byte
sha256sum -- * >SHA256SUMS
echo "release: $commit in dist/:"
ls -l --time-style=+ -- *
took "the release" "$release_start"
