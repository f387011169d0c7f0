/*
 * Builds one Settings value in layers. load_settings applies the defaults file, then the data
 * folder's settings.json, then the older analytics file, and last the two environment variables.
 * Both settings.json files go through read_object, which yields a JSON object or nothing, and then
 * apply_settings_json, which judges every key by itself, so one bad value does not cost the
 * others. Along the way key_from and secret_from record which layer supplied each analytics key;
 * they must change together with the fields, because the summary line reports them in place of the
 * values.
 */
#include "platform/settings/settings.h"

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/core/asset_read.h"
#include "platform/core/log.h"

namespace bl {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct TextKey {
  const char* name;
  std::string Settings::*field;
};

// Each row ties a JSON key to the member it fills, so the string settings share one type check and
// one assignment in apply_settings_json.
const TextKey kTextKeys[] = {
    {"ad_switch_url", &Settings::ad_switch_url},
    {"ad_service_game_id", &Settings::ad_service_game_id},
    {"banner_placement", &Settings::banner_placement},
    {"interstitial_placement", &Settings::interstitial_placement},
    {"rewarded_placement", &Settings::rewarded_placement},
    {"analytics_game_key", &Settings::analytics_game_key},
    {"analytics_secret_key", &Settings::analytics_secret_key},
    {"collector_url", &Settings::collector_url},
};

// An unknown key is quoted in the log by its first few characters, with anything unprintable
// escaped: a secret pasted in the key's place, or control characters, must not reach the log whole.
std::string key_for_log(const std::string& key) {
  constexpr std::size_t kShown = 16;
  std::string out;
  for (std::size_t k = 0; k < key.size() && k < kShown; ++k) {
    // Where char is signed, a byte above 0x7F would be negative, and the shift below would index
    // before the start of kHex.
    const unsigned char c = static_cast<unsigned char>(key[k]);
    // The quote and the backslash are escaped too, since the log puts the key in quotes. A newline
    // (0x0A) comes out as \x0a: 0x0A >> 4 is 0, and 0x0A & 15 is 10, the digit a.
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      out += char(c);
    } else {
      static const char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  // The limit counts bytes of the key, not of the output: 16 escaped bytes make 64 characters
  // before the dots.
  if (key.size() > kShown) out += "...";
  return out;
}

// Names only the kind of value, so a warning about a mistyped text key does not print what was in
// it.
const char* type_of(const json& v) {
  if (v.is_null()) return "null";
  if (v.is_boolean()) return "a boolean";
  if (v.is_number()) return "a number";
  if (v.is_string()) return "a string";
  if (v.is_array()) return "an array";
  return "an object";
}

// careful: the JSON parser's own message quotes the text where it stopped, which may be a secret,
// so a broken file is reported by name only.
bool read_object(const fs::path& file, json& out, bool missing_is_quiet) {
  std::string text, why;
  switch (read_asset(file, Settings::kMaxFileBytes, text, why)) {
    case FileRead::Ok: break;
    case FileRead::Missing:
      if (!missing_is_quiet) log_warn("settings: %s is missing; its values are not used", file.c_str());
      return false;
    default:
      log_warn("settings: %s cannot be read (%s); using the values before it and leaving the file as it is",
               file.c_str(), why.c_str());
      return false;
  }
  // With exceptions off, broken text gives a discarded value instead of a throw. `out` is
  // overwritten even then, so callers may use it only when this function returns true.
  out = json::parse(text, nullptr, /*allow_exceptions=*/false);
  // Valid JSON of another kind, such as [1, 2], is refused as well, because the callers look
  // values up by key.
  if (out.is_discarded() || !out.is_object()) {
    log_warn("settings: %s is not a JSON object (a broken or half-written file?); using the values before it "
             "and leaving the file as it is",
             file.c_str());
    return false;
  }
  return true;
}

// A variable that is set but empty counts as unset, so it cannot wipe a key read from a file. The
// pointer belongs to the environment; callers copy the text at once.
const char* env_or_null(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

}  // namespace

int apply_settings_json(const json& object, const std::string& source, Settings& s) {
  int taken = 0;
  for (const auto& [key, value] : object.items()) {
    bool known = false;
    for (const TextKey& k : kTextKeys) {
      if (key != k.name) continue;
      // Set before the type check, so that a known key with a wrong value gets its own warning and
      // not the unknown-key one as well.
      known = true;
      if (!value.is_string()) {
        log_warn("settings: %s: \"%s\" must be a string, not %s; it keeps its value", source.c_str(), k.name,
                 type_of(value));
      } else {
        // An empty string is taken like any other, so a later file can clear an address that an
        // earlier one set.
        s.*k.field = value.get<std::string>();
        ++taken;
      }
    }
    if (key == "ads_fill_rate") {
      known = true;
      // is_number must come first, as get<double> throws on other types. isfinite is needed for
      // NaN, which passes both range comparisons. The ends count: 0 and 1 are taken, 1.01 is
      // refused.
      if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0.0 ||
          value.get<double>() > 1.0) {
        // The temporary string from dump() lives until the end of this whole statement, so its
        // c_str() is still valid inside the call.
        log_warn("settings: %s: \"ads_fill_rate\" must be a number from 0 to 1, not %s; it keeps its value",
                 source.c_str(), value.is_number() ? value.dump().c_str() : type_of(value));
      } else {
        s.ads_fill_rate = value.get<double>();
        ++taken;
      }
    } else if (key == "ads_min_interval_s") {
      known = true;
      if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0.0 ||
          value.get<double>() > 86400.0) {
        log_warn("settings: %s: \"ads_min_interval_s\" must be a number of seconds from 0 to 86400, not %s; it keeps "
                 "its value",
                 source.c_str(), value.is_number() ? value.dump().c_str() : type_of(value));
      } else {
        s.ads_min_interval_s = value.get<double>();
        ++taken;
      }
    } else if (key == "hud_safe_margin_mm") {
      known = true;
      if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0.0 ||
          value.get<double>() > 20.0) {
        log_warn("settings: %s: \"hud_safe_margin_mm\" must be a number of millimetres from 0 to 20, not %s; it keeps "
                 "its value",
                 source.c_str(), value.is_number() ? value.dump().c_str() : type_of(value));
      } else {
        s.hud_safe_margin_mm = value.get<double>();
        ++taken;
      }
    } else if (key == "ads_offline") {
      known = true;
      // No conversion is tried: 1, 0 and "true" are all refused.
      if (!value.is_boolean()) {
        log_warn("settings: %s: \"ads_offline\" must be true or false, not %s; it keeps its value", source.c_str(),
                 type_of(value));
      } else {
        s.ads_offline = value.get<bool>();
        ++taken;
      }
    }
    if (!known) log_warn("settings: %s: unknown key \"%s\" is ignored", source.c_str(), key_for_log(key).c_str());
  }
  return taken;
}

