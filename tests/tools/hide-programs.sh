#!/usr/bin/env bash
# Runs a command as if some programs were not installed: in a mount
# namespace of its own, every copy of each named program on PATH and in the
# usual program folders is covered by /dev/null, which cannot be run.
# Nothing changes outside the command; needs root, or user namespaces for
# others.
#
#   tests/tools/hide-programs.sh <program>... -- <command> [<argument>...]
set -euo pipefail

if [[ ${HIDE_PROGRAMS_INSIDE:-} != 1 ]]; then
  if ((EUID == 0)); then
    HIDE_PROGRAMS_INSIDE=1 exec unshare --mount -- "$0" "$@"
  fi
  HIDE_PROGRAMS_INSIDE=1 exec unshare --mount --map-root-user -- "$0" "$@"
fi

programs=()
while (($#)) && [[ $1 != -- ]]; do
  programs+=("$1")
  shift
done
if (($# < 2)); then
  echo "usage: $0 <program>... -- <command> [<argument>...]" >&2
  exit 2
fi
shift

# A private copy of the mounts, so that nothing below reaches the host's.
mount --make-rprivate /
IFS=: read -r -a folders <<<"$PATH"
folders+=(/usr/local/sbin /usr/local/bin /usr/sbin /usr/bin /sbin /bin)
for program in "${programs[@]}"; do
  for folder in "${folders[@]}"; do
    if [[ -e $folder/$program ]]; then
      mount --bind /dev/null "$folder/$program"
    fi
  done
done
unset HIDE_PROGRAMS_INSIDE
exec "$@"
