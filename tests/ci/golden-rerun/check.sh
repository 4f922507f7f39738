#!/usr/bin/env bash
# Checks the golden runner's one rerun: a Windows program's run (its name
# ends with .exe) that wrote nothing of its own (nothing at all, or Wine's
# loader assertion alone) runs once more, and the second run stands; any
# other program's such run fails at once.
#
#   tests/ci/golden-rerun/check.sh <RunGoldenCase.cmake> <scratch folder>
set -euo pipefail
runner=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
export CASE=$here/../../heapmenu/choice-negative STATE=$work/state
rm -rf "$work"
mkdir -p "$work"
failed=0 cases=0
# <program's name> <MODE> <the runner's result> <reruns it reports>
while read -r name mode expected expected_reruns; do
  cp "$here/silent-first.sh" "$work/$name"
  rm -f "$STATE"
  result=pass
  MODE=$mode cmake "-DPROGRAM=$work/$name" "-DCASE_DIR=$CASE" "-DWORK_DIR=$work/run" \
    -DTIMEOUT=60 -P "$runner" >"$work/$name.$mode.log" 2>&1 || result=fail
  reruns=$(grep -c "Wine gave nothing of the program's" "$work/$name.$mode.log" || true)
  cases=$((cases + 1))
  if [[ $result != "$expected" || $reruns != "$expected_reruns" ]]; then
    echo "$name, $mode: expected to $expected after $expected_reruns rerun(s)," \
         "did $result after $reruns; the runner said:"
    cat "$work/$name.$mode.log"
    failed=1
  fi
done <<'CASES'
program.exe once pass 1
program.exe loader pass 1
program.exe silent fail 1
program once fail 0
CASES
((failed == 0)) && echo "golden-rerun: $cases cases as expected"
exit "$failed"
