/*
 * Brings a new value into range, stores it and tells the listeners only if the stored value
 * differs. The silent setters share the same range rules but skip the listeners.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace bl {

namespace {
void notify(const std::vector<ValueListener>& listeners, float v) {
  const std::vector<ValueListener> copy = listeners;  // a listener may change the list
  for (const auto& l : copy) l(v);
}
}  // namespace

float Slider::clamp(float v) const {
  if (std::isnan(v)) v = min_value;
  // std::clamp needs its low bound first, so min and max are sorted for a slider whose range runs
  // backwards.
  v = std::clamp(v, std::min(min_value, max_value), std::max(min_value, max_value));
  return whole_numbers ? std::round(v) : v;
}

void Slider::set_value(float v) {
  v = clamp(v);
  if (v == value_) return;
  value_ = v;
  notify(on_value_changed, value_);
}

void Slider::set_value_silently(float v) { value_ = clamp(v); }

float Slider::normalized() const {
  return max_value == min_value ? 0.f : (value_ - min_value) / (max_value - min_value);
}

float ScrollBar::snap(float v) const {
  if (std::isnan(v)) v = 0.f;
  v = std::clamp(v, 0.f, 1.f);
  if (number_of_steps >= 2) {
    // With 3 steps, step is 0.5: 0.6 / 0.5 = 1.2 rounds to 1 and gives 0.5.
    const float step = 1.f / float(number_of_steps - 1);
    v = std::round(v / step) * step;
  }
  return v;
}

void ScrollBar::set_value(float v) {
  v = snap(v);
  if (v == value_) return;
  value_ = v;
  notify(on_value_changed, value_);
}

void ScrollBar::set_value_silently(float v) { value_ = snap(v); }

}  // namespace bl
