# shellcheck shell=bash
# Sourced by the fuzz scripts: sets root (the source tree), build (the fuzz
# preset's build folder, FUZZ_BUILD_DIR to override) and targets_file, the
# list of fuzz targets that fuzz/CMakeLists.txt writes into the build, one
# a line: <target> <input file of a golden case> <case folders under
# tests/>...; stops with a hint when there is no build.
#   fuzz_targets                   prints the targets' names, one a line
#   read_target <target>           sets input, case_roots (from its line),
#                                  dict (fuzz/<name>.dict for <name>_fuzz)
#                                  and binary; fails for no target
#   copy_golden_inputs <folder> [prefix]
#                                  copies every golden case's input there,
#                                  named <prefix><case> (<prefix><root>-<case>
#                                  for a target fed from several roots), and
#                                  prints the copies' paths, one a line

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build/fuzz}
targets_file=$build/fuzz/fuzz-targets.txt
if [[ ! -f $targets_file ]]; then
  echo "$targets_file is missing: run 'cmake --workflow --preset fuzz' first" >&2
  exit 2
fi

fuzz_targets() {
  cut -d ' ' -f 1 "$targets_file"
}

# dict, input, case_roots and binary: read by the sourcing script.
# shellcheck disable=SC2034
read_target() {
  local fields
  while read -r -a fields; do
    if [[ ${fields[0]} == "$1" ]]; then
      input=${fields[1]} case_roots=("${fields[@]:2}") dict=${1%_fuzz}.dict
      binary=$build/fuzz/$1
      if [[ ! -x $binary ]]; then
        echo "$binary is missing: run 'cmake --workflow --preset fuzz' first" >&2
        exit 2
      fi
      return 0
    fi
  done <"$targets_file"
  return 1
}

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
