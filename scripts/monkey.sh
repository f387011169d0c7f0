#!/usr/bin/env bash
# The long monkey: a million events (or $1) of random taps and drive inputs from seed $2 (default
# 1) on the headless game, with the invariants checked after each. A failure prints the seed and a
# script that replays it, and leaves the script in the run's data folder.
#
#   bash scripts/monkey.sh [EVENTS] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
events="${1:-1000000}"
seed="${2:-1}"
[ -x build/bayline ] || bash scripts/build.sh
data="$(mktemp -d "${TMPDIR:-/tmp}/bayline-monkey-XXXXXX")"
echo "monkey: $events events from seed $seed, data in $data"
build/bayline --headless --monkey "$events" --seed "$seed" --data-dir "$data" 2>"$data/stderr.log" || {
  grep -v '^\[info\]' "$data/stderr.log" | tail -n 20
  echo "monkey: the replay script is $data/monkey-replay.script"
  exit 1
}
rm -rf "$data"