bool apply_settings_file(const fs::path& file, Settings& settings, bool missing_is_quiet) {
  json j;
  if (!read_object(file, j, missing_is_quiet)) return false;
  // The count is dropped: true means that the file held an object, even if none of its keys was
  // taken.
  apply_settings_json(j, file.string(), settings);
  return true;
}

Settings load_settings(const fs::path& defaults_file, const fs::path& data_folder) {
  Settings s;
  apply_settings_file(defaults_file, s, /*missing_is_quiet=*/false);
  const char* secret_from = s.analytics_secret_key.empty() ? nullptr : "defaults";
  const char* key_from = s.analytics_game_key.empty() ? nullptr : "defaults";

  if (!data_folder.empty()) {
    // Works on a copy with both analytics keys cleared, so that a key found there afterwards must
    // have come from this file. If the file gives only the game key, the secret is put back from
    // the defaults and secret_from stays as it was. If the file cannot be used, the copy is
    // dropped and `s` is untouched.
    Settings own = s;
    own.analytics_game_key.clear();
    own.analytics_secret_key.clear();
    if (apply_settings_file(data_folder / Settings::kFileName, own, /*missing_is_quiet=*/true)) {
      if (own.analytics_game_key.empty()) own.analytics_game_key = s.analytics_game_key;
      else key_from = "settings.json";
      if (own.analytics_secret_key.empty()) own.analytics_secret_key = s.analytics_secret_key;
      else secret_from = "settings.json";
      s = std::move(own);
    }
    // The keys of an older version's own file, for whichever settings.json leaves unset.
    json legacy;
    const fs::path legacy_file = data_folder / Settings::kLegacyAnalyticsFileName;
    std::error_code ec;
    // The error_code overload makes a failed lookup count as no file instead of throwing.
    if (fs::exists(legacy_file, ec) && read_object(legacy_file, legacy, true)) {
      bool used = false;
      const auto take = [&](const char* name, std::string& field, const char*& from) {
        auto it = legacy.find(name);
        if (it != legacy.end() && !it->is_string())
          log_warn("settings: %s: \"%s\" must be a string, not %s; it is not used", legacy_file.c_str(), name,
                   type_of(*it));
        // The order matters: the end iterator must not be dereferenced, and get_ref throws on a
        // value that is not a string.
        if (it == legacy.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) return;
        // Only a key from settings.json holds this file off; one from the defaults is replaced.
        // Each key is judged alone, so the pair may come from two files.
        if (from && std::string_view(from) == "settings.json") return;
        field = it->get<std::string>();
        from = Settings::kLegacyAnalyticsFileName;
        used = true;
      };
      take("game_key", s.analytics_game_key, key_from);
      take("secret_key", s.analytics_secret_key, secret_from);
      if (used)
        log_warn("settings: analytics keys read from the older %s; move them into %s as analytics_game_key and "
                 "analytics_secret_key",
                 legacy_file.c_str(), Settings::kFileName);
    }
  }

  // Runs after all the files, so that the environment has the last word, and works without a data
  // folder too.
  if (const char* v = env_or_null("BAYLINE_ANALYTICS_KEY")) {
    s.analytics_game_key = v;
    key_from = "environment";
  }
  if (const char* v = env_or_null("BAYLINE_ANALYTICS_SECRET")) {
    s.analytics_secret_key = v;
    secret_from = "environment";
  }
  log_info("settings: analytics game key %s, secret key %s; collector %s; ad switch %s", key_from ? key_from : "not set",
           secret_from ? secret_from : "not set", s.collector_url.empty() ? "none" : s.collector_url.c_str(),
           s.ad_switch_url.empty() ? "none" : s.ad_switch_url.c_str());
  return s;
}

}  // namespace bl
