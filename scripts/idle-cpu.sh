#!/usr/bin/env bash
# How much of a core the idle editor uses: the Release editor starts under
# Xvfb in an empty working folder with the example library switched off (an
# empty library, nothing playing), is left alone to settle, and its CPU time
# and context switches are read from /proc over a quiet period.
#
#   scripts/idle-cpu.sh [seconds, default 30] [editor, default build-release/vantorel]
#
# Builds the Release editor first when the second argument is not given.
set -euo pipefail

# Inside the X server: starts the editor, waits for the splash to go and the
# window to settle, then samples /proc.
if [[ "${1:-}" == --inside ]]; then
  editor="$2" seconds="$3"
  "$editor" >editor.log 2>&1 &
  pid=$!
  sleep 8
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "the editor did not start:" >&2
    cat editor.log >&2
    exit 1
  fi
  # CPU ticks (utime + stime, fields 14 and 15) and context switches of all threads.
  sample() {
    local ticks switches=0 task
    ticks="$(cut -d')' -f2- "/proc/$pid/stat" | awk '{print $12 + $13}')"
    for task in /proc/"$pid"/task/*; do
      switches=$((switches + $(awk '/^(voluntary|nonvoluntary)_ctxt_switches/ {n += $2} END {print n}' "$task/status")))
    done
    echo "$ticks $switches"
  }
  read -r ticks0 switches0 < <(sample)
  sleep "$seconds"
  read -r ticks1 switches1 < <(sample)
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v t="$((ticks1 - ticks0))" -v hz="$(getconf CLK_TCK)" -v s="$seconds" -v w="$((switches1 - switches0))" 'BEGIN {
    printf "idle editor over %d s: %.2f %% of a core (%.2f s of CPU), %.0f context switches per second\n",
      s, 100 * t / hz / s, t / hz, w / s }'
  exit 0
fi

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-30}"
editor="${2:-}"
if [[ -z "$editor" ]]; then
  cmake -S "$here" -B "$here/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVE_BUILD_TESTS=OFF -DVE_BUILD_BENCH=OFF >/dev/null
  cmake --build "$here/build-release" --target vantorel >/dev/null
  editor="$here/build-release/vantorel"
fi
editor="$(realpath "$editor")"
work="$(mktemp -d /tmp/ve-idle-cpu.XXXXXX)"
trap 'rm -rf "$work"' EXIT
printf 'examplelibrarystartup=0\r\n' >"$work/config.ini"
cd "$work"
NO_AT_BRIDGE=1 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$here/scripts/idle-cpu.sh" --inside "$editor" "$seconds"
