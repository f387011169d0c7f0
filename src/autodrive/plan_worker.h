// A plan made on a thread of its own, so that a long search (seconds on the tightest lots) never
// stands in a frame. The worker plans from copies of its inputs (the problem, the pose, the
// options) and touches nothing else: no scene, no physics world. Its result is taken on the
// thread that started it.
//
// Cancelling asks the planner to stop at its next iteration (autodrive/path_planner.h takes a
// stop token) and then joins, which takes a moment rather than the rest of the search; the
// destructor cancels too, so a worker can be dropped at any time: leaving the level, a restart
// that reloads the scene, the game quitting.
#pragma once
#include <future>
#include <optional>
#include <thread>

#include "autodrive/path_planner.h"

namespace bl::autodrive {

// How the automatic driver waits for a plan:
//   InStep      the step that asks for a plan waits for it, so the plan lands in the same frame
//               whatever the machine: a headless run, a script or a test drives the same way
//               every time (and as it did when plans were made in the frame);
//   Background  the steps go on while the plan is made, holding the car on the brake with the
//               lever where it stands, and the first step that finds the plan ready takes it: a
//               window keeps drawing frames.
enum class PlanWait { InStep, Background };

class PlanWorker {
 public:
  PlanWorker() = default;
  ~PlanWorker() { cancel(); }
  PlanWorker(const PlanWorker&) = delete;
  PlanWorker& operator=(const PlanWorker&) = delete;

  // Starts planning from `from`; a plan still in flight is cancelled first. `behind_frames`:
  // the frames go on while it plans, and the thread yields the processor to them (the idle
  // class, below every other thread), so that on a device with two cores the drawing keeps its
  // frame rate and the plan takes what is left between frames; otherwise it plans at the usual
  // priority (a step waits for it, and nothing else of the game runs meanwhile).
  void start(ParkingProblem problem, Pose2 from, PlanOptions options, bool behind_frames = false);
  // A plan was started and has not been taken (or cancelled).
  bool busy() const { return result_.valid(); }
  // The plan, once it is ready; nothing while it is still being made or when none was started.
  std::optional<PlanResult> take_if_ready();
  // Waits for the plan and takes it. Only when busy().
  PlanResult wait_and_take();
  // Stops a plan in flight and drops it.
  void cancel();
  // The pose the plan in flight starts from.
  const Pose2& from() const { return from_; }

 private:
  Pose2 from_;
  std::future<PlanResult> result_;
  std::jthread thread_;  // last: it stops and joins before the future goes
};

}  // namespace bl::autodrive
