// Plans made on a worker while the frames go on: the worker's plan is the one the caller's own
// thread would make, the driver holds the car on the brake while it waits and then parks as it
// does when it plans in the step, and a plan in flight is cancelled at once when the driver is
// stopped or dropped (a plan that could run for hours ends on the cancel, or this test hangs).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>

#include <filesystem>
#endif

#include "autodrive/plan_worker.h"
#include "drive_fixture.h"

namespace bl::test {
namespace {

using autodrive::ParkingProblem;
using autodrive::PlanOptions;
using autodrive::PlanWait;
using autodrive::PlanWorker;

const LevelDef& first_level() { return game_content().levels[0]; }
const CarDef& first_car() { return game_content().cars[1]; }

ParkingProblem problem_of(const LevelDef& level, const autodrive::CarShape& car) {
  return autodrive::problem_for_level(level, car, corner_reach(game_content(), level));
}

// A wall right across the lot between the car and the bay: no path exists, so a search with an
// unbounded budget never ends by itself.
ParkingProblem walled_off(ParkingProblem p) {
  const glm::vec2 to_bay = p.bay.centre - p.start.p;
  const float span = glm::length(p.lot_max - p.lot_min) * 2.f;
  p.obstacles.push_back({{p.start.p + to_bay * 0.5f, 0.25f, span, std::atan2(to_bay.y, to_bay.x)}, false});
  return p;
}

PlanOptions endless() {
  PlanOptions o;
  o.checks_per_search = 1L << 50;
  return o;
}

TEST(PlanWorkerTest, PlansWhatTheCallersThreadWouldPlan) {
  const ParkingProblem problem = problem_of(first_level(), autodrive::CarShape{});
  const autodrive::PlanResult here = autodrive::plan_to_bay(problem, problem.start);
  ASSERT_TRUE(here.found()) << here.why;

  PlanWorker worker;
  worker.start(problem, problem.start, {});
  EXPECT_TRUE(worker.busy());
  const autodrive::PlanResult there = worker.wait_and_take();
  EXPECT_FALSE(worker.busy());
  EXPECT_FALSE(worker.take_if_ready()) << "a plan is taken once";
  ASSERT_TRUE(there.found()) << there.why;
  EXPECT_EQ(there.path.points.size(), here.path.points.size());
  EXPECT_EQ(there.path.length, here.path.length);
  EXPECT_EQ(there.path.cusps, here.path.cusps);
  EXPECT_EQ(there.searches, here.searches);
}

TEST(PlanWorkerTest, ACancelledPlanEndsAndIsDropped) {
  const ParkingProblem problem = walled_off(problem_of(first_level(), autodrive::CarShape{}));
  {
    std::stop_source stopped;
    stopped.request_stop();
    const autodrive::PlanResult plan = autodrive::plan_to_bay(problem, problem.start, endless(), stopped.get_token());
    EXPECT_FALSE(plan.found());
    EXPECT_TRUE(plan.cancelled);
    EXPECT_EQ(plan.why, "the plan was cancelled");
  }
  PlanWorker worker;
  worker.start(problem, problem.start, endless());
  EXPECT_FALSE(worker.take_if_ready()) << "a plan that cannot end by its budget is not ready";
  worker.cancel();
  EXPECT_FALSE(worker.busy());
  EXPECT_FALSE(worker.take_if_ready());
  // A new plan after the cancel is a whole one.
  worker.start(problem_of(first_level(), autodrive::CarShape{}), problem.start, {});
  EXPECT_TRUE(worker.wait_and_take().found());
  // Starting again while a plan is in flight, and dropping the worker with one in flight.
  worker.start(problem, problem.start, endless());
  worker.start(problem, problem.start, endless());
  EXPECT_TRUE(worker.busy());
}

#if defined(__linux__)
// The policies of the process's threads other than the caller's.
std::vector<int> other_threads_policies() {
  std::vector<int> policies;
  const std::string self = std::to_string(gettid());
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    if (task.path().filename() != self) policies.push_back(sched_getscheduler(std::stoi(task.path().filename())));
  return policies;
}

bool some_thread_idle() {
  const std::vector<int> p = other_threads_policies();
  return std::find(p.begin(), p.end(), SCHED_IDLE) != p.end();
}

// A plan made behind the frames takes a core only while no thread of the game wants it (the idle
// class: a nice value still let it hold the renderer's threads for a slice each time they woke);
// a plan a step waits for runs as the rest of the game does.
TEST(PlanWorkerTest, APlanBehindTheFramesRunsInTheIdleClass) {
  const ParkingProblem problem = walled_off(problem_of(first_level(), autodrive::CarShape{}));
  {
    PlanWorker worker;
    worker.start(problem, problem.start, endless(), true);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!some_thread_idle() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(some_thread_idle()) << "no thread of the process plans in the idle class";
  }
  PlanWorker worker;
  worker.start(problem, problem.start, endless(), false);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(some_thread_idle()) << "a plan the step waits for was put in the idle class";
}
#endif

class BackgroundDriveTest : public DriveTest {
 protected:
  Vantor_CarControllerV3& car_on_first_level() {
    build_lot(first_level());
    Vantor_CarControllerV3& car = make_car(build_of(first_car(), first_level().start));
    car.start_engine();
    frames(30);  // on its wheels
    return car;
  }
};

TEST_F(BackgroundDriveTest, HoldsTheCarWhileItPlansThenParksOnThePlanItWouldHaveMade) {
  Vantor_CarControllerV3& car = car_on_first_level();
  const ParkingProblem problem = problem_of(first_level(), autodrive::car_shape_of(car));
  autodrive::PlayerSeat seat(engine, [&] { return autodrive::covers_bay_corners(problem, autodrive::ground_pose_of(car)); });
  autodrive::CarReading at_start;
  ASSERT_TRUE(seat.read(at_start));
  const autodrive::PlanResult in_step = autodrive::plan_to_bay(problem, at_start.centre);
  ASSERT_TRUE(in_step.found());

  autodrive::AutoDriver driver(seat, problem, {}, {}, PlanWait::Background);
  const int lever_before = lever->gearDirection;
  int waiting = 0, driving = 0;
  // A minute of game time driving; the frames with the plan in flight are paced a millisecond
  // apart, as a window's would be, and do not count (the plan takes what the machine needs).
  for (int k = 0; driving < 60 * 60 && waiting < 100000 && !driver.finished(); ++k) {
    driver.step(1.f / 60.f);
    const bool held = driver.waiting_for_plan();
    frame();
    if (!held) {
      ++driving;
      continue;
    }
    ++waiting;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_LT(std::abs(car.speed_kmh()), 0.2f) << "frame " << k;
    ASSERT_EQ(lever->gearDirection, lever_before) << "frame " << k;
    ASSERT_EQ(driver.state(), autodrive::AutoDriver::State::Planning);
  }
  const autodrive::AutoDriveReport& r = driver.report();
  std::printf("waited %d frames for the first plan\n", waiting);
  EXPECT_TRUE(r.parked) << r.why;
  EXPECT_EQ(r.planned, in_step.path.length);
  EXPECT_EQ(car.impact_count(), 0);
  EXPECT_EQ(lever->gearDirection, 0);
  EXPECT_TRUE(autodrive::covers_bay_corners(problem, autodrive::ground_pose_of(car)));
}

TEST_F(BackgroundDriveTest, StoppingOrDroppingTheDriverMidPlanEndsThePlan) {
  Vantor_CarControllerV3& car = car_on_first_level();
  const ParkingProblem problem = walled_off(problem_of(first_level(), autodrive::car_shape_of(car)));
  autodrive::PlayerSeat seat(engine, [] { return false; });
  {
    auto dropped = std::make_unique<autodrive::AutoDriver>(seat, problem, endless(), autodrive::TrackerSettings{},
                                                          PlanWait::Background);
    dropped->step(1.f / 60.f);
    frame();
    EXPECT_TRUE(dropped->waiting_for_plan());
  }  // dropped with the plan in flight

  autodrive::AutoDriver driver(seat, problem, endless(), {}, PlanWait::Background);
  for (int k = 0; k < 10; ++k) {
    driver.step(1.f / 60.f);
    frame();
  }
  ASSERT_TRUE(driver.waiting_for_plan());
  EXPECT_LT(std::abs(car.speed_kmh()), 0.2f);
  driver.stop();
  EXPECT_TRUE(driver.finished());
  EXPECT_FALSE(driver.waiting_for_plan());
  EXPECT_FALSE(driver.report().parked);
  EXPECT_FALSE(driver.report().gave_up);
  EXPECT_EQ(driver.report().why, "it was stopped");
  EXPECT_EQ(driver.report().plans, 0);
  driver.step(1.f / 60.f);  // a stopped driver stays stopped
  EXPECT_TRUE(driver.finished());
}

}  // namespace
}  // namespace bl::test
