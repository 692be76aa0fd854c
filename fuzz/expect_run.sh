#!/bin/sh
# Runs a command and judges how it ended, for the checks of the fuzz builds:
#   expect_run.sh CODE MUST MUST_NOT COMMAND [ARG...]
# passes when COMMAND exits with CODE and its output (both streams) has a line
# matching the extended regular expression MUST and none matching MUST_NOT
# (either may be empty: no such check).
code="$1" must="$2" must_not="$3"
shift 3
out="$("$@" 2>&1)"
rc=$?
printf '%s\n' "$out"
if [ "$rc" -ne "$code" ]; then
  echo "expect_run: exit code $rc, expected $code" >&2
  exit 1
fi
if [ -n "$must" ] && ! printf '%s\n' "$out" | grep -Eq -- "$must"; then
  echo "expect_run: no line matches: $must" >&2
  exit 1
fi
if [ -n "$must_not" ] && printf '%s\n' "$out" | grep -Eq -- "$must_not"; then
  echo "expect_run: a line matches: $must_not" >&2
  exit 1
fi
exit 0
