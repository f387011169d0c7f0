/*
 * Records in a suspended coroutine's promise when it may resume, by game time or by frame number.
 */
#include "platform/core/task.h"

#include <exception>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace bl {

void Task::promise_type::unhandled_exception() {
  log_error("a timed task threw; this is a bug in the task");
  std::terminate();
}

void WaitSeconds::await_suspend(Task::Handle h) const noexcept {
  auto& p = h.promise();
  // Frame 0 is never ahead, which leaves the time to decide.
  p.wake_frame = 0;
  p.wake_time = p.engine->time().time + double(seconds);
}

void NextFrame::await_suspend(Task::Handle h) const noexcept {
  auto& p = h.promise();
  p.wake_frame = p.engine->time().frame_count + 1;
  // Minus infinity precedes any game time, leaving the frame number to decide.
  p.wake_time = -std::numeric_limits<double>::infinity();
}

}  // namespace bl
