# shellcheck shell=bash
# Sourced by the fuzz scripts once they have read the target's name into
# `target` and defined `usage`: sets root (the source tree), build (the
# fuzz preset's build folder, FUZZ_BUILD_DIR to override), case_roots and
# input (the folders under tests/ whose golden cases feed the target, and
# which file of a case is its input), dict (the target's dictionary) and
# binary (the built target), and stops with a hint when the target is not
# built. copy_golden_inputs <folder> [prefix] copies every golden case's
# input there, named <prefix><case> (<prefix><root>-<case> for a target fed
# from several roots), and prints the copies' paths, one a line.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build/fuzz}
# target: set by the script that sources this; dict: read by it.
# shellcheck disable=SC2154,SC2034
case $target in
  pickfill_fuzz) case_roots=(pickfill) input=3.txt dict=pickfill.dict ;;
  heapmenu_fuzz) case_roots=(heapmenu) input=stdin dict=heapmenu.dict ;;
  command_line_fuzz)
    case_roots=(pickfill heapmenu windows-only/pickfill windows-only/heapmenu)
    input=args dict=command_line.dict ;;
  *) usage ;;
esac
binary=$build/fuzz/$target
if [[ ! -x $binary ]]; then
  echo "$binary is missing: run 'cmake --workflow --preset fuzz' first" >&2
  exit 2
fi

copy_golden_inputs() {
  local case_root case_dir copy name
  for case_root in "${case_roots[@]}"; do
    for case_dir in "$root/tests/$case_root"/*/; do
      if [[ -f $case_dir$input ]]; then
        name=$(basename "$case_dir")
        if ((${#case_roots[@]} > 1)); then
          name=${case_root//\//-}-$name
        fi
        copy=$1/${2:-}$name
        cp "$case_dir$input" "$copy"
        echo "$copy"
      fi
    done
  done
}
