#include "autodrive/parking_problem.h"

#include <algorithm>
#include <cmath>

#include "scenes/content.h"

namespace bl::autodrive {

Pose2 CarShape::axle_pose(const Pose2& centre) const {
  return {centre.point(-rear_axle_behind_centre, 0.f), centre.heading};
}

Pose2 CarShape::centre_pose(const Pose2& axle) const { return {axle.point(rear_axle_behind_centre, 0.f), axle.heading}; }

Rect2 CarShape::footprint(const Pose2& centre) const { return {centre.p, length * 0.5f, width * 0.5f, centre.heading}; }

// Bicycle model: wheel base over the tangent of the steering angle, so 2.6 m at 38 degrees gives
// about 3.3 m. The clamp keeps the tangent positive and clear of zero.
float CarShape::min_turn_radius() const {
  const float steer = std::clamp(max_steer_degrees, 5.f, 60.f) * kPi / 180.f;
  return wheel_base / std::tan(steer);
}

std::array<Rect2, 4> corner_volumes(const Rect2& bay, glm::vec2 reach) {
  const Pose2 frame{bay.centre, bay.heading};
  // Pulling each centre in by half the reach puts the volume's outer edges on the bay's lines. A
  // reach wider than the bay stops at zero, which centres the volumes on that axis.
  const float across = std::max(0.f, bay.half_width - reach.x * 0.5f);
  const float along = std::max(0.f, bay.half_length - reach.y * 0.5f);
  const auto at = [&](float end, float left) {
    return Rect2{frame.point(end * along, left * across), reach.y * 0.5f, reach.x * 0.5f, bay.heading};
  };
  // Seen along the bay's yaw its left side is this frame's left too (a left turn raises the heading).
  return {at(-1.f, 1.f), at(-1.f, -1.f), at(1.f, 1.f), at(1.f, -1.f)};
}

// Linear in speed, the same in reverse: with the default shape, half of top speed allows 25
// degrees.
float CarShape::steer_limit_degrees(float speed) const {
  const float t = std::clamp(std::abs(speed) / std::max(1.f, top_speed), 0.f, 1.f);
  return max_steer_degrees + (steer_at_top_speed_degrees - max_steer_degrees) * t;
}

ParkingProblem problem_for_level(const LevelDef& level, const CarShape& car, glm::vec2 corner_reach) {
  ParkingProblem p;
  p.car = car;
  const glm::vec2 lot_centre{level.lot_center.x, level.lot_center.z};
  p.lot_min = lot_centre - level.lot_size * 0.5f;
  p.lot_max = lot_centre + level.lot_size * 0.5f;
  for (const BoxDef& b : level.obstacles) {
    // A box's size runs along its own x (width) and z (length); its length axis has the yaw.
    const Rect2 r{{b.center.x, b.center.z}, b.size.z * 0.5f, b.size.x * 0.5f, heading_from_yaw(b.yaw)};
    p.obstacles.push_back({r, b.ignore});
  }
  p.start = {{level.start.position.x, level.start.position.z}, heading_from_yaw(level.start.yaw)};
  const Pose2 bay{{level.bay.position.x, level.bay.position.z}, heading_from_yaw(level.bay.yaw)};
  // The bay's size is (across, along), so y gives the half length.
  p.bay = {bay.p, level.bay_size.y * 0.5f, level.bay_size.x * 0.5f, bay.heading};
  p.corners = corner_volumes(p.bay, corner_reach);
  return p;
}

// The car's axes are worked out once for its corners and every obstacle near it: the planner
// asks this for each pose it checks, hundreds of thousands of times on a tight lot.
bool pose_is_clear(const ParkingProblem& problem, const Pose2& centre, float margin) {
  const AxedRect body(problem.car.footprint(centre));
  const AxedRect grown(body.rect.grown(margin));
  const float along = grown.rect.half_length, across = grown.rect.half_width;
  const glm::vec2 p = centre.p, f = grown.along, l = grown.left;
  for (const glm::vec2& c : {p + f * along + l * across, p + f * along + l * -across, p + f * -along + l * -across,
                             p + f * -along + l * across})
    if (c.x < problem.lot_min.x || c.y < problem.lot_min.y || c.x > problem.lot_max.x || c.y > problem.lot_max.y)
      return false;
  for (const Obstacle& o : problem.obstacles)
    if (overlap(o.touchable ? body : grown, o.rect)) return false;
  return true;
}

std::array<Pose2, 2> bay_poses(const ParkingProblem& problem) {
  const Pose2 along{problem.bay.centre, problem.bay.heading};
  // Adding half a turn can leave (-pi, pi], so the heading is wrapped: pi/2 becomes -pi/2.
  return {along, Pose2{problem.bay.centre, angle_difference(problem.bay.heading + kPi, 0.f)}};
}

bool covers_bay_corners(const ParkingProblem& problem, const Pose2& centre) {
  const Rect2 body = problem.car.footprint(centre);
  // Partial overlap with each volume is enough, but merely touching an edge doesn't count.
  return std::all_of(problem.corners.begin(), problem.corners.end(),
                     [&](const Rect2& c) { return overlap(body, c); });
}

}  // namespace bl::autodrive
