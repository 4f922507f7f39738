#!/usr/bin/env bash
# Runs a test's command under Wine, and once more only when it failed with
# one of Wine's known faults (wine-faults.txt beside this file, which says
# what they are and why this runs again). Standard error is shown merged
# into standard output, as CTest shows them anyway; the exit status is the
# last run's.
#
#   tests/tools/retry-known-wine-fault.sh <command> [<argument>...]
set -uo pipefail

faults=$(dirname "$0")/wine-faults.txt
output=$(mktemp)
trap 'rm -f "$output"' EXIT

"$@" 2>&1 | tee "$output"
status=${PIPESTATUS[0]}
if ((status != 0)) && fault=$(grep -v '^#' "$faults" | grep -o -m 1 -F -f - "$output"); then
  echo "retry-known-wine-fault.sh: failed by Wine ($fault), running once more"
  "$@"
  status=$?
fi
exit "$status"
