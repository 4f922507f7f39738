# shellcheck shell=bash
# Sourced by the fuzz scripts once they have read the target's name into
# `target` and defined `usage`: sets root (the source tree), build (the
# fuzz preset's build folder, FUZZ_BUILD_DIR to override), program and
# input (which program the target runs, and which file of a golden case is
# its input) and binary (the built target), and stops with a hint when the
# target is not built. copy_golden_inputs <folder> [prefix] copies every
# golden case's input there, named <prefix><case>, and prints the copies'
# paths, one a line.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build/fuzz}
# shellcheck disable=SC2154 # target: set by the script that sources this
case $target in
  pickfill_fuzz) program=pickfill input=3.txt ;;
  heapmenu_fuzz) program=heapmenu input=stdin ;;
  *) usage ;;
esac
binary=$build/fuzz/$target
if [[ ! -x $binary ]]; then
  echo "$binary is missing: run 'cmake --workflow --preset fuzz' first" >&2
  exit 2
fi

copy_golden_inputs() {
  local case_dir copy
  for case_dir in "$root/tests/$program"/*/; do
    if [[ -f $case_dir$input ]]; then
      copy=$1/${2:-}$(basename "$case_dir")
      cp "$case_dir$input" "$copy"
      echo "$copy"
    fi
  done
}
