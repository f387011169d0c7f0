// The settings of the outside services: addresses, ids and keys. They come from three places, each
// over the one before:
//   1. the defaults, "settings.json" in the content folder, shipped with the game;
//   2. "settings.json" in the data folder, the studio's or the player's own (optional);
//   3. the environment: BAYLINE_ANALYTICS_KEY and BAYLINE_ANALYTICS_SECRET win over both files.
// Every key may be left out of a file; a key of the wrong type or out of range is named in one
// log line and the value below it stays. A file that is not JSON (a half-written one, say) is
// named in one log line and left as it is, and the values below it stay. Only a regular file of
// at most 64 KiB is read, so a FIFO or a device in its place never holds up the start; files are
// read through SDL's file streams (asset_read.h), so on a phone the defaults come from the app's
// package.
//
//   key                     type            meaning
//   ad_switch_url           string          the remote ad switch list (GET); empty: not fetched
//   ad_service_game_id      string          the engine ad service's game id
//   banner_placement        string          ad network placement ids
//   interstitial_placement  string
//   rewarded_placement      string
//   analytics_game_key      string          the analytics game key
//   analytics_secret_key    string          signs analytics batches; never logged
//   collector_url           string          where analytics batches go (POST); empty: nothing sent
//   ads_fill_rate           number 0..1     the house ad network: share of loads that fill
//   ads_offline             boolean         the house ad network: every load fails as offline
//   ads_min_interval_s      number >= 0     the house adverts: no interstitial within this many seconds
//                                           of the last full-screen advert closing; 0: no cap
//   hud_safe_margin_mm      number 0..20    the screen's own: kept clear at both ends of its long
//                                           side (a phone's cut-out, rounded corners), where the
//                                           screen's DPI is known (BAYLINE_DPI where it is not)
//
// The secret key is held in memory only: it is never logged, and nothing here writes a file.
// An "analytics-settings.json" of an older version ({"game_key", "secret_key"}) in the data folder
// still supplies the two analytics keys that settings.json leaves unset, with a log line asking
// for the keys to move.
#pragma once
#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace bl {

struct Settings {
  static constexpr const char* kFileName = "settings.json";
  static constexpr const char* kLegacyAnalyticsFileName = "analytics-settings.json";
  static constexpr std::size_t kMaxFileBytes = 64 * 1024;

  std::string ad_switch_url;
  std::string ad_service_game_id;
  std::string banner_placement;
  std::string interstitial_placement;
  std::string rewarded_placement;
  std::string analytics_game_key;
  std::string analytics_secret_key;  // never logged
  std::string collector_url;
  double ads_fill_rate = 1.0;
  bool ads_offline = false;
  double ads_min_interval_s = 60.0;
  double hud_safe_margin_mm = 0.0;
};

// The settings of this run: `defaults_file` (content/settings.json), then settings.json in
// `data_folder` (empty path: none), then the environment. Logs one summary line that names where
// each secret came from but never its value.
Settings load_settings(const std::filesystem::path& defaults_file, const std::filesystem::path& data_folder);

// Reads one settings file onto `settings`; false (with its log line) when the file is missing,
// unreadable or not a JSON object, in which case `settings` is unchanged.
bool apply_settings_file(const std::filesystem::path& file, Settings& settings, bool missing_is_quiet);

// Applies the keys of one JSON object onto `settings`, a log line for each key that does not fit;
// `source` names the file in those lines. Returns how many keys were taken.
int apply_settings_json(const nlohmann::json& object, const std::string& source, Settings& settings);

}  // namespace bl
