// Game time. `delta_time` and `time` are scaled by `time_scale`; a pause sets the scale to 0 and
// freezes every wait and every motion that uses them.
#pragma once
#include <cstdint>

namespace bl {

struct GameTime {
  double time = 0.0;             // scaled seconds since the engine started
  double unscaled_time = 0.0;
  float delta_time = 0.f;        // scaled duration of this frame
  float unscaled_delta_time = 0.f;
  float time_scale = 1.f;
  float fixed_delta_time = 1.f / 50.f;  // physics step, scaled time
  std::uint64_t frame_count = 0;
};

}  // namespace bl
