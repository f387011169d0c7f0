#!/usr/bin/env bash
# The window's frame rate at 1280x720 under SDL's offscreen driver (software GL, llvmpipe), on two
# cores and on all of them, split into logic + physics, scene and UI drawing, with the run's peak
# memory. Extra arguments go to the bench (the number of frames per figure).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
export SDL_VIDEODRIVER=offscreen
echo "== two cores (taskset -c 0,1)"
LP_NUM_THREADS=2 taskset -c 0,1 "$root/build/bench/bench_window_bench" "$@"
echo "== all cores ($(nproc))"
"$root/build/bench/bench_window_bench" "$@"
