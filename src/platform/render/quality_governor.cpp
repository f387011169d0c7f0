#include "platform/render/quality_governor.h"

#include <algorithm>

namespace bl {

QualityGovernor::QualityGovernor(int start, int rungs, double budget)
    : top_(std::max(0, rungs - 1)), budget_(budget), rung_(std::clamp(start, 0, top_)) {}

bool QualityGovernor::frame(double seconds) {
  if (!(seconds > 0.0) || seconds > kHitch) return false;
  // The average starts afresh after each change: the frames before it were drawn another way.
  average_ = frames_ == 0 ? seconds : average_ + (seconds - average_) * kSmoothing;
  ++frames_;
  if (total_ < kFramesFinding) ++total_;
  const int gap = total_ < kFramesFinding ? 0 : kFramesBetweenSteps;
  // A step up that has held for a while past the time in which it could have been taken back:
  // the load that took the earlier ones back has gone.
  if (frames_ == gap + kFramesSettled && last_was_up_) wait_up_ = kFramesBeforeUp;
  int next = rung_;
  if (frames_ >= kFramesBeforeDown && average_ > budget_ * kMissBadly)
    next = rung_ - 1;
  else if (frames_ >= std::max(kFramesBeforeDown, gap) && average_ > budget_ * kOverBudget)
    next = rung_ - 1;
  else if (frames_ >= std::max(wait_up_, gap) && average_ < budget_ * kUnderBudget)
    next = rung_ + 1;
  next = std::clamp(next, lowest_, top_);
  if (next == rung_) return false;
  const bool up = next > rung_;
  // A step up that the frames could not carry: the next try waits longer.
  if (!up && last_was_up_) wait_up_ = std::min(wait_up_ * 2, kLongestWaitUp);
  last_was_up_ = up;
  rung_ = next;
  frames_ = 0;
  return true;
}

bool QualityGovernor::set_lowest(int lowest) {
  lowest_ = std::clamp(lowest, 0, top_);
  if (rung_ >= lowest_) return false;
  // Not a step the frames asked for: the wait for the next is that of any change.
  rung_ = lowest_;
  frames_ = 0;
  last_was_up_ = false;
  return true;
}

}  // namespace bl
