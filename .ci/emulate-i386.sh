#!/usr/bin/env bash
# Makes this machine run 32-bit x86 programs, and so 32-bit Wine: where the
# kernel refuses them, binfmt_misc hands them to qemu-i386-static, registered
# with binfmt-support's update-binfmts (which also enables it at each boot).
# Debian's qemu packages register every processor but the host's own family,
# so the i386 format is ours. Needs root; fails when 32-bit code still cannot
# run.
#
#   .ci/emulate-i386.sh [--print-backports-source | --dry-run --qemu-major <n>]
#                       [--apt-dir <dir>] [--codename <release>]
#
# The options change nothing (tests/ci): the source the install would add;
# what it would do with qemu <n>; /etc/apt and the release to use.
set -euo pipefail
source "$(dirname "$0")/common.sh"

apt_dir=/etc/apt
# The release's code name (bookworm), or empty where os-release names none.
codename=$( (. /etc/os-release && echo "${VERSION_CODENAME:-}") 2>/dev/null || true)
dry_run="" fake_major="" print_source=""
while (($#)); do
  case $1 in
    --print-backports-source) print_source=1 ;;
    --dry-run) dry_run=1 ;;
    --qemu-major) fake_major=$2; shift ;;
    --apt-dir) apt_dir=$2; shift ;;
    --codename) codename=$2; shift ;;
    *) echo "emulate-i386: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done

binfmt=/proc/sys/fs/binfmt_misc handler=qemu-i386 interpreter=/usr/bin/qemu-i386-static
# i386 ELF executables and shared objects, masked as Debian's qemu handlers.
magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
log() { echo "emulate-i386: $*"; }
die() { log "$@" >&2; exit 1; }

# entry <suite>: $site and $entry ("file:line" or "file:stanza") of the
# first source apt reads for <suite>, type deb, component main, no CD-ROM.
entry() {
  local found
  # shellcheck disable=SC2016 # apt's own $(FIELD) names
  found=$(apt-get -o Dir::Etc="$apt_dir" indextargets --no-release-info \
    --format '$(SITE) $(SOURCESENTRY)' \
    "Release: $1" "Component: main" "Target-Of: deb") || exit 1
  # One line per index apt would fetch: "<site> <file>:<line or stanza>";
  # the first that is not a CD-ROM's, and false when there is none.
  read -r site entry < <(grep -v '^cdrom:' <<<"$found") && [[ -n $entry ]]
}

