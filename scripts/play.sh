#!/usr/bin/env bash
# Installs what is missing, builds, and plays: for now a headless demo run that walks the menus and
# prints what a player would see. Extra arguments go to the game (try --help).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
data="${BAYLINE_DATA_DIR:-$(mktemp -d)}"
if [ $# -eq 0 ]; then
  exec "$root/build/bayline" --headless --data-dir "$data" --script "$root/scripts/demo.script"
fi
exec "$root/build/bayline" "$@"
