/*
 * Checks, saves and loads a car's tuning by walking one table that ties each key suffix to a
 * member and its limits. Loading starts from the stock values, overwrites those that parse and
 * passes the result through the range check. Saving does no check: an out-of-range value is stored
 * as given and corrected on the next load.
 */
#include "platform/vehicle/vehicle_tuning.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/pref_key.h"
#include "platform/prefs/pref_store.h"

namespace bl {

namespace {

struct Field {
  const char* suffix;
  float VehicleTuning::*value;
  float min;
  float max;
};

// Row order is the write order, and TuningWrites indexes its five-element arrays by row, so a new
// row needs larger arrays. Changing a suffix leaves values saved under the old key unread.
constexpr Field kFields[] = {
    {"FrontCamber", &VehicleTuning::front_camber, TuningLimits::kMinCamber, TuningLimits::kMaxCamber},
    {"RearCamber", &VehicleTuning::rear_camber, TuningLimits::kMinCamber, TuningLimits::kMaxCamber},
    {"SuspensionDistance", &VehicleTuning::suspension_distance, TuningLimits::kMinSuspension,
     TuningLimits::kMaxSuspension},
    {"Spring", &VehicleTuning::spring, TuningLimits::kMinSpring, TuningLimits::kMaxSpring},
    {"Damper", &VehicleTuning::damper, TuningLimits::kMinDamper, TuningLimits::kMaxDamper},
};

}  // namespace

VehicleTuning checked_tuning(const VehicleTuning& t, const VehicleTuning& fallback, std::string_view who) {
  VehicleTuning out = t;
  for (const Field& f : kFields) {
    float& v = out.*f.value;
    // This test comes first because NaN compares false with both limits and would pass the range
    // check.
    if (!std::isfinite(v)) {
      log_warn("vehicle %.*s: %s is not a number; using %g", int(who.size()), who.data(), f.suffix,
               double(fallback.*f.value));
      // The fallback is clamped too: a spring fallback of 250000 becomes 200000.
      v = std::clamp(fallback.*f.value, f.min, f.max);
    } else if (v < f.min || v > f.max) {
      const float kept = std::clamp(v, f.min, f.max);
      log_warn("vehicle %.*s: %s %g is outside %g..%g; using %g", int(who.size()), who.data(), f.suffix, double(v),
               double(f.min), double(f.max), double(kept));
      v = kept;
    }
  }
  return out;
}

bool save_tuning(PrefStore& store, PrefKey& key, std::string_view id, const VehicleTuning& t) {
  for (const Field& f : kFields) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, t.*f.value);
    if (ec != std::errc()) return false;
    if (!store.set_string(key.make("Vantor", id, f.suffix), std::string_view(text, std::size_t(end - text))))
      return false;
  }
  return true;
}

// The texts and keys are stored in members first because the writes refer to them and must stay
// valid as long as this object.
TuningWrites::TuningWrites(std::string_view id, const VehicleTuning& t) {
  for (std::size_t k = 0; k < std::size(kFields); ++k) {
    const Field& f = kFields[k];
    keys_[k].assign("Vantor").append(id).append(f.suffix);
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, t.*f.value);
    texts_[k].assign(text, ec == std::errc() ? std::size_t(end - text) : 0);
    writes_[k] = PrefWrite::of_string(keys_[k], texts_[k]);
  }
}

VehicleTuning load_tuning(const PrefStore& store, PrefKey& key, std::string_view id, const VehicleTuning& stock) {
  VehicleTuning out = stock;
  for (const Field& f : kFields) {
    const std::string_view k = key.make("Vantor", id, f.suffix);
    if (!store.has(k)) continue;
    const std::string_view text = store.get_string(k);
    if (text.empty()) {
      // Held as an integer: that number. An empty string reads as stock.
      constexpr int kNone = std::numeric_limits<int>::min();
      const int as_int = store.get_int(k, kNone);
      if (as_int != kNone) out.*f.value = float(as_int);
      continue;
    }
    float v = 0.f;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Parsing stops at the first character that doesn't fit, so "0.2m" yields 0.2 but is rejected
    // for its leftover "m". The finite test is needed because "inf" and "nan" parse successfully.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) {
      log_warn("vehicle %.*s: saved %.*s is '%.*s', not a number; using the stock %g", int(id.size()), id.data(),
               int(k.size()), k.data(), int(text.size()), text.data(), double(stock.*f.value));
      continue;
    }
    out.*f.value = v;
  }
  // Limits apply last, so a saved suspension distance of 0.9 comes back as 0.5.
  return checked_tuning(out, stock, id);
}

}  // namespace bl