# That entry's keyring as written (a stanza's may be a key, over lines).
signed_by() {
  local file=${entry%:*} number=${entry##*:}
  if [[ $file == *.sources ]]; then
    # Stanza <number> (stanzas are paragraphs: RS = ""), then its
    # Signed-By field, whose value may go on over lines that start with
    # white space (a key written in place); comment lines skipped.
    awk -v n="$number" 'BEGIN { RS = "" } NR == n' "$file" | awk '
      /^#/ { next }
      /^[ \t]/ { if (on) printf "\n%s", $0; next }
      { on = tolower($0) ~ /^signed-by:/ }
      on { sub(/^[^:]*:[ \t]*/, ""); printf "%s", $0 }'
  else
    # Line <number> without its comment; signed-by= among the options in
    # brackets before the address.
    sed -n "${number}{s/#.*//;p}" "$file" |
      grep -oiE '^[^]]*\[[^]]*signed-by=[^][:space:]]+' | sed 's/.*=//' || true
  fi
}

# $backports and $backports_file: the ${codename}-backports source, as the
# release's own entry.
backports_source() {
  local keyring
  [[ -n $codename ]] || die "this system names no release, so there are no backports for it"
  entry "$codename" || die "no enabled source in $apt_dir names the Debian archive for $codename (type deb, suite $codename, component main): cannot add ${codename}-backports"
  keyring=$(signed_by)
  log "the ${codename}-backports source follows the entry for $codename in ${entry%:*}" >&2
  backports_file=$apt_dir/sources.list.d/${codename}-backports
  if [[ $entry == *.sources:* ]]; then
    backports_file+=.sources
    printf -v backports "Types: deb\nURIs: %s\nSuites: %s\nComponents: main" \
      "$site" "${codename}-backports"
    # A key written into the stanza starts on the next line.
    [[ -z $keyring || $keyring == $'\n'* ]] || keyring=" $keyring"
    [[ -z $keyring ]] || backports+=$'\nSigned-By:'"$keyring"
  else
    backports_file+=.list
    backports="deb ${keyring:+[signed-by=$keyring] }$site ${codename}-backports main"
  fi
}

if [[ -n $print_source ]]; then
  backports_source
  printf '%s\n' "$backports"
  exit 0
fi

qemu_major() {  # the installed qemu's major version, or 0
  local version
  [[ -z $dry_run ]] || { echo "$fake_major"; return; }
  # "qemu-i386 version 10.0.2 (Debian ...)": the number before the first dot.
  version=$("$interpreter" --version 2>/dev/null | head -n 1) || true
  version=${version#*version }
  echo "${version%%.*}" | grep -x '[0-9]\+' || echo 0
}
act() { if [[ -n $dry_run ]]; then log "would run: $*"; else "$@"; fi; }

# qemu 7.2 seeks room for each unfixed mapping a page at a time through all
# 4 GiB: each 32-bit Wine process spends a minute or two before the
# program's code starts; qemu 10 (a tree from 8.1) takes under a second.
# Debian 12 ships 7.2 and has 10 in its backports, from its own mirror.
first_fast_major=9  # the first major version whose every release is fast
install_emulator() {
  local major
  [[ -n $dry_run ]] || install_missing qemu-user-static
  major=$(qemu_major)
  if ((major >= first_fast_major)); then
    log "$interpreter is qemu $major: recent enough"
    return
  elif [[ -z $codename ]]; then
    log "$interpreter is qemu $major, and this system names no release for a newer one: each 32-bit Wine process will take about a minute" >&2
    return
  elif entry "${codename}-backports"; then
    log "${entry%:*} already names ${codename}-backports"
  else
    backports_source
    if [[ -n $dry_run ]]; then
      log "would write $backports_file:"
      printf '%s\n' "$backports"
    else
      printf '%s\n' "$backports" >"$backports_file"
      log "added the apt source ${codename}-backports: $backports_file"
    fi
  fi
  act apt-get update -qq
  act apt-get install -y -qq --no-install-recommends \
    -t "${codename}-backports" qemu-user-static
  [[ -n $dry_run ]] ||
    log "$interpreter was qemu $major, now qemu $(qemu_major) from ${codename}-backports"
}

if [[ -n $dry_run ]]; then
  install_emulator
  exit 0
fi

# The C library comes with g++-i686-linux-gnu, not with gcc alone.
install_missing gcc-i686-linux-gnu libc6-dev-i386-cross
probe_dir=$(mktemp -d)
trap 'rm -rf "$probe_dir"' EXIT
echo 'int main(void) { return 0; }' >"$probe_dir/probe.c"
i686-linux-gnu-gcc -static -o "$probe_dir/probe" "$probe_dir/probe.c"

# The magic as the kernel's entries show it: "magic 7f454c46...".
magic_hex=$(printf '%b' "$magic" | od -An -tx1 | tr -d ' \n')
i386_handlers() {  # the registered handlers that take i386 ELF files
  local entry
  [[ -e $binfmt/register ]] || return 0
  for entry in "$binfmt"/*; do
    # binfmt_misc's own files (an extended pattern, which [[ ]] takes)
    [[ ${entry##*/} != @(register|status) ]] || continue
    if [[ ${entry##*/} == "$handler" ]] ||
        grep -qx "magic $magic_hex" "$entry" 2>/dev/null; then
      printf '%s ' "${entry##*/}"
    fi
  done
}

existing=$(i386_handlers)
if [[ -n $existing ]]; then
  log "i386 ELF files already go to binfmt_misc handler(s) ${existing% }: left as they are"
elif "$probe_dir/probe" 2>/dev/null; then
  log "32-bit x86 code runs natively: no emulator needed"
  exit 0
else
  log "32-bit x86 code does not run here: setting up $interpreter"
  install_emulator
  install_missing binfmt-support
  # Mounts binfmt_misc if needed. --fix-binary (flag F): the interpreter is
  # opened now, so it is found from any mount namespace and root.
  update-binfmts --package pickfill-heapmenu --install "$handler" "$interpreter" \
    --magic "$magic" --mask "$mask" --fix-binary yes
  log "registered $interpreter for i386 ELF files as handler $handler (flag F)"
fi
"$probe_dir/probe" 2>/dev/null ||
  die "a static i386 program still does not run"
log "a static i386 program runs"
