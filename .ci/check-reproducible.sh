#!/usr/bin/env bash
# Checks that anyone who builds this commit gets the same bytes: a fresh
# clone's programs, packages and release folder, built without tests under
# umask 077, another time zone, locale and folder length, must equal a
# first clone's, or those of --compare-with's build root and
# --compare-dist's release folder (CI's build/ and dist/).
#
#   bash .ci/check-reproducible.sh [--compare-with <build root>]
#                                  [--compare-dist <folder>] [--keep]
#
# How it works:
#  - build() clones the commit into a scratch folder and, in a subshell with
#    the umask, TZ and LC_ALL given, configures, builds and packs each build
#    of PACKAGED_BUILDS (.ci/common.sh), then runs .ci/release.sh
#    --from-builds there, which collects the packages and the source
#    archive into dist/ with SHA256SUMS.
#  - Without --compare-with and --compare-dist, a first clone is built
#    under umask 022, TZ=UTC0, LC_ALL=C as the reference; CI passes its own
#    build/ and dist/, built with tests, instead.
#  - compare() (.ci/common.sh) sets each build folder's delivered files
#    (the programs, packages and their .sha256) and the whole dist/ side by
#    side: a file that differs or is on one side only fails the check, and
#    its first differing bytes are shown (diffoscope's report if installed).
#
# What makes the bytes the same is listed in cmake/ReproducibleBuild.cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/common.sh

rebuild_setup check-reproducible "$@"
# A packing tool missing would leave packages unnormalised, seen only as a
# difference: each build's configure fails instead, naming it.
export PROJECT_REQUIRE_CHECKS=ON
commit=$(git rev-parse HEAD)

# build <folder> <umask> <TZ> <LC_ALL>: the commit built in $work/<folder>.
build() {
  local dir=$work/$1 start=$SECONDS status
  echo "== build $dir (umask $2, TZ=$3, LC_ALL=$4)"
  # Not in a condition, where bash would not stop the subshell on a failure.
  set +e
  (
    set -e
    umask "$2"
    export TZ=$3 LC_ALL=$4
    git clone -q --no-hardlinks --no-checkout "$PWD" "$dir"
    cd "$dir"
    git checkout -q --detach "$commit"
    for preset in "${PACKAGED_BUILDS[@]}"; do
      {
        cmake --preset "$preset" -DBUILD_TESTING=OFF -DPROJECT_BENCHMARKS=OFF
        cmake --build --preset "$preset" -j "$(nproc)"
        cpack --preset "$preset"
      } >"$dir.$preset.log" 2>&1
    done
    bash .ci/release.sh --from-builds >"$dir.release.log" 2>&1
  )
  status=$?
  set -e
  ((status == 0)) || fail "the build in $dir failed; its logs are $dir.*.log"
  took "build $dir" "$start"
}

echo "$name: commit $commit, presets ${PACKAGED_BUILDS[*]}"
# Folders built from a tree with changes are not the commit's: two fresh
# clones are compared instead.
changed=$(git status --porcelain --untracked-files=no)
if [[ -n $changed && ( -n $compare_with || -n $compare_dist ) ]]; then
  echo "this checkout has changes that are not committed: a second clone" \
       "is built instead of comparing with $compare_with $compare_dist"
  compare_with="" compare_dist=""
fi
if [[ -z $compare_with || -z $compare_dist ]]; then
  build first 022 UTC0 C
  sleep 2  # a ZIP's times have a resolution of two seconds
  compare_with=${compare_with:-$work/first/build}
  compare_dist=${compare_dist:-$work/first/dist}
fi
# KIT-14 is UTC+14 (POSIX TZ: the offset local time adds to reach UTC), as
# far from the reference's UTC as a time zone goes.
build second-build-elsewhere 077 KIT-14 C.UTF-8
status=0
for preset in "${PACKAGED_BUILDS[@]}"; do
  compare elsewhere "$work/second-build-elsewhere/build/$preset" \
    first "$compare_with/$preset" || status=1
done
compare elsewhere "$work/second-build-elsewhere/dist" first "$compare_dist" all ||
  status=1
rebuild_done "$status"
