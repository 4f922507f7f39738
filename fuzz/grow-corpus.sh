#!/usr/bin/env bash
# Grows the committed seed corpus of one target from what fuzzing found.
#
#   fuzz/grow-corpus.sh <target of fuzz/CMakeLists.txt>
#
# Merges the committed corpus fuzz/corpus/<target> and the corpus that
# fuzz/run-fuzzer.sh keeps in build/fuzz/fuzzing/<target>/corpus with
# libFuzzer's -merge=1 into a fresh folder: only inputs that add coverage
# beyond the golden inputs (which every run is seeded with anyway) and
# beyond the smaller inputs taken before them are kept. The result replaces
# the committed corpus; review it with git status and commit it. Needs the
# fuzz preset's build. Exit status: 0 when the merge ran, non-zero otherwise.
set -euo pipefail

source "$(dirname "$0")/target.sh"

usage() {
  echo "usage: $0 <$(fuzz_targets | paste -s -d '|')>" >&2
  exit 2
}

(($# == 1)) || usage
target=$1
read_target "$target" || usage

committed=$root/fuzz/corpus/$target
grown=$build/fuzzing/$target/corpus
merged=$build/fuzzing/$target/merged
mkdir -p "$committed" "$grown"
rm -rf "$merged"
mkdir -p "$merged"

# The golden inputs go first, so that the merge keeps only what they do not
# already reach; they are taken out again afterwards.
mapfile -t golden < <(copy_golden_inputs "$merged" golden-)

summary() {
  echo "$(find "$1" -type f | wc -l) inputs," \
       "$(find "$1" -type f -printf '%s\n' | awk '{s += $1} END {print s + 0}') bytes"
}
echo "committed corpus before: $(summary "$committed")"
echo "found by fuzzing:        $(summary "$grown")"
"$binary" -merge=1 -timeout=10 -rss_limit_mb=2048 \
  "$merged" "$committed" "$grown" >"$build/fuzzing/$target/merge.log" 2>&1 || {
  echo "the merge failed; its log:" >&2
  tail -n 40 "$build/fuzzing/$target/merge.log" >&2
  exit 1
}
rm -f "${golden[@]}"
find "$committed" -maxdepth 1 -type f -delete
find "$merged" -maxdepth 1 -type f -exec cp -t "$committed" {} +
rm -rf "$merged"
echo "committed corpus after:  $(summary "$committed")"
