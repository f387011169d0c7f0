#include "autodrive/path_tracker.h"

#include <algorithm>
#include <cmath>

namespace bl::autodrive {

namespace {

constexpr float kAtEnd = 0.02f;        // m short of a stretch's end counts as there
constexpr float kAligned = 0.08f;      // of full lock: the wheel is where the stretch starts
constexpr float kAlignLimit = 1.0f;    // s at most spent turning the wheel at a standstill
constexpr float kNearestWindow = 3.f;  // m ahead of the last nearest point searched

glm::vec2 travel_direction(const PathPoint& p) { return p.axle.direction() * float(p.direction); }

float dot2(glm::vec2 a, glm::vec2 b) { return a.x * b.x + a.y * b.y; }

}  // namespace

PathTracker::PathTracker(const CarShape& car, const TrackerSettings& settings) : car_(car), settings_(settings) {}

void PathTracker::follow(const DrivePath& path) {
  path_ = path;
  stretch_ends_.clear();
  for (std::size_t i = 2; i < path_.points.size(); ++i)
    if (path_.points[i].direction != path_.points[i - 1].direction) stretch_ends_.push_back(i - 1);
  if (!path_.points.empty()) stretch_ends_.push_back(path_.points.size() - 1);
  status_ = path_.empty() ? Status::Idle : Status::Driving;
  phase_ = Phase::Stopping;
  stretch_ = 0;
  begin_ = nearest_ = 0;
  off_path_ = worst_off_path_ = 0.f;
  phase_time_ = 0.f;
}

void PathTracker::clear() {
  path_ = {};
  stretch_ends_.clear();
  status_ = Status::Idle;
}

// ---------------------------------------------------------------------------------------------
// The point nearest the rear axle, searched forward from the last one within the stretch, so the
// car never jumps back to an earlier pass over the same place.
void PathTracker::find_nearest(const Pose2& axle) {
  const std::size_t end = stretch_ends_[std::size_t(stretch_)];
  nearest_ = std::clamp(nearest_, begin_, end);
  const float limit = path_.points[nearest_].s + kNearestWindow;
  float best = 1e9f;
  std::size_t best_i = nearest_;
  for (std::size_t i = nearest_; i <= end && path_.points[i].s <= limit; ++i) {
    const glm::vec2 d = path_.points[i].axle.p - axle.p;
    const float d2 = dot2(d, d);
    if (d2 < best) {
      best = d2;
      best_i = i;
    }
  }
  nearest_ = best_i;
  // Sideways distance from the path's tangent at the nearest point.
  const PathPoint& n = path_.points[nearest_];
  const glm::vec2 f = n.axle.direction();
  const glm::vec2 d = axle.p - n.axle.p;
  off_path_ = std::abs(-d.x * f.y + d.y * f.x);
  worst_off_path_ = std::max(worst_off_path_, off_path_);
}

// The curvature to steer: the path's own a little ahead (the wheel takes a moment to turn), plus
// a correction that brings the rear axle back onto the path over about one look-ahead length,
// from its sideways offset and its heading error, both seen in the direction of travel. The
// curvature becomes a wheel angle by the bicycle model.
float PathTracker::steer_for(const CarReading& car, const Pose2& axle, int direction) const {
  const std::size_t end = stretch_ends_[std::size_t(stretch_)];
  const PathPoint& n = path_.points[nearest_];
  const float speed = std::abs(car.speed);
  const float preview = n.s + settings_.steer_lag * speed;
  std::size_t ahead = nearest_;
  while (ahead < end && path_.points[ahead].s < preview) ++ahead;
  const float reference = path_.points[ahead].curvature * float(direction);  // in the travel frame
  const float travel_heading = axle.heading + (direction < 0 ? kPi : 0.f);
  const float path_heading = n.axle.heading + (direction < 0 ? kPi : 0.f);
  const glm::vec2 f{std::cos(path_heading), std::sin(path_heading)};
  const glm::vec2 d = axle.p - n.axle.p;
  const float left_of_path = -d.x * f.y + d.y * f.x;
  const float heading_error = angle_difference(travel_heading, path_heading);
  const float reach = settings_.look_ahead + settings_.look_ahead_per_speed * speed;
  const float travel_curvature =
      reference - 2.f / reach * heading_error - 1.f / (reach * reach) * left_of_path;
  const float curvature = float(direction) * travel_curvature;  // positive: steer left
  const float wheel = std::atan(car_.wheel_base * curvature) * 180.f / kPi;
  return std::clamp(-wheel / car_.steer_limit_degrees(car.speed), -1.f, 1.f);
}

float PathTracker::pedal_for(const CarReading& car, float target_speed, int direction) const {
  const float moving = car.speed * float(direction);  // positive along the stretch
  if (moving < -0.1f) return -1.f;                   // rolling the wrong way: stop that first
  const float error = target_speed - moving;
  // The gearbox's torque converter pulls hard off the line, so the gas is fed gently; the brake
  // answers sooner, since the car's brakes are a road car's and not a racer's.
  if (error > 0.f) return std::clamp(0.1f + 0.4f * error, 0.f, 1.f);
  if (error < -0.1f) return std::clamp(1.2f * error, -1.f, 0.f);
  return 0.f;
}

// ---------------------------------------------------------------------------------------------
DriveCommand PathTracker::step(const CarReading& car, float dt) {
  DriveCommand cmd{-1.f, car.steer, car.lever};
  if (status_ != Status::Driving) return cmd;
  phase_time_ += dt;
  const Pose2 axle = car_.axle_pose(car.centre);
  const std::size_t end = stretch_ends_[std::size_t(stretch_)];
  const int direction = path_.points[std::min(begin_ + 1, end)].direction;
  const Lever gear = direction > 0 ? Lever::Drive : Lever::Reverse;
  find_nearest(axle);

  switch (phase_) {
    case Phase::Stopping:
      if (std::abs(car.speed) < kStill) {
        phase_ = Phase::Shifting;
        phase_time_ = 0.f;
      }
      return cmd;
    case Phase::Shifting:
      cmd.lever = gear;
      if (car.lever == gear) {
        phase_ = Phase::Aligning;
        phase_time_ = 0.f;
      }
      return cmd;
    case Phase::Aligning:
      cmd.lever = gear;
      cmd.steer = steer_for(car, axle, direction);
      if (std::abs(car.steer - cmd.steer) < kAligned || phase_time_ > kAlignLimit) {
        phase_ = Phase::Moving;
        phase_time_ = 0.f;
      }
      return cmd;
    case Phase::Moving: break;
  }

  cmd.lever = gear;
  const PathPoint& n = path_.points[nearest_];
  const PathPoint& last = path_.points[end];
  const float along = n.s + dot2(axle.p - n.axle.p, travel_direction(path_.points[std::min(nearest_ + 1, end)]));
  const float remaining = last.s - along;
  // How far off the path the car may go: less where the path runs close to something.
  const float stray = std::clamp(path_.margin + 0.05f, 0.1f, settings_.stray_distance);
  if (std::abs(angle_difference(axle.heading, n.axle.heading)) > settings_.stray_heading || off_path_ > stray) {
    status_ = Status::Strayed;
    return cmd;
  }
  if (remaining <= kAtEnd) {
    // At the stretch's end: stop there, then the next stretch or the end of the path.
    if (std::size_t(stretch_ + 1) < stretch_ends_.size()) {
      begin_ = end;
      nearest_ = end;
      ++stretch_;
      phase_ = Phase::Stopping;
    } else if (std::abs(car.speed) < kStill) {
      status_ = Status::Arrived;
    }
    return cmd;
  }

  // The speed to hold: slower in curves just ahead, slowing toward the stretch's end.
  float sharpest = 0.f;
  for (std::size_t i = nearest_; i <= end && path_.points[i].s < along + 2.f; ++i)
    sharpest = std::max(sharpest, std::abs(path_.points[i].curvature));
  const float bend = std::clamp(sharpest * path_.turn_radius, 0.f, 1.f);
  float speed = settings_.cruise_speed + (settings_.curve_speed - settings_.cruise_speed) * bend;
  speed = std::min(speed, std::max(settings_.creep_speed, std::sqrt(2.f * settings_.braking * std::max(0.f, remaining - kAtEnd))));
  speed *= std::clamp(1.f - off_path_ / (2.f * settings_.stray_distance), 0.5f, 1.f);
  cmd.steer = steer_for(car, axle, direction);
  cmd.pedal = pedal_for(car, speed, direction);
  return cmd;
}

}  // namespace bl::autodrive
