#include "autodrive/auto_driver.h"

#include <cmath>
#include <optional>
#include <utility>

#include <glm/geometric.hpp>

namespace bl::autodrive {

namespace {

// How long the car stands still at the path's end before the bay is read: the corner triggers
// answer in the physics step after the car has come to rest.
constexpr float kSettle = 0.15f;
// A plan made in the background is driven only from where it was planned: a car held on the brake
// stays well within this; one that was moved (a restart that placed it again) is planned anew.
constexpr float kSamePlace = 0.05f;     // m
constexpr float kSameHeading = 0.02f;   // rad

}  // namespace

AutoDriver::AutoDriver(DriverSeat& seat, ParkingProblem problem, PlanOptions plan, TrackerSettings tracking,
                       PlanWait wait)
    : seat_(&seat),
      problem_(std::move(problem)),
      plan_options_(std::move(plan)),
      wait_(wait),
      tracker_(problem_.car, tracking) {}

void AutoDriver::stop() {
  worker_.cancel();
  if (state_ == State::Done) return;
  report_.why = "it was stopped";
  seat_->release();
  state_ = State::Done;
}

void AutoDriver::give_up(std::string why) {
  worker_.cancel();
  report_.gave_up = true;
  report_.why = std::move(why);
  seat_->release();
  state_ = State::Done;
}

// Starts a plan from where the car stands; InStep takes it at once.
void AutoDriver::plan_from(const CarReading& car) {
  if (report_.plans > kMaxReplans) {
    // Every plan so far, the first one too, ended off the path or short of the bay.
    give_up("it strayed or missed the bay " + std::to_string(report_.plans) + " times");
    return;
  }
  PlanOptions options = plan_options_;
  options.seed += std::uint32_t(report_.plans);
  worker_.start(problem_, car.centre, std::move(options), wait_ == PlanWait::Background);
  if (wait_ == PlanWait::InStep) take_plan(worker_.wait_and_take(), car);
}

void AutoDriver::take_plan(PlanResult plan, const CarReading& car) {
  ++report_.plans;
  if (!plan.found()) {
    give_up(plan.why);
    return;
  }
  const Pose2& from = worker_.from();
  if (glm::length(car.centre.p - from.p) > kSamePlace ||
      std::abs(angle_difference(car.centre.heading, from.heading)) > kSameHeading)
    return;  // still Planning: the next step plans from here
  if (report_.plans == 1) report_.planned = plan.path.length;
  tracker_.follow(plan.path);
  state_ = State::Driving;
}

void AutoDriver::press(const DriveCommand& command, const CarReading& car) {
  if (command.lever != car.lever) ++report_.lever_moves;
  seat_->press(command);
}

// Holds the car where it is: the brake while it rolls, the foot off once it stands (a brake held
// at a standstill turns a car without a lever's gear around), the steering and the lever as
// they are.
void AutoDriver::hold(const CarReading& car) {
  press({std::abs(car.speed) > kStill ? -1.f : 0.f, car.steer, car.lever}, car);
}

void AutoDriver::step(float dt) {
  if (state_ == State::Done) return;
  CarReading car;
  if (!seat_->read(car)) {
    give_up("there is no car to drive");
    return;
  }
  report_.seconds += dt;
  if (have_last_) report_.driven += glm::length(car.centre.p - last_position_);
  last_position_ = car.centre.p;
  have_last_ = true;

  switch (state_) {
    case State::Planning:
      if (worker_.busy()) {
        // Held where it stands while the plan is made.
        std::optional<PlanResult> plan = worker_.take_if_ready();
        if (!plan) return hold(car);
        take_plan(std::move(*plan), car);
        if (state_ == State::Planning) return hold(car);  // it was moved: planned anew next step
        if (state_ != State::Driving) return;
      } else {
        // Standing still first: a plan starts from a pose, not from a moving car.
        if (std::abs(car.speed) > kStill) return hold(car);
        plan_from(car);
        if (state_ == State::Planning) return hold(car);
        if (state_ != State::Driving) return;
      }
      [[fallthrough]];
    case State::Driving: {
      const DriveCommand command = tracker_.step(car, dt);
      report_.worst_off_path = std::max(report_.worst_off_path, tracker_.worst_off_path());
      press(command, car);
      if (tracker_.status() == PathTracker::Status::Strayed) {
        state_ = State::Planning;
      } else if (tracker_.status() == PathTracker::Status::Arrived) {
        state_ = State::Parking;
        standing_ = 0.f;
      }
      return;
    }
    case State::Parking: {
      press({-1.f, car.steer, car.lever}, car);
      standing_ = std::abs(car.speed) < kStill ? standing_ + dt : 0.f;
      if (standing_ < kSettle) return;
      if (!seat_->bay_holds_car()) {
        state_ = State::Planning;  // a short correction from here
        return;
      }
      press({0.f, 0.f, Lever::Park}, car);
      seat_->release();
      report_.parked = true;
      state_ = State::Done;
      return;
    }
    case State::Done: return;
  }
}

}  // namespace bl::autodrive
