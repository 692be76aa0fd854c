#!/usr/bin/env bash
# scripts/ctest-failures.sh over a ctest run's logs: only a test that passed
# and then met LeakSanitizer's tracer crash is run again; every other failure
# fails the run, and a run that left no record fails too.
set -euo pipefail
sorter="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
logs="$dir/Testing/Temporary"
mkdir -p "$logs"

# One test's block of LastTest.log: block NUMBER NAME RESULT, its output on stdin.
block() {
  printf '%s/9 Testing: %s\n%s/9 Test: %s\nCommand: "tests/app_gui_tests" "--gtest_filter=%s"\n' "$1" "$2" "$1" "$2" "$2"
  printf 'Output:\n----------------------------------------------------------\n'
  cat
  printf '<end of output>\nTest time =   1.00 sec\n----------------------------------------------------------\n%s\n\n' "$3"
}
tracer='Tracer caught signal 11: addr=0x0 pc=0x55d0c0a1b2c3 sp=0x7f0000001000
==4242==LeakSanitizer has encountered a fatal error.'
{
  block 1 Gui.Passed "Test Passed." <<<"[  PASSED  ] 1 test."
  block 3 Gui.CrashedAfterPassing "Test Failed." <<<"[  PASSED  ] 1 test.
$tracer"
  block 5 Gui.FailedAndCrashed "Test Failed." <<<"[  FAILED  ] Gui.FailedAndCrashed
$tracer"
  block 8 Gui.Failed "Test Failed." <<<"[  FAILED  ] Gui.Failed"
  block 9 Gui.TimedOut "Test Failed." <<<"[ RUN      ] Gui.TimedOut"
} >"$logs/LastTest.log"
printf '3:Gui.CrashedAfterPassing\n5:Gui.FailedAndCrashed\n8:Gui.Failed\n9:Gui.TimedOut\n' >"$logs/LastTestsFailed.log"

expected='rerun Gui.CrashedAfterPassing
fail Gui.FailedAndCrashed
fail Gui.Failed
fail Gui.TimedOut'
actual="$("$sorter" "$dir")"
if [ "$actual" != "$expected" ]; then
  printf 'sorted as:\n%s\nexpected:\n%s\n' "$actual" "$expected" >&2
  exit 1
fi

rm "$logs/LastTestsFailed.log"
if "$sorter" "$dir" >/dev/null; then
  echo "a run without a record of its failures was sorted" >&2
  exit 1
fi
echo "ok"
