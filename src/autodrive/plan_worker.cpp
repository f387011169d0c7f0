#include "autodrive/plan_worker.h"

#include <chrono>
#include <exception>
#include <utility>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace bl::autodrive {

namespace {
// The calling thread at the lowest priority of its process's ordinary threads (Linux and Android
// give each thread its own nice value); where that cannot be done it plans as it is.
void yield_to_frames() {
#if defined(__linux__)
  setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 19);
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
