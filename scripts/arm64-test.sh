#!/usr/bin/env bash
# The same run on arm64: cross-builds the game for arm64 (Debian's g++-aarch64-linux-gnu and
# the arm64 libraries through multiarch; Bullet compiled from Debian's source package, whose
# arm64 library would fuse multiply-adds), without a window (LANEFIRE_WINDOW off), into
# build-arm64, and runs under qemu-user what must give the same bits as on x86-64: the maths
# functions' results, the golden runs (tests/scenario/determinism_golden.txt) and their replays.
# Skipped, saying why, where the cross compiler or the arm64 libraries cannot be installed or
# Bullet's source package cannot be fetched; LANEFIRE_SKIP_ARM64=1 skips it on purpose.
# Usage: scripts/arm64-test.sh
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$LANEFIRE_ROOT"
build=${LANEFIRE_ARM64_BUILD:-build-arm64}

if [ "${LANEFIRE_SKIP_ARM64:-0}" = "1" ]; then
  echo "lanefire: arm64 test skipped (LANEFIRE_SKIP_ARM64=1)" >&2
  exit 0
fi
if ! (lanefire_add_architecture arm64 && lanefire_install_packages "${LANEFIRE_ARM64_PACKAGES[@]}"); then
  echo "lanefire: arm64 test SKIPPED: the cross compiler or the arm64 libraries are missing and" \
       "could not be installed (apt-get install ${LANEFIRE_ARM64_PACKAGES[*]})" >&2
  exit 0
fi
if ! (lanefire_fetch_sources "$build/deps" bullet); then
  echo "lanefire: arm64 test SKIPPED: Debian's source package of bullet could not be fetched" \
       "(apt-get source, above), and the arm64 build compiles it" >&2
  exit 0
fi
cmake -S "$LANEFIRE_ROOT" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$LANEFIRE_ROOT/cmake/aarch64-linux-gnu.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DLANEFIRE_WINDOW=OFF -DLANEFIRE_BENCH=OFF -DLANEFIRE_TESTS=ON \
  -DLANEFIRE_WERROR="${LANEFIRE_WERROR:-OFF}" \
  -DLANEFIRE_BULLET_SOURCE="$(cd "$build/deps/bullet" && pwd)" >&2
cmake --build "$build" --parallel "$LANEFIRE_JOBS" --target lanefire test_services test_scenario >&2

run() { qemu-aarch64 "$@"; }
echo "lanefire: on arm64 ($(qemu-aarch64 --version | head -n 1))" >&2
run "$build/tests/engine/services/test_services" --gtest_filter="MathFunctions.*"
# The golden runs, one process each as ctest would run them, side by side.
pids=()
for map in City Desert Jungle; do
  run "$build/tests/scenario/test_scenario" --gtest_filter="*GoldenRun*/$map" \
    >"$build/golden-$map.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then failed=1; fi
done
for map in City Desert Jungle; do
  grep -E "^\[  (PASSED|FAILED) |differs from the golden" "$build/golden-$map.log" | sed "s/^/$map: /" >&2
done
[ "$failed" = 0 ] || { echo "lanefire: arm64 golden runs FAILED (logs in $build)" >&2; exit 1; }
echo "lanefire: arm64 gives the golden runs' bits" >&2
