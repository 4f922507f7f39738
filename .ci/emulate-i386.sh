#!/usr/bin/env bash
# Makes this machine run 32-bit x86 Linux programs, and so 32-bit Wine: where
# the kernel refuses them, it hands i386 ELF files to the user-mode emulator
# qemu-i386-static through binfmt_misc. Idempotent: a handler for i386 ELF
# files that is already registered is left as it is (never changed or
# removed); otherwise it checks whether 32-bit code runs natively and then
# does nothing more. Where it does not, it installs the emulator (a recent
# one, see install_emulator), mounts binfmt_misc only when its register file
# is absent, and registers the handler. Logs each decision on one line.
# Needs root (as CI has) for the install, the mount and the registration;
# exits non-zero when 32-bit code still cannot run afterwards. A handler
# registered with flag F keeps the emulator binary it was registered with,
# even after the package is upgraded.
#
#   bash .ci/emulate-i386.sh
#   bash .ci/emulate-i386.sh --print-backports-source [--apt-dir <dir>]
#                            [--codename <release>]
#   bash .ci/emulate-i386.sh --dry-run --qemu-major <n> [--apt-dir <dir>]
#                            [--codename <release>]
#
# --print-backports-source only prints the apt source entry for the
# release's backports that the install would add (see backports_source),
# and does nothing else. --dry-run takes every decision of the emulator's
# install (install_emulator) as if qemu <n>.x were installed and 32-bit
# code did not run here, but prints each apt command and the source file
# it would write, with its content, instead of running or writing them; it
# changes nothing and needs no root. --apt-dir names the apt folder to read
# instead of /etc/apt, --codename the release instead of this system's (an
# empty name stands for a system that names none).
set -euo pipefail
cd "$(dirname "$0")/.."

source .ci/common.sh

apt_dir=/etc/apt
codename=$( (. /etc/os-release && echo "${VERSION_CODENAME:-}") 2>/dev/null ||
  true)
print_backports_source=""
dry_run=""
fake_qemu_major=""
while (($#)); do
  case $1 in
    --print-backports-source) print_backports_source=1 ;;
    --dry-run) dry_run=1 ;;
    --qemu-major) fake_qemu_major=${2:?--qemu-major needs a number}; shift ;;
    --apt-dir) apt_dir=${2:?--apt-dir needs a folder}; shift ;;
    --codename) codename=${2?--codename needs a release name}; shift ;;
    *) echo "emulate-i386: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done
if [[ -n $dry_run && ! $fake_qemu_major =~ ^[1-9][0-9]*$ ]] ||
    [[ -z $dry_run && -n $fake_qemu_major ]]; then
  echo "emulate-i386: --dry-run needs --qemu-major <n>, the installed" \
       "qemu's major version (1 or more), and --qemu-major needs --dry-run" >&2
  exit 2
fi

readonly binfmt=/proc/sys/fs/binfmt_misc
readonly handler=qemu-i386
readonly interpreter=/usr/bin/qemu-i386-static
# The ELF header of a 32-bit little-endian x86 program (EM_386, type
# executable or shared object), as Debian's other qemu handlers describe
# theirs. Flag F opens the interpreter now, so it is found from any mount
# namespace and root.
readonly magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
readonly mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
readonly magic_hex=7f454c4601010100000000000000000002000300

log() {
  echo "emulate-i386: $*"
}

# The files apt reads its sources from, in its order: sources.list, then
# the *.list and *.sources files of sources.list.d in name order. Files
# with other names (such as *.disabled or *.save) are not read.
apt_source_files() {
  local file
  [[ -f $apt_dir/sources.list ]] && echo "$apt_dir/sources.list"
  for file in "$apt_dir"/sources.list.d/*; do
    case $file in
      *.list | *.sources) [[ -f $file ]] && echo "$file" ;;
    esac
  done
  return 0
}

# Prints the address (URI), a tab and the keyring option's value (maybe
# empty) of the first entry of the one-line source file $1 (deb [options]
# uri suite component...) that names the Debian archive's suite $2: type
# deb, suite exactly $2, component main. Comments and other types
# (deb-src) are skipped.
one_line_entry() {
  awk -v suite="$2" '
    { sub(/#.*/, "") }
    $1 != "deb" { next }
    {
      line = $0
      sub(/^[ \t]*deb[ \t]+/, "", line)
      keyring = ""
      if (substr(line, 1, 1) == "[") {
        end = index(line, "]")
        if (end == 0) next
        count = split(substr(line, 2, end - 2), options, /[ \t]+/)
        for (i = 1; i <= count; i++)
          if (tolower(options[i]) ~ /^signed-by=/)
            keyring = substr(options[i], 11)
        line = substr(line, end + 1)
      }
      sub(/^[ \t]+/, "", line)
      count = split(line, words, /[ \t]+/)
      if (count < 3 || words[2] != suite || words[1] ~ /^cdrom:/) next
      for (i = 3; i <= count; i++)
        if (words[i] == "main") { print words[1] "\t" keyring; exit }
    }' "$1"
}

