#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test (display tests under one Xvfb), then every fuzz target over
# its corpus (clang, build-fuzz/). Exits non-zero when anything fails.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/install-deps.sh"
build="$here/build-tests"
jobs="$(nproc)"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVE_SANITIZE=ON
cmake --build "$build" -j"$jobs"
export NO_AT_BRIDGE=1
xvfb-run -a -s "-screen 0 1280x1024x24" glxinfo -B | grep -E "OpenGL renderer|OpenGL version" || true
# LeakSanitizer's exit-time tracer can crash ("Tracer caught signal 11") in a
# display test that passed, when many processes share few cores: a failed test
# gets one more run, and the rerun is named so that a flaky test stays visible.
if ! timeout 2400 xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$build" --output-on-failure --timeout 300 -j"$jobs" --no-tests=error; then
  echo "run-tests: rerunning the failed tests once:" >&2
  cat "$build/Testing/Temporary/LastTestsFailed.log" >&2 || true
  timeout 1200 xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$build" --output-on-failure --timeout 300 -j"$jobs" --rerun-failed
fi
# The benchmarks must still build and run (one short pass; figures are not judged here).
"$build/bench/ve_bench" --benchmark_min_time=0.01 --benchmark_filter='BM_RandomBetween' >/dev/null
# Each fuzz target over its corpus once, under the sanitizers and under
# valgrind: deterministic, a few seconds.
"$here/scripts/fuzz.sh" --corpus
