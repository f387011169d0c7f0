#!/usr/bin/env bash
# Renders the README's screenshots from the real game: main menu, showroom (every class), garage
# panels, level page, a level of each kind being driven, level complete and a crash, and the adverts
# (banner, interstitial, rewarded video), into docs/screenshots/ (or the folder given). Runs the
# window under SDL's offscreen driver (software GL, llvmpipe), so no display is needed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/docs/screenshots}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
sed "s|OUT/|$out/|g" "$root/scripts/screenshots.script" >"$data/shots.script"
SDL_VIDEODRIVER=offscreen "$root/build/bayline" --window 1280x720 --seed 1 --data-dir "$data" \
  --script "$data/shots.script" 2>"$data/log.txt" || { cat "$data/log.txt" >&2; exit 1; }
# The adverts, on screen as a player sees them, in a fresh data folder of their own.
mkdir -p "$data/ads"
# No frequency cap there: each step of the tour brings up the advert it asks for.
printf '{"ads_min_interval_s": 0}\n' >"$data/ads/settings.json"
sed "s|OUT/|$out/|g" "$root/scripts/ad_screenshots.script" >"$data/ads.script"
SDL_VIDEODRIVER=offscreen "$root/build/bayline" --window 1280x720 --seed 1 --data-dir "$data/ads" --ads \
  --script "$data/ads.script" 2>"$data/ads-log.txt" || { cat "$data/ads-log.txt" >&2; exit 1; }
# A 20:9 phone: 2400x1080 at 405 dpi, a 4 mm safe margin, in a data folder of its own.
mkdir -p "$data/phone"
echo '{"hud_safe_margin_mm": 4}' >"$data/phone/settings.json"
sed "s|OUT/|$out/|g" "$root/scripts/phone_screenshots.script" >"$data/phone.script"
BAYLINE_DPI=405 SDL_VIDEODRIVER=offscreen "$root/build/bayline" --window 2400x1080 --seed 1 --data-dir "$data/phone" \
  --script "$data/phone.script" 2>"$data/phone-log.txt" || { cat "$data/phone-log.txt" >&2; exit 1; }
ls "$out"/*.png
