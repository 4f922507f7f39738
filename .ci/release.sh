#!/usr/bin/env bash
# Makes the release of the checked-out commit in dist/: the packages of the
# workflows package, windows-x86 and windows-x64 (each from a fresh cache
# after its whole suite passed), the checked source archive, and SHA256SUMS
# over them all; --from-builds takes the build folders' tested packages.
#
#   bash .ci/release.sh [--from-builds]
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/common.sh

case ${1:-} in
  --from-builds) from_builds=1 ;;
  "") from_builds="" ;;
  *) echo "usage: .ci/release.sh [--from-builds]" >&2; exit 2 ;;
esac
fail() {
  echo "release: $*" >&2
  exit 1
}

# The release is the commit's.
[[ -z $(git status --porcelain --untracked-files=no) ]] ||
  fail "the work tree has changes that are not committed"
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
  bash .ci/check-source-archive.sh \
    "build/default/$(cut -d' ' -f3- build/default/source-archive.sha256)" \
    --compare-with build/default
fi
took "source archive" "$start"

# Every file that a .sha256 names, checked; more than five means a package
# of another version is left in a build folder.
echo "== dist"
deliveries=()
for sum in build/{default,windows-x86,windows-x64}/*.sha256; do
  [[ -f $sum ]] || fail "${sum%/*} holds no packages"
  (cd "${sum%/*}" && sha256sum --quiet -c "${sum##*/}") ||
    fail "$sum does not match its file"
  deliveries+=("${sum%/*}/$(cut -d' ' -f3- "$sum")")
done
((${#deliveries[@]} == 5)) ||
  fail "found ${#deliveries[@]} files, not 5: ${deliveries[*]}"
rm -rf dist
mkdir dist
cp -- "${deliveries[@]}" dist/
chmod 0644 dist/*
cd dist
export LC_ALL=C  # the files in name order, byte by byte
sha256sum -- * >SHA256SUMS
echo "release: $commit in dist/:"
ls -l --time-style=+ -- *
took release "$release_start"
