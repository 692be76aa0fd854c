#!/usr/bin/env bash
# Installs what is missing, builds the editor and the example library, and
# starts the editor in the working folder work/, which holds the example library.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVE_BUILD_TESTS=OFF -DVE_BUILD_BENCH=OFF >/dev/null
cmake --build "$here/build-release" --target vantorel example_library
work="$here/work"
mkdir -p "$work"
# A newer example library from the build replaces the one in the working
# folder; one saved there since is kept.
cp -u "$here/build-release/LibraryExamples.eff" "$work/"
# Paths given on the command line still name the files they named here.
args=()
for a in "$@"; do
  if [[ "$a" != /* && -e "$a" ]]; then args+=("$(realpath "$a")"); else args+=("$a"); fi
done
cd "$work"
exec "$here/build-release/vantorel" "${args[@]+"${args[@]}"}"
