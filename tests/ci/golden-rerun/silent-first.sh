#!/bin/sh
# A program for check.sh: its first run (no file $STATE yet) writes nothing
# of its own and ends with 1: nothing at all, or with MODE "loader" Wine's
# loader assertion alone. A later run writes the case's expected output and
# errors, unless MODE is "silent", when every run writes nothing.
if [ ! -e "$STATE" ] || [ "$MODE" = silent ]; then
  : >"$STATE"
  if [ "$MODE" = loader ]; then
    echo "Inconsistency detected by ld.so: dl-fini.c: 87: _dl_fini: Assertion \`i < nloaded' failed!" >&2
  fi
  exit 1
fi
cat "$CASE/expected.out"
cat "$CASE/expected.err" >&2
exit 1
