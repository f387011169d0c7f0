// Follows a planned path (autodrive/path_planner.h) with the controls a player has: one pedal
// axis (gas up, brake down), the steering axis and the gear lever. It knows nothing of the
// engine: each step takes what the player can see of the car and gives back what to press.
//
// The path is driven one stretch at a time, a stretch being the part between two changes of
// direction. For each stretch: stop, move the lever to D or R, turn the wheel to the stretch's
// first curvature while still standing, then drive. Steering follows the rear axle's middle (the
// point whose path the steering bends; driving backwards it is followed the same way): the path's
// curvature just ahead plus a correction of the sideways and heading error; the pedal holds a speed that is lower in curves and
// falls off toward the stretch's end so that the car stops on it.
//
// It reports Strayed when the car has drifted further off the path than the path's clearance can
// take, and Arrived once the car stands still at the end of the last stretch.
#pragma once
#include "autodrive/parking_problem.h"
#include "autodrive/path_planner.h"

namespace bl::autodrive {

enum class Lever { Park = 0, Drive = 1, Reverse = 2 };

// What the driver sees of the car.
struct CarReading {
  Pose2 centre;
  float speed = 0.f;  // m/s along the car's heading, negative rolling backwards
  float steer = 0.f;  // the steering's current position, -1 full left .. +1 full right
  Lever lever = Lever::Park;
};

// Slower than this (m/s) the car stands still: the driver may shift, or count the time stood.
inline constexpr float kStill = 0.05f;

// What the driver presses.
struct DriveCommand {
  float pedal = 0.f;  // +1 full gas .. -1 full brake
  float steer = 0.f;  // -1 full left .. +1 full right
  Lever lever = Lever::Park;
};

struct TrackerSettings {
  float cruise_speed = 3.2f;  // m/s on straight stretches
  float curve_speed = 2.2f;   // m/s on full-radius arcs
  float creep_speed = 0.45f;  // m/s over the last few centimetres of a stretch
  float braking = 1.6f;       // m/s^2 of the speed profile toward a stretch's end
  float look_ahead = 1.2f;             // m over which a correction brings the car back, standing...
  float look_ahead_per_speed = 0.35f;  // ...and this many more per m/s
  float steer_lag = 0.15f;             // s the steering is ahead of the path's bends
  float stray_distance = 0.35f;        // m off the path at most, before the clearance
  float stray_heading = 0.35f;         // rad off the path's heading at most
};

class PathTracker {
 public:
  enum class Status { Idle, Driving, Arrived, Strayed };
  enum class Phase { Stopping, Shifting, Aligning, Moving };

  PathTracker(const CarShape& car, const TrackerSettings& settings = {});

  void follow(const DrivePath& path);  // keeps its own copy
  void clear();
  DriveCommand step(const CarReading& car, float dt);

  Status status() const { return status_; }
  Phase phase() const { return phase_; }
  const DrivePath& path() const { return path_; }
  float off_path() const { return off_path_; }          // m, the last step's distance from the path
  float worst_off_path() const { return worst_off_path_; }
  int stretch() const { return stretch_; }
  int stretches() const { return int(stretch_ends_.size()); }

 private:
  void find_nearest(const Pose2& axle);
  float steer_for(const CarReading& car, const Pose2& axle, int direction) const;
  float pedal_for(const CarReading& car, float target_speed, int direction) const;

  CarShape car_;
  TrackerSettings settings_;
  DrivePath path_;
  std::vector<std::size_t> stretch_ends_;  // index of each stretch's last point
  Status status_ = Status::Idle;
  Phase phase_ = Phase::Stopping;
  int stretch_ = 0;
  std::size_t begin_ = 0;    // first point of the stretch
  std::size_t nearest_ = 0;  // the path point nearest the rear axle
  float off_path_ = 0.f;
  float worst_off_path_ = 0.f;
  float phase_time_ = 0.f;
};

}  // namespace bl::autodrive
