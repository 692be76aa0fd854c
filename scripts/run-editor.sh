#!/usr/bin/env bash
# Installs what is missing, builds the editor and starts it in the current folder.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVE_BUILD_TESTS=OFF -DVE_BUILD_BENCH=OFF >/dev/null
cmake --build "$here/build-release" --target vantorel
exec "$here/build-release/vantorel" "$@"