# Prints the first address (URI) and then the Signed-By field as written
# (its continuation lines included, maybe empty) of the first stanza of the
# deb822 source file $1 that names the Debian archive's suite $2: Types
# with deb, Suites with exactly $2, Components with main, and not
# Enabled: no.
deb822_entry() {
  awk -v suite="$2" '
    function has(list, word,   count, i, items) {
      count = split(list, items, /[ \t]+/)
      for (i = 1; i <= count; i++) if (items[i] == word) return 1
      return 0
    }
    BEGIN { RS = ""; FS = "\n" }
    {
      split("", field)
      key = ""
      for (i = 1; i <= NF; i++) {
        if ($i ~ /^#/) continue
        if ($i ~ /^[ \t]/) {
          if (key != "") field[key] = field[key] "\n" $i
          continue
        }
        colon = index($i, ":")
        if (colon == 0) { key = ""; continue }
        key = tolower(substr($i, 1, colon - 1))
        value = substr($i, colon + 1)
        sub(/^[ \t]+/, "", value)
        sub(/[ \t]+$/, "", value)
        field[key] = value
      }
      if (tolower(field["enabled"]) == "no") next
      if (!has(field["types"], "deb") || !has(field["suites"], suite) ||
          !has(field["components"], "main")) next
      split(field["uris"], uris, /[ \t\n]+/)
      if (uris[1] == "" || uris[1] ~ /^cdrom:/) next
      print uris[1]
      print field["signed-by"]
      exit
    }' "$1"
}

# Sets backports_file and backports_entry: the source file to add and the
# entry for ${codename}-backports, component main. It copies the address
# and the keyring (signed-by) of the first entry that names the Debian
# archive for the release itself (type deb, suite exactly $codename,
# component main), in the order apt reads them, and is written in that
# entry's format (a one-line .list file or a deb822 .sources file). Entries
# for other suites (such as the security archive's <codename>-security),
# other archives (whose suites are named otherwise, or that have no main
# component), disabled entries and files that apt does not read are
# skipped. Fails when no entry qualifies.
backports_source() {
  local file found uri keyring
  backports_file=""
  backports_entry=""
  if [[ -z $codename ]]; then
    log "this system names no release, so there are no backports for it" >&2
    return 1
  fi
  while IFS= read -r file; do
    if [[ $file == *.sources ]]; then
      found=$(deb822_entry "$file" "$codename")
      [[ -n $found ]] || continue
      uri=${found%%$'\n'*}
      keyring=${found#*$'\n'}
      backports_file=$apt_dir/sources.list.d/${codename}-backports.sources
      backports_entry="Types: deb
URIs: $uri
Suites: ${codename}-backports
Components: main"
      # A key written into the stanza starts on the next line.
      if [[ $keyring == $'\n'* ]]; then
        backports_entry+=$'\nSigned-By:'"$keyring"
      elif [[ -n $keyring ]]; then
        backports_entry+=$'\nSigned-By: '"$keyring"
      fi
    else
      found=$(one_line_entry "$file" "$codename")
      [[ -n $found ]] || continue
      uri=${found%%$'\t'*}
      keyring=${found#*$'\t'}
      backports_file=$apt_dir/sources.list.d/${codename}-backports.list
      backports_entry="deb ${keyring:+[signed-by=$keyring] }$uri ${codename}-backports main"
    fi
    log "the ${codename}-backports source follows the entry for $codename in $file" >&2
    return 0
  done < <(apt_source_files)
  log "no enabled source in $apt_dir names the Debian archive for $codename (type deb, suite $codename, component main): cannot add ${codename}-backports" >&2
  return 1
}

if [[ -n $print_backports_source ]]; then
  backports_source || exit 1
  printf '%s\n' "$backports_entry"
  exit 0
fi

# The emulator's major version, 0 when it is not installed (in a dry run,
# the one given).
qemu_major() {
  local version
  if [[ -n $dry_run ]]; then
    echo "$fake_qemu_major"
    return
  fi
  version=$("$interpreter" --version 2>/dev/null | head -n 1) || true
  version=${version#*version }
  echo "${version%%.*}" | grep -x '[0-9]\+' || echo 0
}

# Runs the command given; in a dry run only logs it.
act() {
  if [[ -n $dry_run ]]; then
    log "would run: $*"
  else
    "$@"
  fi
}

# Succeeds when an enabled source that apt reads names ${codename}-backports
# (type deb, component main), in either format.
has_backports_source() {
  local file found
  while IFS= read -r file; do
    if [[ $file == *.sources ]]; then
      found=$(deb822_entry "$file" "${codename}-backports")
    else
      found=$(one_line_entry "$file" "${codename}-backports")
    fi
    if [[ -n $found ]]; then
      log "$file already names ${codename}-backports"
      return 0
    fi
  done < <(apt_source_files)
  return 1
}

# qemu 7.2 looks for room for every mapping without a fixed address one page
# at a time through the whole 4 GiB of the 32-bit process, and 32-bit Wine
# maps so much that each of its processes then spends one to two minutes in
# the emulator before the program's own code starts. Newer releases keep
# the mappings in a tree (from 8.1); with qemu 10 the same Wine process
# starts in under a second. Debian 12 ships 7.2 and has 10 in its
# backports: take that when the installed one is older than 9, adding the
# backports source from the machine's own mirror (backports_source) when
# no enabled source names the backports yet. Without a release name there
# are no backports to ask for: it warns and goes on with the emulator it
# has.
install_emulator() {
  [[ -n $dry_run ]] || install_missing qemu-user-static
  local major
  major=$(qemu_major)
  if ((major >= 9)); then
    log "$interpreter is qemu $major: recent enough"
    return
  fi
  if [[ -z $codename ]]; then
    log "$interpreter is qemu $major, and this system names no release for a newer one: each 32-bit Wine process will take about a minute" >&2
    return
  fi
  if ! has_backports_source; then
    backports_source || exit 1
    if [[ -n $dry_run ]]; then
      log "would write $backports_file:"
      printf '%s\n' "$backports_entry"
    else
      printf '%s\n' "$backports_entry" >"$backports_file"
      log "added the apt source ${codename}-backports: $backports_file"
    fi
  fi
  act apt-get update -qq
  act apt-get install -y -qq --no-install-recommends \
    -t "${codename}-backports" qemu-user-static
  if [[ -z $dry_run ]]; then
    log "$interpreter was qemu $major, now qemu $(qemu_major) from ${codename}-backports"
  fi
}

if [[ -n $dry_run ]]; then
  install_emulator
  exit 0
fi

# The probe: a tiny static i386 program, built once, that exits with 0.
install_missing gcc-i686-linux-gnu
probe_dir=$(mktemp -d)
trap 'rm -rf "$probe_dir"' EXIT
printf 'int main(void) { return 0; }\n' >"$probe_dir/probe.c"
i686-linux-gnu-gcc -static -o "$probe_dir/probe" "$probe_dir/probe.c"
runs_32_bit() {
  "$probe_dir/probe" 2>/dev/null
}

# Prints the name of each registered handler that takes i386 ELF files.
i386_handlers() {
  local entry
  for entry in "$binfmt"/*; do
    case ${entry##*/} in register | status) continue ;; esac
    if [[ ${entry##*/} == "$handler" ]] ||
        grep -qx "magic $magic_hex" "$entry" 2>/dev/null; then
      echo "${entry##*/}"
    fi
  done
}

existing=""
if [[ -e $binfmt/register ]]; then
  existing=$(i386_handlers | tr '\n' ' ')
fi

if [[ -n $existing ]]; then
  log "i386 ELF files already go to binfmt_misc handler(s) ${existing% }: left as they are"
elif runs_32_bit; then
  log "32-bit x86 code runs natively: no emulator needed"
  exit 0
else
  log "32-bit x86 code does not run here: setting up $interpreter"
  install_emulator
  if [[ ! -e $binfmt/register ]]; then
    mount -t binfmt_misc binfmt_misc "$binfmt"
    log "mounted binfmt_misc on $binfmt"
  else
    log "binfmt_misc already mounted on $binfmt"
  fi
  existing=$(i386_handlers | tr '\n' ' ')
  if [[ -n $existing ]]; then
    log "i386 ELF files already go to binfmt_misc handler(s) ${existing% }: left as they are"
  else
    printf '%s' ":$handler:M::$magic:$mask:$interpreter:F" >"$binfmt/register"
    log "registered $interpreter for i386 ELF files as handler $handler (flag F)"
  fi
fi

if runs_32_bit; then
  log "a static i386 program runs"
else
  log "a static i386 program still does not run" >&2
  exit 1
fi
