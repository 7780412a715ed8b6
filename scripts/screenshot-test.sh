#!/usr/bin/env bash
# Draws the gallery and the garage's screens in a real window under Xvfb (Mesa's software
# renderer) and checks chosen pixels and the window's input and pause handling. The PNGs stay in
# BUILD_DIR/screenshots for a look. Usage: scripts/screenshot-test.sh [BUILD_DIR]
# (default: build-release, the tree scripts/test builds first)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-build-release}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
bin="$build/tests/engine/render/test_render_screenshot"
if [ ! -x "$bin" ]; then
  echo "lanefire: $bin is not built" >&2
  exit 1
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "lanefire: xvfb-run is missing (apt-get install xvfb xauth)" >&2
  exit 1
fi
# Mesa's and D-Bus's own allocations outlive the process; leaks of our code are checked by the
# headless render tests under the sanitizers.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
out="$build/screenshots"
mkdir -p "$out"
LANEFIRE_SCREENSHOT_DIR="$out" LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$bin"
LANEFIRE_SCREENSHOT_DIR="$out" LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy \
  xvfb-run -a -s "-screen 0 1280x1280x24" "$build/tests/scenario/test_scenario" \
  --gtest_filter='*GarageScreenshot*:WholeGameScreenshot*:*RunScreenshot*:BossFightScreenshot*:FeelScreenshot*:ReplayScreenshot*'
echo "lanefire: gallery, garage, whole-game, run, boss fight and feel screenshots in $out; a windowed game replayed" >&2
