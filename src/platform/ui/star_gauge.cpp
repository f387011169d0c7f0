#include "platform/ui/star_gauge.h"

#include <algorithm>
#include <cmath>

namespace bl {

float star_gauge_position(float fill, StarMarks marks) {
  fill = std::isnan(fill) ? 0.f : std::clamp(fill, 0.f, 1.f);
  if (!marks.set()) return fill;
  // Whole stars: a star half lit would read as half paid, while the award pays it whole.
  if (fill >= marks.third) return 1.f;
  if (fill >= marks.second) return 2.f / 3.f;
  return 1.f / 3.f;
}

int stars_showing(float position) {
  return std::clamp(int(std::ceil(position * 3.f - 1e-4f)), 0, 3);
}

}  // namespace bl
