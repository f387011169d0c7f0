// autopark: the automatic driver (autodrive/auto_driver.h) plays the running level to its end on
// a runtime, frame by frame, and says how it ended: parked (with the stars, the clock and the
// way it drove), crashed, timed out, or why it could not park.
//
// The clock figure is the level's own: the star clock's seconds in Normal mode (it runs from the
// end of the level camera's 2 s intro) and the countdown's time used in Impossible mode (it runs
// from the level's first frame).
#pragma once
#include <memory>
#include <string>

#include "autodrive/plan_worker.h"

namespace bl {

class GameRuntime;

struct AutoparkOutcome {
  enum class End { Parked, Crashed, TimedOut, GaveUp, NoLevel, TooLong };
  End end = End::NoLevel;
  std::string why;        // for GaveUp, NoLevel and TooLong
  int level = -1;         // index
  bool impossible = false;
  int stage_time = 0;     // s
  float clock = 0.f;      // s on the level's clock when the lever went to park
  int stars = 0;
  float driven = 0.f;     // m
  int gear_changes = 0;   // lever moves, the last one into park included
  int plans = 0;
  bool parked() const { return end == End::Parked; }
};

// Drives until the level completes, fails or the driver gives up, or twice the level's time plus
// ten seconds of game time have passed. Leaves the level-complete (or fail) panel showing and the
// pedal and steering let go.
AutoparkOutcome autopark(GameRuntime& runtime);

// The same, a frame at a time, for a runner that steps the frames itself (the autopilot):
//   AutoparkSession s(runtime);   // the level must be running
//   while (!s.ended()) { s.before_frame(); runtime.step(); s.after_frame(); }
// `wait` says how the driver's plans are waited for (autodrive/plan_worker.h): a window passes
// Background so that its frames go on while a plan is made. Ending the session (the level left,
// the game quitting) or destroying it cancels a plan in flight.
class AutoparkSession {
 public:
  explicit AutoparkSession(GameRuntime& runtime, autodrive::PlanWait wait = autodrive::PlanWait::InStep);
  ~AutoparkSession();
  void before_frame();
  void after_frame();
  bool ended() const { return ended_; }
  const AutoparkOutcome& outcome() const { return outcome_; }
  // A plan is being made while the frames go on (Background only).
  bool planning() const;
  // Plans the driver has received so far.
  int plans_made() const;

 private:
  void finish(AutoparkOutcome::End end, std::string why = {});
  struct Driving;
  GameRuntime* runtime_;
  AutoparkOutcome outcome_;
  std::unique_ptr<Driving> driving_;
  double deadline_ = 0.0;  // game time
  bool ended_ = false;
};

// One line: "parked level 4 (Normal) in 12.3 s: 3 stars, 25.1 m driven, 4 gear changes".
std::string describe(const AutoparkOutcome& outcome);

// Registers the script command `autopark`, which fails with describe()'s line unless the car parked.
void register_autopark_script();

}  // namespace bl
