// The automatic driver and its path tracker stepped by hand, without physics: the driver gives
// up after the number of plans it says, and a tracker whose wheels already point along the path
// drives off at once.
#include <gtest/gtest.h>

#include <string>

#include "autodrive/auto_driver.h"
#include "autodrive/path_tracker.h"
#include "corner_reach.h"
#include "scenes/content.h"

namespace bl::autodrive {
namespace {

// A car that is pushed a metre sideways, to one side and then the other, the moment its driver
// gives it gas: every path it starts along, it strays from. It stands still otherwise.
class ShovedCarSeat final : public DriverSeat {
 public:
  explicit ShovedCarSeat(const Pose2& start) : pose_(start) {}
  bool read(CarReading& out) const override {
    out = {pose_, 0.f, steer_, lever_};
    return true;
  }
  void press(const DriveCommand& command) override {
    steer_ = command.steer;
    lever_ = command.lever;
    if (command.pedal > 0.f) {
      pose_.p += pose_.point(0.f, side_) - pose_.p;
      side_ = -side_;
    }
  }
  void release() override {}
  bool bay_holds_car() const override { return false; }

 private:
  Pose2 pose_;
  float steer_ = 0.f;
  Lever lever_ = Lever::Park;
  float side_ = 1.f;
};

TEST(AutoDriverSteps, GivesUpAfterThePlansItsMessageCounts) {
  const LevelDef& level = game_content().levels[0];
  const CarDef& def = game_content().cars[0];
  CarShape car;
  car.width = def.size.x;
  car.length = def.size.z;
  car.wheel_base = def.size.z * 0.6f;
  car.rear_axle_behind_centre = car.wheel_base * 0.5f;
  const ParkingProblem problem = problem_for_level(level, car, test::corner_reach(game_content(), level));
  ShovedCarSeat seat(problem.start);
  PlanOptions quick;  // one clearance and one radius: each plan is a single quick search
  quick.margins = {0.3f};
  quick.radius_factors = {1.25f};
  quick.searches = 1;
  AutoDriver driver(seat, problem, quick);
  for (int k = 0; k < 2000 && !driver.finished(); ++k) driver.step(1.f / 60.f);
  ASSERT_TRUE(driver.finished());
  const AutoDriveReport& report = driver.report();
  EXPECT_TRUE(report.gave_up);
  EXPECT_FALSE(report.parked);
  // The first plan and kMaxReplans fresh ones, each strayed from; the message says how many.
  EXPECT_EQ(report.plans, AutoDriver::kMaxReplans + 1);
  EXPECT_EQ(report.why, "it strayed or missed the bay " + std::to_string(report.plans) + " times");
}

// A straight stretch, the lever already in D and the wheels straight: the pedal goes down within
// a few frames, not after the second the tracker allows for turning the wheel at a standstill.
TEST(AutoDriverSteps, AlignedWheelsDriveOffAtOnce) {
  CarShape car;
  DrivePath path;
  const Pose2 start{{0.f, 0.f}, 0.f};
  for (int k = 0; k <= 50; ++k) {
    const float s = 0.1f * float(k);
    path.points.push_back({{start.point(s, 0.f), 0.f}, 0.f, 1, s});
  }
  path.length = 5.f;
  path.margin = 0.3f;
  path.turn_radius = 6.f;
  PathTracker tracker(car);
  tracker.follow(path);
  CarReading reading{car.centre_pose(start), 0.f, 0.f, Lever::Drive};
  int frames = 0;
  for (; frames < 120; ++frames) {
    const DriveCommand command = tracker.step(reading, 1.f / 60.f);
    ASSERT_EQ(tracker.status(), PathTracker::Status::Driving);
    reading.steer = command.steer;
    reading.lever = command.lever;
    if (command.pedal > 0.f) break;
  }
  EXPECT_LE(frames, 4) << "frames standing before the gas";
}

}  // namespace
}  // namespace bl::autodrive
