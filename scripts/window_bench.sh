#!/usr/bin/env bash
# The window's frame rate at 1280x720 under SDL's offscreen driver (software GL, llvmpipe), on two
# cores and on all of them, split into logic + physics, scene and UI drawing, with the run's peak
# memory. Extra arguments go to the bench (the number of frames per figure). BENCH_CORES names the
# two cores (0,1 unless set), so that a machine shared with other work can keep two for it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
export SDL_VIDEODRIVER=offscreen
cores="${BENCH_CORES:-0,1}"
echo "== two cores (taskset -c $cores)"
LP_NUM_THREADS=2 taskset -c "$cores" "$root/build/bench/bench_window_bench" "$@"
echo "== all cores ($(nproc))"
"$root/build/bench/bench_window_bench" "$@"
