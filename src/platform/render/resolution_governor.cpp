#include "platform/render/resolution_governor.h"

#include <algorithm>
#include <cmath>

namespace bl {

ResolutionGovernor::ResolutionGovernor(float start_scale, const Limits& limits)
    : limits_(limits), scale_(std::clamp(start_scale, limits.min_scale, limits.max_scale)) {}

bool ResolutionGovernor::frame(double seconds) {
  if (!(seconds > 0.0) || seconds > kHitch) return false;
  // The average starts afresh after each change: the frames before it were drawn at the old size.
  average_ = frames_ == 0 ? seconds : average_ + (seconds - average_) * kSmoothing;
  ++frames_;
  // A step up that has held for a while: the load that took the earlier ones back has gone.
  if (frames_ == kFramesSettled && last_was_up_) wait_up_ = kFramesBeforeUp;
  float next = scale_;
  if (frames_ >= kFramesBeforeDown && average_ > limits_.budget * kOverBudget)
    next = scale_ - limits_.step;
  else if (frames_ >= wait_up_ && average_ < limits_.budget * kUnderBudget)
    next = scale_ + limits_.step;
  next = std::clamp(next, limits_.min_scale, limits_.max_scale);
  if (std::abs(next - scale_) < 1e-4f) return false;
  const bool up = next > scale_;
  // A step up that the frames could not carry: the next try waits longer.
  if (!up && last_was_up_) wait_up_ = std::min(wait_up_ * 2, kLongestWaitUp);
  last_was_up_ = up;
  scale_ = next;
  frames_ = 0;
  return true;
}

}  // namespace bl
