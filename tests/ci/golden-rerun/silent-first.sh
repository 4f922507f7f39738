#!/bin/sh
# A program for check.sh: its first run (no file $STATE yet) writes nothing
# at all and ends with 1; a later one writes the case's expected output and
# errors, unless MODE is "silent", when every run writes nothing.
if [ ! -e "$STATE" ] || [ "$MODE" = silent ]; then
  : >"$STATE"
  exit 1
fi
cat "$CASE/expected.out"
cat "$CASE/expected.err" >&2
exit 1
