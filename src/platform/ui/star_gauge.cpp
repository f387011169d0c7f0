#include "platform/ui/star_gauge.h"

#include <algorithm>
#include <cmath>

namespace bl {

namespace {
// A star just earned shows a sliver at once, so the mark itself reads as earned.
constexpr float kSliver = 0.06f;

float in_band(float fill, float from, float to) {
  return kSliver + (1.f - kSliver) * std::clamp((fill - from) / (to - from), 0.f, 1.f);
}
}  // namespace

float star_gauge_position(float fill, StarMarks marks) {
  fill = std::isnan(fill) ? 0.f : std::clamp(fill, 0.f, 1.f);
  if (!marks.set()) return fill;
  if (fill >= marks.third) return (2.f + in_band(fill, marks.third, 1.f)) / 3.f;
  if (fill >= marks.second) return (1.f + in_band(fill, marks.second, marks.third)) / 3.f;
  return 1.f / 3.f;
}

int stars_showing(float position) {
  return std::clamp(int(std::ceil(position * 3.f - 1e-4f)), 0, 3);
}

}  // namespace bl
