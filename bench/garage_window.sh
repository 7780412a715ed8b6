#!/usr/bin/env bash
# The garage in a real window under Xvfb on two threads of Mesa's llvmpipe: start-up to
# interactive (a fresh install, phase by phase) and the frame rate on Medium at 540x960, the
# median of RUNS runs (default 7). Usage: bench/garage_window.sh [BUILD_DIR] [RUNS]
# (BUILD_DIR defaults to build-release, as scripts/bench makes it).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-build-release}
runs=${2:-7}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
bin="$build/bench/lanefire_garage_window"
[ -x "$bin" ] || { echo "lanefire: $bin is not built" >&2; exit 1; }
out=$(mktemp)
for _ in $(seq "$runs"); do
  LP_NUM_THREADS=2 LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy \
    xvfb-run -a -s '-screen 0 1080x1920x24' "$bin" --quality 1 --frames 300 2>/dev/null |
    tail -n 1 >>"$out"
done
cat "$out"
python3 - "$out" <<'PY'
import json, statistics, sys
rows = [json.loads(line) for line in open(sys.argv[1]) if line.strip()]
for key in ("before_main_ms", "window_audio_ui_ms", "data_content_ms", "garage_build_ms",
            "first_frame_ms", "interactive_ms", "fps"):
    print(f"median {key}: {statistics.median(r[key] for r in rows):.1f}")
PY
rm -f "$out"
