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
set -euo pipefail
cd "$(dirname "$0")/.."

source .ci/common.sh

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

# The emulator's major version, 0 when it is not installed.
qemu_major() {
  local version
  version=$("$interpreter" --version 2>/dev/null | head -n 1) || true
  version=${version#*version }
  echo "${version%%.*}" | grep -x '[0-9]\+' || echo 0
}

# qemu 7.2 looks for room for every mapping without a fixed address one page
# at a time through the whole 4 GiB of the 32-bit process, and 32-bit Wine
# maps so much that each of its processes then spends one to two minutes in
# the emulator before the program's own code starts. Newer releases keep
# the mappings in a tree (from 8.1); with qemu 10 the same Wine process
# starts in under a second. Debian 12 ships 7.2 and has 10 in its
# backports: take that when the installed one is older than 9.
install_emulator() {
  install_missing qemu-user-static
  local major codename
  major=$(qemu_major)
  if ((major >= 9)); then
    log "$interpreter is qemu $major: recent enough"
    return
  fi
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  if [[ -z $codename ]]; then
    log "$interpreter is qemu $major, and this system names no release for a newer one: each 32-bit Wine process will take about a minute"
    return
  fi
  if ! grep -rqs "${codename}-backports" /etc/apt/sources.list /etc/apt/sources.list.d/; then
    echo "deb http://deb.debian.org/debian ${codename}-backports main" \
      >"/etc/apt/sources.list.d/${codename}-backports.list"
    log "added the apt source ${codename}-backports"
  fi
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends -t "${codename}-backports" \
    qemu-user-static
  log "$interpreter was qemu $major, now qemu $(qemu_major) from ${codename}-backports"
}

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
