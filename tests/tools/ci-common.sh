#!/usr/bin/env bash
# Runs functions of .ci/common.sh for the golden cases in tests/ci/common/:
# each argument is a command line (words split at spaces), run in turn in
# the case's folder. dpkg, dpkg-query and apt-get are stand-ins that change
# nothing: apt-get prints what it is asked, dpkg-query finds no package
# installed, and dpkg keeps the foreign architectures in a file.
set -euo pipefail
source "$(dirname "$0")/../../.ci/common.sh"
unset APT_UPDATED_FOR  # as where no install ran before, CI's own included

apt-get() { echo "apt-get $*"; }
dpkg-query() { return 1; }
dpkg() {
  case $1 in
    --print-architecture) echo amd64 ;;
    --print-foreign-architectures) cat foreign-architectures 2>/dev/null || true ;;
    --add-architecture) echo "$2" >>foreign-architectures; echo "dpkg $*" ;;
    *) echo "dpkg: unexpected $*" >&2; return 2 ;;
  esac
}

for command in "$@"; do
  read -ra words <<<"$command"
  "${words[@]}"
done
