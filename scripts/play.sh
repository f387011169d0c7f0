#!/usr/bin/env bash
# Installs what is missing, builds, and plays the game in a window. Extra arguments go to the game
# (try --help). With no display to open a window on, it runs the headless demo walk instead,
# which prints what a player would see at each stop.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ $# -gt 0 ]; then
  exec "$root/build/bayline" "$@"
fi
status=0
"$root/build/bayline" || status=$?
if [ "$status" -eq 2 ]; then
  echo "play.sh: no window could open; here is the headless demo walk instead" >&2
  data="${BAYLINE_DATA_DIR:-$(mktemp -d)}"
  exec "$root/build/bayline" --headless --data-dir "$data" --script "$root/scripts/demo.script"
fi
exit "$status"
