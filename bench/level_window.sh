#!/usr/bin/env bash
# The program's start and the level scene in a real window under Xvfb on two threads of Mesa's
# llvmpipe, at 540x960: time to the first picture, the level's load and first frame, the frame
# rate and processor time per frame on each quality level, and the peak resident memory beside
# the same steps run headless (no GL driver). Medians of RUNS runs (default 5).
# Usage: bench/level_window.sh [BUILD_DIR] [RUNS] [FRAMES]   (BUILD_DIR defaults to build-release)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-build-release}
runs=${2:-5}
frames=${3:-300}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
bin="$build/bench/lanefire_level_window"
[ -x "$bin" ] || { echo "lanefire: $bin is not built" >&2; exit 1; }
out=$(mktemp)
for _ in $(seq "$runs"); do
  LP_NUM_THREADS=2 LIBGL_ALWAYS_SOFTWARE=1 \
    xvfb-run -a -s '-screen 0 1080x1920x24' "$bin" --frames "$frames" 2>/dev/null | tail -n 1 >>"$out"
  "$bin" --headless --frames "$frames" 2>/dev/null | tail -n 1 >>"$out"
done
python3 - "$out" <<'PY'
import json, statistics, sys
rows = [json.loads(line) for line in open(sys.argv[1]) if line.strip()]
window = [r for r in rows if not r["headless"]]
headless = [r for r in rows if r["headless"]]
med = lambda values: statistics.median(values)
for key in ("first_picture_ms", "backends_ms", "startup_to_picture_ms", "startup_first_frame_ms",
            "level_load_ms",
            "level_first_frame_ms", "peak_rss_mb"):
    print(f"median {key}: {med(r[key] for r in window):.1f}")
print(f"median peak_rss_mb headless (no GL driver): {med(r['peak_rss_mb'] for r in headless):.1f}")
for q, name in (("0", "Low"), ("1", "Medium"), ("2", "High")):
    got = [r["quality"][q] for r in window if q in r["quality"]]
    if got:
        print(f"median {name}: {med(g['fps'] for g in got):.1f} fps, "
              f"{med(g['process_cpu_ms'] for g in got):.2f} ms of processor time per frame "
              f"({med(g['main_cpu_ms'] for g in got):.2f} on the main thread), "
              f"{max(g.get('allocs', 0) for g in got)} heap allocations in its frames (from the level's start)")
PY
rm -f "$out"
