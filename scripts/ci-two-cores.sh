#!/usr/bin/env bash
# .ci/run as a small machine would run it: in a fresh clone of this
# repository's HEAD (commit first: changes not committed are not in it), in a
# temporary folder, on two cores only, without the compiler cache. Prints the
# phase times .ci/run ends with, and the whole time.
#   scripts/ci-two-cores.sh [CPUS]     CPUS for taskset, default the last two, e.g. 6,7
# The clone is removed when the run passed; after a failure it is kept with
# its log, ci.log.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cpus="${1:-}"
if [ -z "$cpus" ]; then
  n="$(nproc --all)"
  [ "$n" -ge 2 ] || { echo "ci-two-cores: this machine has fewer than two cores" >&2; exit 2; }
  cpus="$((n - 2)),$((n - 1))"
fi
commit="$(git -C "$here" rev-parse HEAD)"
work="$(mktemp -d "${TMPDIR:-/tmp}/ve_ci_two_cores_XXXXXX")"
git clone -q --no-checkout "$here" "$work/repo"
git -C "$work/repo" checkout -q --detach "$commit"
echo "ci-two-cores: .ci/run of $commit on cores $cpus in $work/repo (load now: $(cut -d' ' -f1-3 /proc/loadavg))"

start=$SECONDS
rc=0
CCACHE_DISABLE=1 taskset -c "$cpus" bash "$work/repo/.ci/run" >"$work/ci.log" 2>&1 || rc=$?
took=$((SECONDS - start))

sed -n '/^Phase times:/,$p' "$work/ci.log"
printf 'ci-two-cores: %s in %d:%02d (load at the end: %s)\n' "$([ "$rc" -eq 0 ] && echo green || echo "red (exit code $rc)")" \
  $((took / 60)) $((took % 60)) "$(cut -d' ' -f1-3 /proc/loadavg)"
if [ "$rc" -ne 0 ]; then
  tail -40 "$work/ci.log"
  echo "ci-two-cores: the clone and its log are kept in $work" >&2
  exit "$rc"
fi
rm -rf "$work"
