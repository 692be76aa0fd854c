#!/usr/bin/env bash
# Sorts the tests that failed in the last ctest run of a build folder:
#   scripts/ctest-failures.sh BUILD
# prints one line per failed test:
#   rerun NAME   the test passed and then LeakSanitizer's exit-time tracer
#                crashed ("Tracer caught signal 11"), which it does in a test
#                that passed when many processes share few cores
#   fail NAME    any other failure
# Exits 1 when ctest left no record of which tests failed.
set -euo pipefail
logs="$1/Testing/Temporary"
[ -s "$logs/LastTestsFailed.log" ] && [ -f "$logs/LastTest.log" ] || exit 1
# LastTestsFailed.log: "NUMBER:NAME" lines. LastTest.log: each test's block
# starts with "N/M Test: NAME" and holds its output.
awk '
  FNR == NR { sub(/^[0-9]+:/, ""); failed[$0] = 1; order[++n] = $0; next }
  /^[0-9]+\/[0-9]+ Test: / { name = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", name); next }
  /Tracer caught signal 11/ { tracer[name] = 1 }
  /^\[  PASSED  \] / { passed[name] = 1 }
  /^\[  FAILED  \] / { broken[name] = 1 }
  END {
    for (i = 1; i <= n; ++i) {
      t = order[i]
      print ((tracer[t] && passed[t] && !broken[t]) ? "rerun " : "fail ") t
    }
  }' "$logs/LastTestsFailed.log" "$logs/LastTest.log"
