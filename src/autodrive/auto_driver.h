// The automatic driver: parks the car of a DriverSeat in the bay of a ParkingProblem, as a
// player would, and tells how it went.
//
// Each step (call it once before every frame, with the frame's time):
//   Planning   a path from where the car stands into the bay (autodrive/path_planner.h), made on
//              a worker thread (autodrive/plan_worker.h). With PlanWait::InStep the step waits
//              for it; with PlanWait::Background the car stands on the brake, the lever where it
//              is, until a later step finds the plan ready. A plan that arrives when the car no
//              longer stands where it was planned from is dropped and made again;
//   Driving    the PathTracker works the pedal, the steering and the lever along it. When the car
//              strays further off the path than it may, the driver stops and plans again from
//              where it stands;
//   Parking    at the path's end, standing still, it looks at the bay: when all four corners
//              hold the car it moves the lever to park, which is how the game completes a level;
//              when they do not it plans again, a short correction from where it stands.
// It gives up, with the reason, when no path can be found, after kMaxReplans fresh plans, or when
// the seat has no car any more. stop() ends it from outside (the level left, the game quitting):
// a plan in flight is cancelled, and so it is when the driver is destroyed.
#pragma once
#include <string>

#include "autodrive/driver_seat.h"
#include "autodrive/parking_problem.h"
#include "autodrive/path_planner.h"
#include "autodrive/path_tracker.h"
#include "autodrive/plan_worker.h"

namespace bl::autodrive {

struct AutoDriveReport {
  bool parked = false;
  bool gave_up = false;
  std::string why;           // when it gave up
  float seconds = 0.f;       // of game time, from the first step to the lever in park
  float driven = 0.f;        // m the car travelled
  float planned = 0.f;       // m of the first plan
  int lever_moves = 0;       // every move of the gear lever, the last one into park included
  int plans = 0;             // the first plan and every replan
  float worst_off_path = 0.f;  // m
};

class AutoDriver {
 public:
  static constexpr int kMaxReplans = 8;
  enum class State { Planning, Driving, Parking, Done };

  AutoDriver(DriverSeat& seat, ParkingProblem problem, PlanOptions plan = {}, TrackerSettings tracking = {},
             PlanWait wait = PlanWait::InStep);

  void step(float dt);
  // Cancels a plan in flight and lets go of the controls; the driver is finished, not parked.
  void stop();
  // A plan is being made on the worker (Background only: InStep never leaves a step with one).
  bool waiting_for_plan() const { return worker_.busy(); }
  bool finished() const { return state_ == State::Done; }
  State state() const { return state_; }
  const AutoDriveReport& report() const { return report_; }
  const ParkingProblem& problem() const { return problem_; }
  const PathTracker& tracker() const { return tracker_; }

 private:
  void give_up(std::string why);
  void plan_from(const CarReading& car);
  void take_plan(PlanResult plan, const CarReading& car);
  void press(const DriveCommand& command, const CarReading& car);
  void hold(const CarReading& car);

  DriverSeat* seat_;
  ParkingProblem problem_;
  PlanOptions plan_options_;
  PlanWait wait_;
  PathTracker tracker_;
  AutoDriveReport report_;
  State state_ = State::Planning;
  bool have_last_ = false;
  glm::vec2 last_position_{0.f};
  float standing_ = 0.f;  // s standing still in the Parking state
  PlanWorker worker_;     // last: a plan in flight is cancelled before the rest goes
};

}  // namespace bl::autodrive
