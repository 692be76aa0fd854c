#!/usr/bin/env bash
# The libFuzzer targets (fuzz/), built with clang in build-fuzz/.
#   scripts/fuzz.sh --list                       the targets
#   scripts/fuzz.sh --corpus                     every target over its corpus once (what CI runs)
#   scripts/fuzz.sh TARGET SECONDS [WORKERS]     fuzz one target (WORKERS processes, default 1, at most 4)
# A long run keeps the inputs it finds in build-fuzz/corpus/TARGET/ and what it
# breaks in build-fuzz/findings/TARGET/. Keep a finding by fixing the code and
# adding the input to fuzz/corpus/TARGET/ (or to the target's seed folder).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build-fuzz"

if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is not installed (scripts/install-deps.sh installs it)" >&2
  exit 2
fi

# clang's own tools run under the sanitizer flags while configuring.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVE_FUZZ=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
unset ASAN_OPTIONS

case "${1:-}" in
  --list)
    cat "$build/fuzz/targets"
    ;;
  --corpus)
    ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --no-tests=error
    ;;
  ""|-*)
    sed -n '2,8p' "$0" >&2
    exit 2
    ;;
  *)
    target="$1"
    seconds="${2:?how many seconds?}"
    workers="${3:-1}"
    if [ "$workers" -gt 4 ]; then workers=4; fi
    bin="$build/fuzz/$target"
    [ -x "$bin" ] || { echo "fuzz.sh: no target $target" >&2; exit 2; }
    mapfile -t seeds < "$build/fuzz/$target.corpus"
    work="$build/corpus/$target"
    findings="$build/findings/$target"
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
