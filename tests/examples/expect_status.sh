#!/bin/sh
# Runs a program and checks how it ended: its exit status, and optionally how many lines it
# wrote to standard error and a text its standard output must hold.
# Usage: expect_status.sh STATUS STDERR_LINES|- STDOUT_TEXT|- PROGRAM [ARG]...
expected=$1 lines=$2 text=$3
shift 3
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
"$@" >"$out" 2>"$err"
status=$?
fail=0
if [ "$status" -ne "$expected" ]; then
  echo "exit status $status, expected $expected" >&2
  fail=1
fi
if [ "$lines" != "-" ] && [ "$(wc -l <"$err")" -ne "$lines" ]; then
  echo "standard error has $(wc -l <"$err") lines, expected $lines" >&2
  fail=1
fi
if [ "$text" != "-" ] && ! grep -qF -- "$text" "$out"; then
  echo "standard output lacks '$text'" >&2
  fail=1
fi
if [ "$fail" -ne 0 ]; then
  echo "--- stdout" >&2; cat "$out" >&2
  echo "--- stderr" >&2; cat "$err" >&2
fi
exit "$fail"
