#!/usr/bin/env bash
# The fuzz targets (fuzz/): libFuzzer builds in build-fuzz/ (clang, sanitizers),
# replay builds in build-replay/ (no sanitizers, run under valgrind).
#   scripts/fuzz.sh --list                       the targets
#   scripts/fuzz.sh --corpus                     every target over its corpus once, both ways (what CI runs)
#   scripts/fuzz.sh TARGET SECONDS [WORKERS]     fuzz one target (WORKERS processes, default 1, at most 4)
#   scripts/fuzz.sh --replay TARGET [FOLDER...]  replay folders (default: all the target's inputs) under valgrind
# A long run keeps the inputs it finds in build-fuzz/corpus/TARGET/ and what it
# breaks in build-fuzz/findings/TARGET/. Keep a finding by fixing the code and
# adding the input to fuzz/corpus/TARGET/.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/phases.sh
. "$here/scripts/phases.sh"
fuzz="$here/build-fuzz"
replay="$here/build-replay"
# CMAKE_BUILD_PARALLEL_LEVEL limits the cores, as it does for cmake --build.
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

usage() { sed -n '4,7p' "$0" >&2; exit 2; }

build_fuzz() {
  command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is missing (scripts/install-deps.sh)" >&2; exit 2; }
  # clang's own tools run under the sanitizer flags while configuring.
  ASAN_OPTIONS=detect_leaks=0 CC=clang CXX=clang++ \
    cmake -S "$here" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVE_FUZZ=libfuzzer >/dev/null
  ASAN_OPTIONS=detect_leaks=0 cmake --build "$fuzz" -j"$jobs"
}

build_replay() {
  command -v valgrind >/dev/null || { echo "fuzz.sh: valgrind is missing (scripts/install-deps.sh)" >&2; exit 2; }
  cmake -S "$here" -B "$replay" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVE_FUZZ=replay >/dev/null
  cmake --build "$replay" -j"$jobs"
}

case "${1:-}" in
  --list)
    build_fuzz >/dev/null
    cat "$fuzz/fuzz/targets"
    ;;
  --corpus)
    phase "build (fuzz, clang)" build_fuzz
    phase "build (replay)" build_replay
    phase "fuzz corpus (sanitizers)" ctest --test-dir "$fuzz" --output-on-failure -j"$jobs" --no-tests=error
    phase "valgrind replay" ctest --test-dir "$replay" --output-on-failure -j"$jobs" --no-tests=error
    ;;
  --replay)
    target="${2:-}"
    [ -n "$target" ] || usage
    build_replay
    folders=("${@:3}")
    if [ ${#folders[@]} -eq 0 ]; then
      mapfile -t folders < "$replay/fuzz/$target.corpus"
      # The inputs a long run kept, when it kept any.
      if [ -n "$(ls -A "$fuzz/corpus/$target" 2>/dev/null)" ]; then folders+=("$fuzz/corpus/$target"); fi
    fi
    # The replay fails on a path that names nothing, an empty folder or an
    # input it cannot read, as valgrind does on a memory error.
    valgrind -q --error-exitcode=1 --leak-check=no "$replay/fuzz/$target" "${folders[@]}" 2>"$replay/$target.replay.log" \
      || { grep -E -B2 -A20 "==[0-9]+==|^replay: " "$replay/$target.replay.log" | head -60; exit 1; }
    echo "no errors (log: $replay/$target.replay.log)"
    ;;
  ""|-*)
    usage
    ;;
  *)
    target="$1"
    seconds="${2:-}"
    [ -n "$seconds" ] || usage
    workers="${3:-1}"
    if [ "$workers" -gt 4 ]; then workers=4; fi
    build_fuzz
    bin="$fuzz/fuzz/$target"
    [ -x "$bin" ] || { echo "fuzz.sh: no target $target" >&2; exit 2; }
    mapfile -t seeds < "$fuzz/fuzz/$target.corpus"
    work="$fuzz/corpus/$target"
    findings="$fuzz/findings/$target"
    mkdir -p "$work" "$findings"
    dict=()
    if [ -f "$here/fuzz/$target.dict" ]; then dict=(-dict="$here/fuzz/$target.dict"); fi
    parallel=()
    if [ "$workers" -gt 1 ]; then parallel=(-fork="$workers"); fi
    # New inputs go to the first folder, the work corpus; the seeds are only read.
    exec "$bin" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
      -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" "${dict[@]}" "${parallel[@]}" \
      "$work" "${seeds[@]}"
    ;;
esac
