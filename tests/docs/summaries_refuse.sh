#!/bin/sh
# The reference check refuses a header whose operation has no summary of its own (a family's
# note above it does not count) or belongs to no family: Doxygen reads the fixture through the
# engine's filter, and scripts/docs-summaries must name both faults and fail.
# Usage: summaries_refuse.sh SOURCE_DIR
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  cat "$src/docs/Doxyfile"
  echo "INPUT = $src/docs/groups.dox $src/tests/docs/unsummarised.h"
  echo "FILE_PATTERNS = *.h *.dox"
  echo "INPUT_FILTER ="
  echo "FILTER_PATTERNS = *.h=$src/scripts/doxygen-filter"
  echo "STRIP_FROM_PATH = $src/tests/docs"
  echo "OUTPUT_DIRECTORY = $work"
  echo "GENERATE_HTML = NO"
  echo "GENERATE_XML = YES"
} | doxygen - >/dev/null 2>&1
"$src/scripts/docs-summaries" "$work/xml" 2>"$work/faults"
status=$?
fail=0
[ "$status" -eq 1 ] || { echo "docs-summaries ended with $status, expected 1" >&2; fail=1; }
for line in "vuDraw::Draw (family blits) has no summary of its own" "vuDraw::Loose belongs to no family"; do
  grep -qF "$line" "$work/faults" || { echo "no fault '$line'" >&2; fail=1; }
done
if grep -qF "DrawOpaque" "$work/faults"; then echo "DrawOpaque has its own summary" >&2; fail=1; fi
[ "$fail" -eq 0 ] || cat "$work/faults" >&2
exit "$fail"
