#!/usr/bin/env bash
# The whole test run: install what is missing, build, run every test, then again under the address
# and undefined-behaviour sanitizers. Exits non-zero on the first failure.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"

"$root/scripts/install-deps.sh"

# Line tables only (-g1): stack traces and the sanitizers' reports keep their files and lines, and
# the builds take a quarter less time than with full debug information.
echo "== build"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
echo "== tests"
ctest --test-dir "$root/build" -j "$jobs" --output-on-failure

echo "== build (address + undefined sanitizers)"
"$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1" \
  -DBAYLINE_SANITIZE=ON -DBAYLINE_BENCH=OFF
echo "== tests (address + undefined sanitizers)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build-asan" -j "$jobs" --output-on-failure
