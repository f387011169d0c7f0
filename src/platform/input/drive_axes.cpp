/*
 * Combines the named axes, keys and gamepad into steering and throttle values, and eases key input
 * over time. Readings are taken afresh from Input on each call; the one piece of state is
 * KeyRamp's value, which moves only when step() is called.
 */
#include "platform/input/drive_axes.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"

namespace bl {

namespace {
// Two keys for the same side still count as 1, and opposite sides held together cancel to 0.
float keys(const Input& in, Key plus_a, Key plus_b, Key minus_a, Key minus_b) {
  const float plus = (in.key_held(plus_a) || in.key_held(plus_b)) ? 1.f : 0.f;
  const float minus = (in.key_held(minus_a) || in.key_held(minus_b)) ? 1.f : 0.f;
  return plus - minus;
}
float pad_buttons(const Input& in, Input::PadButton plus, Input::PadButton minus) {
  return (in.pad_held(plus) ? 1.f : 0.f) - (in.pad_held(minus) ? 1.f : 0.f);
}
}  // namespace

float drive_horizontal(const Input& in) {
  using P = Input::PadButton;
  const float sum = in.axis("Horizontal") + keys(in, Key::Right, Key::D, Key::Left, Key::A) +
                    in.pad_axis(Input::PadAxis::LeftX) + pad_buttons(in, P::DpadRight, P::DpadLeft);
  return std::clamp(sum, -1.f, 1.f);
}

float drive_vertical(const Input& in) {
  using A = Input::PadAxis;
  const float sum = in.axis("Vertical") + keys(in, Key::Up, Key::W, Key::Down, Key::S) +
                    in.pad_axis(A::RightTrigger) - in.pad_axis(A::LeftTrigger);
  return std::clamp(sum, -1.f, 1.f);
}

float keyboard_horizontal(const Input& in) { return keys(in, Key::Right, Key::D, Key::Left, Key::A); }
float keyboard_vertical(const Input& in) { return keys(in, Key::Up, Key::W, Key::Down, Key::S); }

float KeyRamp::step(float target, float dt, float rise, float fall) {
  // Written as a negated test so that a NaN dt also leaves the value unchanged.
  if (!(dt > 0.f)) return value;
  // Going from 0.5 to -1 the product is negative, so `fall` sets the pace until the value reaches
  // or crosses 0, and `rise` takes over from there.
  const bool outward = target * value >= 0.f && std::abs(target) > std::abs(value);
  const float seconds = outward ? rise : fall;
  // A step of 2 spans the whole range from -1 to 1, so a duration of 0 reaches the target at once.
  const float step = seconds > 0.f ? dt / seconds : 2.f;
  value = value < target ? std::min(target, value + step) : std::max(target, value - step);
  return value;
}

bool start_engine_went_down(const Input& in) {
  return in.key_went_down(Key::StartEngine) || in.pad_went_down(Input::PadButton::North);
}

}  // namespace bl
