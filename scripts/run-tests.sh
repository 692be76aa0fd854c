#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test (display tests under one Xvfb), then every fuzz target over
# its corpus (clang, build-fuzz/; valgrind, build-replay/). Exits non-zero when
# anything fails, and ends with the time each phase took.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/phases.sh
. "$here/scripts/phases.sh"
VE_PHASE_TIMES="$(mktemp)"
export VE_PHASE_TIMES  # scripts/fuzz.sh notes its phases there too
trap 'print_phase_times "$SECONDS"; rm -f "$VE_PHASE_TIMES"' EXIT

build="$here/build-tests"
# CMAKE_BUILD_PARALLEL_LEVEL limits the cores, as it does for cmake --build.
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24")
export NO_AT_BRIDGE=1

build_tests() {
  # The benchmarks are built once, in Release, as the README builds them.
  # -O1 with line tables only: the heavy test files compile in about half the
  # time of -O2 -g, and the sanitizers' reports still name file and line.
  local flags="-O1 -g1 -DNDEBUG"
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVE_SANITIZE=ON -DVE_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags"
  cmake --build "$build" -j"$jobs"
}

# A failed test fails the run. One failure alone gets a second run:
# LeakSanitizer's exit-time tracer can crash ("Tracer caught signal 11") after
# a test passed, when many processes share few cores; the tests it hit are
# named, and they must pass the second time.
run_tests() {
  "${xvfb[@]}" glxinfo -B | grep -E "OpenGL renderer|OpenGL version" || true
  rm -f "$build/Testing/Temporary/LastTestsFailed.log" "$build/Testing/Temporary/LastTest.log"
  local rc=0
  timeout 2400 "${xvfb[@]}" ctest --test-dir "$build" --output-on-failure --timeout 300 -j"$jobs" \
    --no-tests=error || rc=$?
  [ "$rc" -eq 0 ] && return 0
  local sorted
  if [ "$rc" -eq 124 ] || ! sorted="$("$here/scripts/ctest-failures.sh" "$build")"; then
    echo "run-tests: the tests did not finish (exit code $rc)" >&2
    return 1
  fi
  if grep -q '^fail ' <<<"$sorted"; then
    echo "run-tests: these tests failed:" >&2
    sed -n 's/^fail /  /p' <<<"$sorted" >&2
    if grep -q '^rerun ' <<<"$sorted"; then
      echo "run-tests: and LeakSanitizer's tracer crashed after these passed:" >&2
      sed -n 's/^rerun /  /p' <<<"$sorted" >&2
    fi
    return 1
  fi
  echo "run-tests: LeakSanitizer's tracer crashed after these tests passed; running them once more:" >&2
  sed -n 's/^rerun /  /p' <<<"$sorted" >&2
  if ! timeout 1200 "${xvfb[@]}" ctest --test-dir "$build" --output-on-failure --timeout 300 -j"$jobs" \
    --rerun-failed; then
    echo "run-tests: they failed again" >&2
    return 1
  fi
}

phase deps "$here/scripts/install-deps.sh"
phase "build (sanitizers)" build_tests
phase tests run_tests
# The README's benchmark build, its commands as written there (from the top
# folder, in build-bench/), then one short pass; figures are not judged here.
bench_build() {
  cd "$here"
  local line
  for line in "cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release" \
              "cmake --build build-bench --target ve_bench"; do
    grep -qxF "    $line" README.md || { echo "run-tests: README.md no longer shows: $line" >&2; return 1; }
    $line
  done
}
phase "benchmark build (Release)" bench_build
phase "benchmark pass" "$here/build-bench/bench/ve_bench" --benchmark_filter='BM_EngineUpdate/alive:1000/' >/dev/null
# The engine's tests once more with its portable form in place of SSE
# (VE_PORTABLE_SIMD): the same results, golden hashes included.
portable_engine_tests() {
  cmake -S "$here" -B "$here/build-portable" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVE_PORTABLE_SIMD=ON \
    -DVE_BUILD_BENCH=OFF >/dev/null
  cmake --build "$here/build-portable" -j"$jobs" --target engine_tests
  "$here/build-portable/tests/engine_tests" --gtest_brief=1
}
phase "engine tests (portable)" portable_engine_tests
# Each fuzz target over its corpus once, under the sanitizers and under
# valgrind: deterministic, a few seconds (it notes its own phases).
"$here/scripts/fuzz.sh" --corpus
