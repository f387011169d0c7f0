// How long to wait before loading an advert again after failures in a row. A network that
// answers "no fill" or "offline" at once would otherwise be asked again every frame, sixty times
// a second, for as long as the failures come; so the first retry waits half a second and each
// further one twice as long, up to eight seconds. Retrying never stops.
#pragma once
#include <algorithm>

namespace bl {

constexpr float kAdRetryFirstSeconds = 0.5f;
constexpr float kAdRetryMaxSeconds = 8.f;

// `failures_in_a_row` counts from 1 (the failure just reported).
inline float ad_retry_delay_seconds(int failures_in_a_row) {
  float delay = kAdRetryFirstSeconds;
  for (int k = 1; k < failures_in_a_row && delay < kAdRetryMaxSeconds; ++k) delay *= 2.f;
  return std::min(delay, kAdRetryMaxSeconds);
}

}  // namespace bl
