#!/usr/bin/env bash
# The whole test run: install what is missing, build, run every test, then again under the address
# and undefined-behaviour sanitizers. Exits non-zero on the first failure.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"

"$root/scripts/install-deps.sh"

echo "== build"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== tests"
ctest --test-dir "$root/build" -j "$jobs" --output-on-failure

echo "== build (address + undefined sanitizers)"
"$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DBAYLINE_SANITIZE=ON -DBAYLINE_BENCH=OFF
echo "== tests (address + undefined sanitizers)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build-asan" -j "$jobs" --output-on-failure
