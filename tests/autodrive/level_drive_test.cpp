// The driver parks a car in every level's lot in the vehicle package's real physics: it gets
// there without touching anything, stands with all four corner volumes held and the lever in
// park, and takes less than the time that earns two stars.
#include <cstdio>
#include <string>

#include "drive_fixture.h"

namespace bl::test {
namespace {

// Every level; under the sanitizers, which run ten times slower, one of each kind: open lot,
// reversing, parallel, tight lane.
#ifdef BAYLINE_SANITIZED
const auto kLevels = ::testing::Values(0, 7, 10, 21, 26);
#else
const auto kLevels = ::testing::Range(0, 27);
#endif

// A car each season admits (the longest, whose footprint fills the bay best).
int car_for_level(int level) { return level < 10 ? 1 : level < 20 ? 14 : 6; }

class LevelDriveTest : public DriveTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelDriveTest, ParksWithoutTouchingAnythingInTimeForTwoStars) {
  const GameContent& content = game_content();
  const int k = GetParam();
  const LevelDef& level = content.levels[std::size_t(k)];
  const CarDef& def = content.cars[std::size_t(car_for_level(k))];
  build_lot(level);
  Vantor_CarControllerV3& car = make_car(build_of(def, level.start));
  car.start_engine();
  frames(30);  // on its wheels

  const autodrive::ParkingProblem problem =
      autodrive::problem_for_level(level, autodrive::car_shape_of(car), corner_reach(content, level));
  autodrive::PlayerSeat seat(engine, [&] { return autodrive::covers_bay_corners(problem, autodrive::ground_pose_of(car)); });
  autodrive::AutoDriver driver(seat, problem);
  const float two_stars = 0.68f * float(level.stage_time);
  drive(driver, two_stars + 5.f);

  const autodrive::AutoDriveReport& r = driver.report();
  std::printf("%-16s %-10s parked %d  %5.1f s  driven %5.1f m  lever %2d  plans %d  worst off %.2f m\n",
              level.name.c_str(), def.name.c_str(), int(r.parked), r.seconds, r.driven, r.lever_moves, r.plans,
              r.worst_off_path);
  EXPECT_TRUE(r.parked) << level.name << ": " << r.why;
  EXPECT_EQ(car.impact_count(), 0) << level.name;
  EXPECT_LT(r.seconds, two_stars) << level.name;
  EXPECT_TRUE(car.neutral);
  EXPECT_EQ(lever->gearDirection, 0);
  EXPECT_TRUE(autodrive::covers_bay_corners(problem, autodrive::ground_pose_of(car)));
}

INSTANTIATE_TEST_SUITE_P(Content, LevelDriveTest, kLevels,
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace bl::test
