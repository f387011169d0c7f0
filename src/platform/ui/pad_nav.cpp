/*
 * Turns the d-pad and left stick into focus moves. Each step compares the direction held now with
 * held_: a change is reported at once and starts the repeat delay, while an unchanged one counts
 * the wait down. The stick's release test reads held_ too, so both step and hold_quietly store it.
 */
#include "platform/ui/pad_nav.h"

#include <cmath>

#include "platform/input/input.h"

namespace bl {

NavMove PadNav::held_direction(const Input& in) const {
  using B = Input::PadButton;
  if (in.pad_held(B::DpadUp)) return NavMove::Up;
  if (in.pad_held(B::DpadDown)) return NavMove::Down;
  if (in.pad_held(B::DpadLeft)) return NavMove::Left;
  if (in.pad_held(B::DpadRight)) return NavMove::Right;
  const float x = in.pad_axis(Input::PadAxis::LeftX), y = in.pad_axis(Input::PadAxis::LeftY);
  // A direction already held stays while its axis is out past the release line.
  switch (held_) {
    // After a push right, x at 0.4 keeps Right; from rest the same 0.4 gives None.
    case NavMove::Up: if (y >= kStickRelease) return held_; break;
    case NavMove::Down: if (y <= -kStickRelease) return held_; break;
    case NavMove::Left: if (x <= -kStickRelease) return held_; break;
    case NavMove::Right: if (x >= kStickRelease) return held_; break;
    default: break;
  }
  if (std::abs(x) < kStickPush && std::abs(y) < kStickPush) return NavMove::None;
  if (std::abs(x) >= std::abs(y)) return x > 0.f ? NavMove::Right : NavMove::Left;
  return y > 0.f ? NavMove::Up : NavMove::Down;
}

void PadNav::hold_quietly(const Input& in) {
  held_ = held_direction(in);
  quiet_ = held_ != NavMove::None;
}

PadNav::Step PadNav::step(const Input& in, float dt) {
  Step out;
  out.activate = in.pad_went_down(Input::PadButton::South);
  const NavMove now = held_direction(in);
  if (now != held_) {
    held_ = now;
    quiet_ = false;
    wait_ = kRepeatDelay;
    out.move = now;
    return out;
  }
  if (held_ == NavMove::None || quiet_) return out;
  wait_ -= dt > 0.f ? dt : 0.f;
  if (wait_ <= 0.f) {
    out.move = held_;
    // Adding keeps the overshoot: from -0.02 the next repeat is due in 0.13 s, so the rhythm does
    // not drift.
    wait_ += kRepeatEvery;
    if (wait_ <= 0.f) wait_ = kRepeatEvery;  // a long stall repeats once, not many times
  }
  return out;
}

}  // namespace bl
