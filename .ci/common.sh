# shellcheck shell=bash
# Sourced by the CI scripts: install_missing, took, and the two rebuild
# checks' setup and comparison.

export DEBIAN_FRONTEND=noninteractive

# The builds, each a preset of CMakePresets.json: the four that must print
# the same (the comparison), and those that ship packages (the release and
# the rebuild checks).
# shellcheck disable=SC2034 # read by the scripts that source this one
COMPARED_BUILDS=(default linux-x86 windows-x86 windows-x64)
# shellcheck disable=SC2034
PACKAGED_BUILDS=(default windows-x86 windows-x64)

# install_missing <package>...: the architectures apt last read the lists
# for are remembered in the environment, for scripts started from this one:
# after `dpkg --add-architecture`, apt knows none of the new architecture's
# packages (wine32:i386) until it updates again.
install_missing() {
  local missing=() package architectures
  for package; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null |
      grep -q "install ok installed" || missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  echo "Installing: ${missing[*]}"
  architectures="$(dpkg --print-architecture) $(dpkg --print-foreign-architectures)"
  if [[ ${APT_UPDATED_FOR:-} != "$architectures" ]]; then
    apt-get update -qq
    export APT_UPDATED_FOR=$architectures
  fi
  # CI's machine is thrown away: no sync per file.
  apt-get install -y -qq --no-install-recommends \
    -o Dpkg::Options::=--force-unsafe-io "${missing[@]}"
}

took() {  # <part> <its start, in SECONDS>
  echo "-- $1 took $((SECONDS - $2))s"
}

# rebuild_setup <name> <argument>...: the options; $work is removed at the
# end unless --keep is given or a check fails.
# shellcheck disable=SC2034 # the variables are the sourcing script's
rebuild_setup() {
  name=$1 compare_with="" compare_dist="" keep="" archive=""
  shift
  while (($#)); do
    case $1 in
      --compare-with) compare_with=$(realpath "${2:?$1 needs a folder}"); shift ;;
      --compare-dist) compare_dist=$(realpath "${2:?$1 needs a folder}"); shift ;;
      --keep) keep=1 ;;
      -*) echo "$name: unknown argument $1" >&2; exit 2 ;;
      *) archive=$(realpath "$1") ;;
    esac
    shift
  done
  check_start=$SECONDS
  work=$(mktemp -d "${TMPDIR:-/tmp}/$name.XXXXXX")
  trap 'if [[ -n $keep ]]; then echo "$name: kept $work"; else rm -rf "$work"; fi' EXIT
}

fail() {
  keep=1
  echo "$name: $*" >&2
  exit 1
}

# delivered <folder> [all]: the files of a preset's build folder that a
# rebuild must give again, in name order: the programs, the packages and
# their .sha256, but not the source archive and its source-archive.sha256
# (a build of the archive cannot make one; it counts in dist/). With all,
# every file of the folder (a release folder).
delivered() {
  local folder=$1 all=${2:-} file source_archive=""
  if [[ -n $all ]]; then
    (cd "$folder" && find . -type f -printf '%P\n') | LC_ALL=C sort
    return
  fi
  if [[ -f $folder/source-archive.sha256 ]]; then
    read -r _ source_archive <"$folder/source-archive.sha256"  # <hash>  <file>
  fi
  # Each program where its build leaves it (.exe: Windows), each package.
  for file in {pickfill/pickfill,heapmenu/heapmenu}{,.exe} \
              "$folder"/*.{deb,tar.gz,zip,sha256}; do
    file=${file#"$folder"/}
    if [[ -f $folder/$file && $file != source-archive.sha256 && $file != "$source_archive" ]]; then
      echo "$file"
    fi
  done | LC_ALL=C sort
}

# compare <label> <folder> <label> <folder> [all]: fails when a delivered
# file differs, is on one side only, or when there is none.
compare() {
  # A difference is shown from 16 bytes before it, 48 bytes in all.
  local a=$2 b=$4 all=${5:-} file status=0 at side one_side_only before=16 shown=48
  echo "== $1 $a and $3 $b"
  [[ -n $(delivered "$a" "$all") ]] || { echo "NOTHING delivered in $a"; status=1; }
  if ! one_side_only=$(diff <(delivered "$a" "$all") <(delivered "$b" "$all")); then
    printf 'DIFFERENT FILES (<: in %s only, >: in %s only):\n%s\n' \
      "$a" "$b" "$one_side_only"
    status=1
  fi
  while IFS= read -r file; do
    [[ -f $b/$file ]] || continue
    if cmp -s "$a/$file" "$b/$file"; then
      echo "same       $(sha256sum <"$a/$file" | cut -c1-16)  $file"
      continue
    fi
    echo "DIFFERENT  $file"
    status=1
    if command -v diffoscope >/dev/null; then  # its report's first 60 lines
      diffoscope --text - "$a/$file" "$b/$file" | head -n 60 || true
      continue
    fi
    # cmp says "<a> <b> differ: byte <n>, line <m>"; <n> counts from 1.
    at=$(cmp "$a/$file" "$b/$file" | awk '{ print $5 + 0 }') || true
    echo "   first difference at byte $at (offset $((at - 1)) below):"
    for side in "$a/$file" "$b/$file"; do
      od -A d -t x1 -j $((at > before ? at - 1 - before : 0)) -N "$shown" "$side" |
        sed 's/^/     /'
    done
    # A package's first 20 lines of listing that differ. (Inside [[ ]]
    # bash takes the extended pattern @(...) without extglob.)
    [[ $file != *.@(deb|tar.gz|zip) ]] ||
      diff <(cmake -E tar tvf "$a/$file" 2>&1) <(cmake -E tar tvf "$b/$file" 2>&1) |
        head -n 20 | sed 's/^/     /' || true
  done < <(delivered "$a" "$all")
  return "$status"
}

rebuild_done() {
  took "$name" "$check_start"
  (($1 == 0)) || fail "FAILED: see above what differs, is on one side only, or is missing"
  echo "$name: every delivered file is the same"
}
