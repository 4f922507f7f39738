#!/usr/bin/env bash
# Runs a command as if the programs named were not installed: in a mount
# namespace of its own (root, or user namespaces), every copy on PATH and in
# the usual program folders is covered by /dev/null, which cannot be run.
#
#   tests/tools/hide-programs.sh <program>... -- <command> [<argument>...]
set -euo pipefail

if [[ ${HIDE_PROGRAMS_INSIDE:-} != 1 ]]; then
  user=(--map-root-user)
  ((EUID)) || user=()
  HIDE_PROGRAMS_INSIDE=1 exec unshare --mount "${user[@]}" -- "$0" "$@"
fi
unset HIDE_PROGRAMS_INSIDE
programs=()
while [[ $1 != -- ]]; do
  programs+=("$1")
  shift
done
shift
# A private copy of the mounts, so that nothing below reaches the host's.
mount --make-rprivate /
IFS=: read -r -a folders <<<"$PATH"
for program in "${programs[@]}"; do
  for folder in "${folders[@]}" /usr/local/sbin /usr/local/bin /usr/sbin /usr/bin /sbin /bin; do
    [[ ! -e $folder/$program ]] || mount --bind /dev/null "$folder/$program"
  done
done
exec "$@"
