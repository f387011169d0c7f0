// The planner over every level of the content: a path exists for a car the level's season
// admits, it starts where the car stands, ends in the middle of the bay covering the four corner
// markers, keeps its margin all the way, and bends no tighter than the car can steer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "autodrive/path_planner.h"
#include "corner_reach.h"
#include "scenes/content.h"

namespace bl::autodrive {
namespace {

// Every level; under the sanitizers, which run ten times slower, one of each kind: open lot,
// reversing, parallel, tight lane.
#ifdef BAYLINE_SANITIZED
const auto kLevels = ::testing::Values(0, 7, 10, 21, 26);
#else
const auto kLevels = ::testing::Range(0, 27);
#endif

// A car in the proportions the scene builds (the wheels 0.6 of the length apart).
CarShape shape_of(const CarDef& def) {
  CarShape s;
  s.width = def.size.x;
  s.length = def.size.z;
  s.wheel_base = def.size.z * 0.6f;
  s.rear_axle_behind_centre = s.wheel_base * 0.5f;
  return s;
}

// A car each season admits: the longest, whose footprint fills the bay best.
int car_for_level(int level) { return level < 10 ? 1 : level < 20 ? 14 : 6; }

class PlannerLevels : public ::testing::TestWithParam<int> {};

TEST_P(PlannerLevels, FindsAClearDrivablePathIntoTheBay) {
  const GameContent& content = game_content();
  const int k = GetParam();
  const LevelDef& level = content.levels[std::size_t(k)];
  const CarShape car = shape_of(content.cars[std::size_t(car_for_level(k))]);
  const ParkingProblem problem = problem_for_level(level, car, test::corner_reach(content, level));
  const PlanResult plan = plan_to_bay(problem, problem.start);
  ASSERT_TRUE(plan.found()) << level.name << ": " << plan.why;
  const DrivePath& path = plan.path;
  std::printf("%-16s margin %.2f radius %.2f length %5.1f m cusps %d searches %d %.3f s\n", level.name.c_str(),
              path.margin, path.turn_radius, path.length, path.cusps, plan.searches, plan.seconds);

  const Pose2 start_axle = car.axle_pose(problem.start);
  EXPECT_LT(glm::length(path.points.front().axle.p - start_axle.p), 0.01f);
  const Pose2 end = car.centre_pose(path.points.back().axle);
  EXPECT_TRUE(covers_bay_corners(problem, end)) << level.name;
  EXPECT_GE(path.turn_radius, car.min_turn_radius());
  for (const PathPoint& p : path.points) {
    ASSERT_TRUE(pose_is_clear(problem, car.centre_pose(p.axle), path.margin * 0.999f))
        << level.name << " at s = " << p.s;
    ASSERT_LE(std::abs(p.curvature), 1.f / path.turn_radius + 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(Content, PlannerLevels, kLevels,
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace bl::autodrive
