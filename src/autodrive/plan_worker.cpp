#include "autodrive/plan_worker.h"

#include <chrono>
#include <exception>
#include <utility>

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace bl::autodrive {

namespace {
// The calling thread below every ordinary thread of the process. A nice value alone is not
// enough: the scheduler lets a running thread finish its slice (milliseconds) before a woken one
// takes the core, so each time the renderer's threads wake (several times a frame) they waited
// on the planner, and a frame on two cores took half as long again. A thread of the idle class
// gives the core up at once to any other that wakes, and a core that runs only it counts as
// free when a woken thread is placed. Linux and Android give each thread its own policy and nice
// value; where neither can be set it plans as it is.
void yield_to_frames() {
#if defined(__linux__)
  const pid_t self = pid_t(syscall(SYS_gettid));
  setpriority(PRIO_PROCESS, self, 19);
  sched_param none{};
  sched_setscheduler(self, SCHED_IDLE, &none);
#endif
}
}  // namespace

void PlanWorker::start(ParkingProblem problem, Pose2 from, PlanOptions options, bool behind_frames) {
  cancel();
  from_ = from;
  std::promise<PlanResult> promise;
  result_ = promise.get_future();
  thread_ = std::jthread([problem = std::move(problem), from, options = std::move(options), behind_frames,
                          promise = std::move(promise)](std::stop_token stop) mutable {
    if (behind_frames) yield_to_frames();
    try {
      promise.set_value(plan_to_bay(problem, from, options, stop));
    } catch (const std::exception& e) {
      // The planner's own errors (OMPL throws on a broken setup) come back as a plan not found.
      PlanResult failed;
      failed.why = std::string("the planner failed: ") + e.what();
      promise.set_value(std::move(failed));
    } catch (...) {
      PlanResult failed;
      failed.why = "the planner failed";
      promise.set_value(std::move(failed));
    }
  });
}

std::optional<PlanResult> PlanWorker::take_if_ready() {
  if (!busy() || result_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return std::nullopt;
  return wait_and_take();
}

PlanResult PlanWorker::wait_and_take() {
  PlanResult plan = result_.get();  // leaves the future empty: busy() is false again
  if (thread_.joinable()) thread_.join();  // its last act was the promise: this returns at once
  return plan;
}

void PlanWorker::cancel() {
  if (thread_.joinable()) {
    thread_.request_stop();
    thread_.join();
  }
  result_ = {};
}

}  // namespace bl::autodrive
