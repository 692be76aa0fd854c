#!/usr/bin/env bash
# The README's two pictures, made from a build: the editor playing the example
# library's "Magic Swirl" with a graph open on the "Graph" tab, and a sprite
# sheet of the example "Explosion" exported through the animation dialog (the
# export display test that records it keeps the sheet). Both are scaled down
# into docs/images/.
#   scripts/readme-shots.sh [BUILD]
# BUILD is a build folder of the editor with its tests; without it a Release
# build is configured in build-shots/. Needs xdotool and imagemagick
# (apt-get install xdotool imagemagick).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Inside the X server: starts the editor in the working folder, waits for the
# splash to go, clicks the tree and the attribute list, and grabs the window.
if [[ "${1:-}" == --inside ]]; then
  editor="$2" out="$3"
  ASAN_OPTIONS=detect_leaks=0 "$editor" >editor.log 2>&1 &
  pid=$!
  wid=""
  for _ in $(seq 1 60); do
    wid="$(xdotool search --onlyvisible --name '^Vantorel Editor' 2>/dev/null | head -1 || true)"
    [ -n "$wid" ] && break
    sleep 1
  done
  [ -n "$wid" ] || { echo "readme-shots: the editor did not show its window:" >&2; cat editor.log >&2; exit 1; }
  sleep 7  # the splash picture stays 5 seconds
  # Rows are 23 pixels apart in the window that config.ini sizes, with the
  # DejaVu fonts: the tree's third row, the attribute list's second.
  click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep 1; }
  click 96 135  # "Magic Swirl"
  xdotool key Right Down  # open it and choose its emitter "Stars"
  sleep 1
  click 310 157  # the attribute list; End shows its last rows
  xdotool key End
  sleep 1
  click 340 157  # "Size Overtime"
  sleep 3  # the swirl grows
  import -window "$wid" "$out"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  exit 0
fi

build="${1:-$here/build-shots}"
for tool in xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "readme-shots: $tool is missing (apt-get install xdotool imagemagick)" >&2; exit 2; }
done
if [[ -z "${1:-}" ]]; then
  "$here/scripts/install-deps.sh"
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVE_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target vantorel example_library export_gui_tests
build="$(realpath "$build")"

work="$(mktemp -d /tmp/ve-readme-shots.XXXXXX)"
trap 'rm -rf "$work"' EXIT
cp "$build/LibraryExamples.eff" "$work/"
# A window of a known size, and no automatic replay to restart the swirl.
printf 'WindowWidth=1100\r\nWindowHeight=740\r\nautoplay=0\r\n' >"$work/config.ini"
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24")
(cd "$work" && NO_AT_BRIDGE=1 "${xvfb[@]}" bash "$here/scripts/readme-shots.sh" --inside "$build/vantorel" "$work/editor.png")

test=ExportGuiTest.AnExampleEffectExportsAnOpaqueSheetWithParticlesInEveryFrame
rm -f "$build/artefacts/example_explosion_sheet.png"
NO_AT_BRIDGE=1 "${xvfb[@]}" "$build/tests/export_gui_tests" --gtest_filter="$test" >"$work/test.log" 2>&1 \
  || { cat "$work/test.log" >&2; exit 1; }

images="$here/docs/images"
mkdir -p "$images"
# 256 colours keep each picture to a few tens of KB.
convert "$work/editor.png" -resize 640x -strip -dither FloydSteinberg -colors 255 PNG8:"$images/editor.png"
convert "$build/artefacts/example_explosion_sheet.png" -strip -dither FloydSteinberg -colors 255 PNG8:"$images/explosion-sheet.png"
ls -l "$images"
