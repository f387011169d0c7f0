// A car's tuning: the wheel settings the garage sells (camber per axle, suspension travel,
// spring and damper), with their limits and their place in the preference store.
//
// Stored keys, one string per value holding a decimal number ("0.2", "35000"), the shortest
// text that reads back to the same float:
//
//   "Vantor" + id + "FrontCamber"          degrees, -10..10 (negative: wheel tops lean in)
//   "Vantor" + id + "RearCamber"           degrees, -10..10
//   "Vantor" + id + "SuspensionDistance"   metres of wheel travel, 0.05..0.5
//   "Vantor" + id + "Spring"               N/m per wheel, 5000..200000
//   "Vantor" + id + "Damper"               N s/m per wheel, 0..20000
//
// id is the car's vehicle_id (its object's name when that is empty). A key that is absent reads
// as the car's stock value; one that holds no number, or an integer, is read as well as it can
// be (an integer as that number, anything else logged and taken as stock); a value outside its
// limits is logged and brought to the nearest limit. Nothing in the store is changed by reading.
#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/prefs/pref_store.h"

namespace bl {

class PrefStore;
class PrefKey;

struct VehicleTuning {
  float front_camber = 0.f;
  float rear_camber = 0.f;
  float suspension_distance = 0.2f;
  float spring = 35000.f;
  float damper = 3500.f;

  friend bool operator==(const VehicleTuning&, const VehicleTuning&) = default;
};

struct TuningLimits {
  static constexpr float kMinCamber = -10.f, kMaxCamber = 10.f;
  static constexpr float kMinSuspension = 0.05f, kMaxSuspension = 0.5f;
  static constexpr float kMinSpring = 5000.f, kMaxSpring = 200000.f;
  static constexpr float kMinDamper = 0.f, kMaxDamper = 20000.f;
};

// Each value within its limits; `fallback` for one that is not a number. Logs what it changed,
// naming `who`.
VehicleTuning checked_tuning(const VehicleTuning& t, const VehicleTuning& fallback, std::string_view who);

// The five keys for `id`, written in the order above. False when the store refused a write
// (logged by the store); the values written before it stay.
bool save_tuning(PrefStore& store, PrefKey& key, std::string_view id, const VehicleTuning& t);
// The writes save_tuning makes, for a caller that must keep them together with writes of its own
// in one PrefStore::set_all (the garage's paid save: the coins and the tuning, all or none).
class TuningWrites {
 public:
  TuningWrites(std::string_view id, const VehicleTuning& t);
  TuningWrites(const TuningWrites&) = delete;  // the writes point into this object
  TuningWrites& operator=(const TuningWrites&) = delete;
  std::span<const PrefWrite> writes() const { return writes_; }

 private:
  std::array<std::string, 5> keys_;
  std::array<std::string, 5> texts_;
  std::array<PrefWrite, 5> writes_;
};

// The saved tuning for `id`, each absent or unreadable value taken from `stock`.
VehicleTuning load_tuning(const PrefStore& store, PrefKey& key, std::string_view id, const VehicleTuning& stock);

}  // namespace bl
