#!/usr/bin/env bash
# A test's command as tests/tools/retry-known-wine-fault.sh sees it: each
# run adds a line to <runs>; <mode> says how the runs end.
#   pass            every run passes
#   loader-once     the first run fails with Wine's loader assertion
#   start-fault-once  the first run fails as 64-bit Wine's start does
#   other-once      the first run fails with another message
#   loader-always   every run fails with Wine's loader assertion
#
#   tests/ci/wine-retry/flaky.sh <runs> <mode>
set -euo pipefail
runs=$1 mode=$2
echo run >>"$runs"
count=$(wc -l <"$runs")
loader="Inconsistency detected by ld.so: dl-fini.c: 87: _dl_fini: Assertion \`i < nloaded' failed!"
start_fault="err:virtual:virtual_alloc_first_teb wine: failed to map the shared user data: c0000018"
case $mode in
  pass) ;;
  loader-once) ((count > 1)) || { echo "$loader" >&2; exit 127; } ;;
  start-fault-once) ((count > 1)) || { echo "$start_fault" >&2; exit 1; } ;;
  other-once) ((count > 1)) || { echo "the report differs" >&2; exit 1; } ;;
  loader-always) echo "$loader" >&2; exit 127 ;;
  *) echo "unknown mode $mode" >&2; exit 2 ;;
esac
echo "passed on run $count"
