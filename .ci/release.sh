#!/usr/bin/env bash
# Makes the release of the checked-out commit: every delivery of the
# current version in one folder, dist/, with one SHA256SUMS over them all:
#
#   <name>-<version>-win32.zip        the 32-bit Windows programs
#   <name>-<version>-win64.zip        the 64-bit Windows programs
#   <name>_<version>_<arch>.deb       the Debian package
#   <name>-<version>-Linux.tar.gz     the Linux programs as a .tar.gz
#   <name>-<version>.tar.gz           the source archive of the commit
#   SHA256SUMS                        `sha256sum -c SHA256SUMS` checks them
#
# Each package goes in only after its platform's whole suite has passed:
# the workflows package (native), windows-x86 (under 32-bit Wine) and
# windows-x64 (under 64-bit Wine) build from a fresh cache, run every test
# and only then pack. The source archive goes in after a build of it,
# unpacked with no .git and no network, has passed the README's two
# commands (.ci/check-source-archive.sh, which needs root or user
# namespaces).
#
#   bash .ci/release.sh [--from-builds] [--dist <folder>]
#
# --from-builds makes no build: it takes the packages that the build
# folders build/default, build/windows-x86 and build/windows-x64 already
# hold, as CI does after testing them, checks them against each folder's
# SHA256SUMS, and adds the source archive. --dist names another folder than
# dist/. The work tree must have no changes that are not committed, so that
# the release is the commit's. Needs what the workflows need (see
# CONTRIBUTING.md); where this machine runs no 32-bit code, run
# `.ci/emulate-i386.sh` first.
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

# The name and version the packages were made with.
config=build/default/CPackConfig.cmake
[[ -f $config ]] || fail "$config is missing: build the default preset first"
cpack_value() {
  sed -n "s/^set($1 \"\\(.*\\)\")\$/\\1/p" "$config"
}
name=$(cpack_value CPACK_PACKAGE_NAME)
version=$(cpack_value CPACK_PACKAGE_VERSION)
[[ -n $name && -n $version ]] || fail "no package name or version in $config"

start=$SECONDS
echo "== source archive of $commit"
cmake --build build/default --target source-archive
source_archive=build/default/$name-$version.tar.gz
if [[ -z $from_builds ]]; then
  bash .ci/check-source-archive.sh "$source_archive" --compare-with build/default
fi
took "source archive" "$start"

# packages_of <build folder> <pattern>...: the packages that folder's last
# CPack run made (its SHA256SUMS names them), after checking them against
# it; each pattern must match exactly one.
packages_of() {
  local folder=$1 pattern found
  shift
  [[ -f $folder/SHA256SUMS ]] || fail "$folder holds no packages (no SHA256SUMS)"
  (cd "$folder" && sha256sum --quiet -c SHA256SUMS) ||
    fail "the packages in $folder do not match its SHA256SUMS"
  for pattern in "$@"; do
    found=$(awk '{ print $2 }' "$folder/SHA256SUMS" | grep -x -- "$pattern") ||
      fail "$folder/SHA256SUMS names no package $pattern"
    [[ $(wc -l <<<"$found") == 1 ]] ||
      fail "$folder/SHA256SUMS names more than one package $pattern"
    echo "$folder/$found"
  done
}

echo "== $dist"
mapfile -t deliveries < <(
  packages_of build/default "${name}_${version}_[a-z0-9]*\\.deb" \
    "$name-$version-Linux\\.tar\\.gz"
  packages_of build/windows-x86 "$name-$version-win32\\.zip"
  packages_of build/windows-x64 "$name-$version-win64\\.zip"
  echo "$source_archive"
)
((${#deliveries[@]} == 5)) || fail "found ${#deliveries[@]} deliveries, not 5"
rm -rf "$dist"
mkdir -p "$dist"
cp -- "${deliveries[@]}" "$dist/"
chmod 0644 "$dist"/*
(
  cd "$dist"
  export LC_ALL=C  # the files in name order, byte by byte
  files=(*)
  sha256sum -- "${files[@]}" >SHA256SUMS
  sha256sum -c SHA256SUMS
)
echo "release: $commit as $name $version in $dist/:"
(cd "$dist" && ls -l --time-style=+ -- *)
took release "$release_start"
