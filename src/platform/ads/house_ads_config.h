// How the house adverts behave: how long a load takes, how often it fills, whether the "network"
// is offline, how long a rewarded video plays, and the seed of their dice (the run's own seed, so
// --seed repeats the adverts too).
#pragma once
#include <cstdint>

namespace bl {

struct HouseAdsConfig {
  double fill_rate = 1.0;      // share of loads that fill, 0..1
  bool offline = false;        // every load fails as offline
  float load_seconds = 0.4f;   // a load takes this long (real time)
  float video_seconds = 5.f;   // a rewarded video plays this long
  std::uint64_t seed = 1;
};

}  // namespace bl
