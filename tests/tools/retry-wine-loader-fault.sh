#!/usr/bin/env bash
# Runs a test's command under Wine, and once more only when it failed with
# the text of Wine's loader assertion, which now and then ends a process
# whatever the program did:
#   Inconsistency detected by ld.so: dl-fini.c: ...: _dl_fini: Assertion ...
# Any other failure fails at once, so that a fault that fails every second
# run is not hidden. Standard error is shown merged into standard output, as
# CTest shows them anyway; the exit status is the last run's.
#
#   tests/tools/retry-wine-loader-fault.sh <command> [<argument>...]
set -uo pipefail

loader_fault='Inconsistency detected by ld.so'
output=$(mktemp)
trap 'rm -f "$output"' EXIT

"$@" 2>&1 | tee "$output"
status=${PIPESTATUS[0]}
if ((status != 0)) && grep -q -F "$loader_fault" "$output"; then
  echo "retry-wine-loader-fault.sh: failed by Wine's loader ($loader_fault), running once more"
  "$@"
  status=$?
fi
exit "$status"
