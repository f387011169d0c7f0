// What the automatic driver plans over: the lot, the obstacles, the bay and the car's shape, on
// the ground plane (autodrive/drive_geometry.h), made from a level of the content.
//
// Poses of the car are poses of its footprint's centre (the car object's origin, under the middle
// of the car). The planner works on the rear axle's middle, the point whose path the steering
// bends by at most 1 / turning radius; CarShape converts between the two.
#pragma once
#include <array>
#include <vector>

#include "autodrive/drive_geometry.h"

namespace bl {
struct LevelDef;
}

namespace bl::autodrive {

struct CarShape {
  float length = 4.4f;
  float width = 1.9f;
  float wheel_base = 2.6f;
  float rear_axle_behind_centre = 1.3f;  // how far the rear axle sits behind the footprint's centre
  float max_steer_degrees = 38.f;        // at walking pace
  float steer_at_top_speed_degrees = 12.f;
  float top_speed = 60.f / 3.6f;  // m/s, forward

  Pose2 axle_pose(const Pose2& centre) const;
  Pose2 centre_pose(const Pose2& axle) const;
  Rect2 footprint(const Pose2& centre) const;
  // The tightest circle the rear axle can drive at walking pace.
  float min_turn_radius() const;
  // The steering's full lock at a speed (m/s), degrees: it narrows toward top speed.
  float steer_limit_degrees(float speed) const;
};

struct Obstacle {
  Rect2 rect;
  bool touchable = false;  // a kerb: the level lets the car touch it, so it gets no margin
};

struct ParkingProblem {
  glm::vec2 lot_min{0.f}, lot_max{0.f};
  std::vector<Obstacle> obstacles;
  Pose2 start;  // the car's centre
  Rect2 bay;
  // The bay's four corner volumes as they lie on the ground (back left, back right, front left,
  // front right): a car whose footprint reaches into all four is parked.
  std::array<Rect2, 4> corners{};
  CarShape car;
};

// The level's lot, obstacles, start and bay. The corner volumes reach `corner_reach` (across,
// along) in from each corner of the bay's lines, as the scene builds them.
ParkingProblem problem_for_level(const LevelDef& level, const CarShape& car, glm::vec2 corner_reach);
// The corner volumes of a bay whose lines are `bay`, each reaching `reach` (across, along) in.
std::array<Rect2, 4> corner_volumes(const Rect2& bay, glm::vec2 reach);

// The car's footprint grown by `margin` at `centre` touches no obstacle (touchable ones are
// checked without margin) and stays on the lot.
bool pose_is_clear(const ParkingProblem& problem, const Pose2& centre, float margin);

// The two poses in the middle of the bay, facing along it either way; the first faces the bay's
// own yaw.
std::array<Pose2, 2> bay_poses(const ParkingProblem& problem);

// The footprint at `centre` reaches into all four corner volumes.
bool covers_bay_corners(const ParkingProblem& problem, const Pose2& centre);

}  // namespace bl::autodrive
