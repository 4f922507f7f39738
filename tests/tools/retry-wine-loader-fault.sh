#!/usr/bin/env bash
# Runs a test's command under Wine, and once more only when it failed with
# the text of one of Wine's known faults (wine-faults.txt beside this file,
# a text a line), each of which now and then ends a process whatever the
# program did:
#   Inconsistency detected by ld.so: dl-fini.c: ...: _dl_fini: Assertion ...
#     (Wine's loader, at a process's end);
#   err:virtual:virtual_alloc_first_teb wine: failed to map the shared user
#     data: c0000018 (at a 64-bit process's start, before the program runs;
#     shown because the emulator's WINEDEBUG keeps err+virtual).
# Any other failure fails at once, so that a fault that fails every second
# run is not hidden. Standard error is shown merged into standard output, as
# CTest shows them anyway; the exit status is the last run's.
#
#   tests/tools/retry-wine-loader-fault.sh <command> [<argument>...]
set -uo pipefail

faults=$(dirname "$0")/wine-faults.txt
output=$(mktemp)
trap 'rm -f "$output"' EXIT

"$@" 2>&1 | tee "$output"
status=${PIPESTATUS[0]}
if ((status != 0)) && fault=$(grep -o -m 1 -F -f "$faults" "$output"); then
  echo "retry-wine-loader-fault.sh: failed by Wine ($fault), running once more"
  "$@"
  status=$?
fi
exit "$status"
