#!/usr/bin/env bash
# Checks tests/tools/retry-known-wine-fault.sh on the fake test flaky.sh
# beside this file: only a failure by one of Wine's known faults (its
# loader's assertion, its start's failure) runs again, once; any other
# failure, and a second loader failure, fail.
#
#   tests/ci/wine-retry/check.sh <retry-known-wine-fault.sh> <scratch folder>
set -euo pipefail
retry=$1 work=$2
flaky=$(dirname "$0")/flaky.sh
rm -rf "$work"
mkdir -p "$work"
failed=0
# <mode of flaky.sh> <the retry's result> <runs>
while read -r mode expected expected_runs; do
  result=pass
  "$retry" "$flaky" "$work/$mode.runs" "$mode" >"$work/$mode.out" 2>&1 || result=fail
  runs=$(wc -l <"$work/$mode.runs")
  if [[ $result != "$expected" || $runs != "$expected_runs" ]]; then
    echo "$mode: expected to $expected after $expected_runs run(s)," \
         "did $result after $runs; its output:"
    cat "$work/$mode.out"
    failed=1
  fi
done <<'CASES'
pass          pass 1
loader-once   pass 2
start-fault-once pass 2
other-once    fail 1
loader-always fail 2
CASES
exit "$failed"
