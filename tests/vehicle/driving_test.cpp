// Driving: the car moves forward and backward under throttle, stops when braked, keeps to its
// top speeds, steers tighter at walking pace than at speed, and stands still when left alone.
#include <algorithm>
#include <cmath>
#include <ostream>

#include "vehicle_fixture.h"

namespace bl::test {
namespace {

class DrivingTest : public VehicleTest {
 protected:
  DrivingTest() : car(make_car()), o(car.object()) {}

  // Engine on, and the car on its wheels.
  void ready() {
    car.start_engine();
    seconds(1.f);
  }
  // Full throttle until the car reaches `kmh` (either way), then off.
  void drive_up_to(float kmh, float vertical = 1.f) {
    input.set_axis("Vertical", vertical);
    seconds_until([&] { return car.speed_kmh() >= kmh; }, 20.f);
    input.set_axis("Vertical", 0.f);
  }
  float yaw() const { return euler_from_quat(o.rotation()).y; }

  Vantor_CarControllerV3& car;
  Object& o;
};

TEST_F(DrivingTest, FullThrottleDrivesForwardToAPlausibleSpeedAndNoFaster) {
  ready();
  input.set_axis("Vertical", 1.f);
  seconds(4.f);
  EXPECT_GT(o.position().z, 10.f);
  EXPECT_GT(car.forward_speed_kmh(), 30.f);
  EXPECT_LT(car.forward_speed_kmh(), 60.5f);
  EXPECT_EQ(car.gear(), 0);
  seconds(8.f);
  EXPECT_NEAR(car.forward_speed_kmh(), car.mechanics.max_forward_kmh, 1.f);
  EXPECT_LT(std::abs(o.position().x), 0.2f);  // straight on, and on its wheels
  EXPECT_GT(o.up().y, 0.999f);
}

struct Reverse {
  const char* what;
  bool semi_automatic;
  float vertical;
  friend void PrintTo(const Reverse& c, std::ostream* os) { *os << c.what; }
};

class ReverseTest : public DrivingTest, public ::testing::WithParamInterface<Reverse> {};

TEST_P(ReverseTest, ReverseDrivesBackwardsUpToItsOwnTopSpeed) {
  const Reverse& c = GetParam();
  ready();
  car.semi_automatic_gear = c.semi_automatic;
  if (c.semi_automatic) car.change_gear(-1);
  input.set_axis("Vertical", c.vertical);
  seconds(3.f);
  EXPECT_EQ(car.gear(), -1) << c.what;
  EXPECT_LT(o.position().z, -3.f) << c.what;
  EXPECT_LT(car.forward_speed_kmh(), -8.f) << c.what;
  seconds(8.f);
  EXPECT_NEAR(car.forward_speed_kmh(), -car.mechanics.max_reverse_kmh, 1.f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Gearboxes, ReverseTest,
                         ::testing::Values(Reverse{"lever in reverse, gas pedal", true, 1.f},
                                           Reverse{"automatic, brake held at a standstill", false, -1.f}));

TEST_F(DrivingTest, AutomaticGoesBackToForwardFromReverse) {
  ready();
  input.set_axis("Vertical", -1.f);
  seconds(2.f);
  ASSERT_EQ(car.gear(), -1);
  input.set_axis("Vertical", 1.f);  // brakes the backward roll first, then drives forward
  seconds(4.f);
  EXPECT_EQ(car.gear(), 0);
  EXPECT_GT(car.forward_speed_kmh(), 5.f);
}

// The automatic gearbox turns the direction around only at a standstill: the pedal against the
// gear brakes the car to a stop and holds it there for a moment before the car drives the
// other way; a fresh press at a standstill turns it around at once.
struct TurnAround {
  const char* what;
  int gear_before;
  float from_kmh;  // the speed the pedal is pressed at (either way)
  bool fresh_press;
  friend void PrintTo(const TurnAround& c, std::ostream* os) { *os << c.what; }
};

class AutomaticGearboxTest : public DrivingTest, public ::testing::WithParamInterface<TurnAround> {};

TEST_P(AutomaticGearboxTest, ChangesDirectionOnlyAtAStandstill) {
  const TurnAround& c = GetParam();
  ready();
  const float toward = c.gear_before == 0 ? 1.f : -1.f;  // the pedal of the gear
  if (c.gear_before == -1) {
    input.set_axis("Vertical", -1.f);
    seconds(0.1f);
    ASSERT_EQ(car.gear(), -1);
  }
  if (c.from_kmh > 0.f) drive_up_to(c.from_kmh, toward);
  if (c.fresh_press) {
    seconds_until([&] { return car.speed_kmh() < 0.01f; }, 10.f);
    seconds(0.5f);
  }
  input.set_axis("Vertical", -toward);
  int turned_while_rolling = 0;
  float stopped_at = -1.f, turned_at = -1.f;
  for (int k = 0; k < 3 * 60; ++k) {
    frame();
    const float t = float(k + 1) / 60.f;
    const bool rolling_on = car.forward_speed_kmh() * toward > 0.36f;
    if (stopped_at < 0.f && !rolling_on) stopped_at = t;
    if (turned_at < 0.f && car.gear() != c.gear_before) {
      turned_at = t;
      if (rolling_on) ++turned_while_rolling;
    }
  }
  EXPECT_EQ(turned_while_rolling, 0) << c.what;
  ASSERT_GE(turned_at, 0.f) << c.what;
  if (c.fresh_press) {
    EXPECT_LT(turned_at, 0.05f) << c.what;
  } else {
    EXPECT_GT(turned_at - stopped_at, 0.3f) << c.what;  // held at the stop for a moment
    EXPECT_LT(turned_at - stopped_at, 0.8f) << c.what;
  }
  EXPECT_LT(car.forward_speed_kmh() * toward, -3.f) << c.what;  // and then it goes the other way
}

INSTANTIATE_TEST_SUITE_P(
    Automatic, AutomaticGearboxTest,
    ::testing::Values(TurnAround{"brake held from 30 km/h", 0, 30.f, false},
                      TurnAround{"brake held from walking pace", 0, 5.f, false},
                      TurnAround{"gas held while reversing at 10 km/h", -1, 10.f, false},
                      TurnAround{"brake pressed afresh at a standstill", 0, 0.f, true},
                      TurnAround{"gas pressed afresh after reversing to a stop", -1, 5.f, true}));

// Full pedal at any lock, as the keyboard gives it, never slides the car round at parking speed:
// the rear axle does not slide sideways and the car keeps going the way its gear drives.
struct FullInput {
  const char* what;
  float wheel_radius;
  float mass;
  float vertical;
  float lock;
  friend void PrintTo(const FullInput& c, std::ostream* os) { *os << c.what; }
};

class FullInputTest : public VehicleTest, public ::testing::WithParamInterface<FullInput> {};

TEST_P(FullInputTest, NeverSpinsTheCarBelow20Kmh) {
  const FullInput& c = GetParam();
  VehicleBuild def;
  def.wheel_radius = c.wheel_radius;
  def.mass = c.mass;
  Vantor_CarControllerV3& car = make_car(def);
  Object& o = car.object();
  car.start_engine();
  seconds(1.f);
  input.set_axis("Vertical", c.vertical);
  input.set_axis("Horizontal", c.lock);
  float worst_slide = 0.f;
  for (int k = 0; k < 8 * 60 && car.speed_kmh() < 20.f; ++k) {
    frame();
    const Vec3 rear_axle = o.position() + o.rotation() * Vec3(0.f, 0.f, car.wheel(kRearLeft).anchor.z);
    worst_slide = std::max(worst_slide, std::abs(glm::dot(car.rigid_body()->point_velocity(rear_axle), o.right())));
  }
  EXPECT_LT(worst_slide, 0.3f) << c.what;
  EXPECT_GT(car.forward_speed_kmh() * c.vertical, 5.f) << c.what;  // still going the gear's way
  EXPECT_EQ(car.gear(), c.vertical < 0.f ? -1 : 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, FullInputTest,
    ::testing::Values(FullInput{"small wheels, full reverse, full lock", 0.29f, 1000.f, -1.f, 1.f},
                      FullInput{"small wheels, full reverse, half lock", 0.29f, 1000.f, -1.f, -0.5f},
                      FullInput{"small wheels, full gas, full lock", 0.29f, 1000.f, 1.f, -1.f},
                      FullInput{"heavy car, full reverse, full lock", 0.36f, 2000.f, -1.f, 1.f}));

struct Stop {
  const char* what;
  bool handbrake;
  float from_kmh;
  float within_seconds;
  friend void PrintTo(const Stop& c, std::ostream* os) { *os << c.what; }
};

class BrakingTest : public DrivingTest, public ::testing::WithParamInterface<Stop> {};

TEST_P(BrakingTest, BrakingStopsTheCarAndItStaysStopped) {
  const Stop& c = GetParam();
  ready();
  car.semi_automatic_gear = true;  // brake only brakes, never reverses
  drive_up_to(c.from_kmh);
  if (c.handbrake)
    input.set_key(Key::Space, true);
  else
    input.set_axis("Vertical", -1.f);
  const float took = seconds_until([&] { return car.speed_kmh() < 0.5f; }, 10.f);
  EXPECT_LT(took, c.within_seconds) << c.what;
  const Vec3 stopped = o.position();
  seconds(2.f);
  EXPECT_LT(glm::length(o.position() - stopped), 0.05f) << c.what;
  EXPECT_EQ(car.gear(), 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Brakes, BrakingTest,
                         ::testing::Values(Stop{"brake pedal from 50 km/h", false, 50.f, 2.5f},
                                           Stop{"brake pedal from walking pace", false, 6.f, 0.6f},
                                           Stop{"handbrake from 20 km/h", true, 20.f, 2.5f}));

// The handbrake acts on the rear wheels alone: it brakes them (a stop much longer than with the
// foot brake, which uses all four) and lets them slide (a turn at speed yaws more with it).
TEST_F(DrivingTest, HandbrakeBrakesAndLoosensTheRearWheelsOnly) {
  ready();
  car.semi_automatic_gear = true;
  drive_up_to(20.f);
  Vec3 p0 = o.position();
  input.set_key(Key::Space, true);
  seconds_until([&] { return car.speed_kmh() < 0.3f; }, 10.f);
  input.set_key(Key::Space, false);
  const float handbrake_stop = glm::length(o.position() - p0);
  drive_up_to(20.f);
  p0 = o.position();
  input.set_axis("Vertical", -1.f);
  seconds_until([&] { return car.speed_kmh() < 0.3f; }, 10.f);
  input.set_axis("Vertical", 0.f);
  const float foot_stop = glm::length(o.position() - p0);
  EXPECT_GT(handbrake_stop, 3.5f);  // the rear wheels carry less than half the weight in a stop
  EXPECT_LT(handbrake_stop, 6.f);
  EXPECT_GT(handbrake_stop, 2.f * foot_stop);

  float yaw_turned[2] = {0.f, 0.f};
  for (int with = 0; with < 2; ++with) {
    drive_up_to(35.f);
    const float y0 = yaw();
    input.set_axis("Horizontal", 1.f);
    input.set_key(Key::Space, with == 1);
    seconds(1.f);
    yaw_turned[with] = std::fmod(yaw() - y0 + 360.f, 360.f);
    input.set_axis("Horizontal", 0.f);
    input.set_key(Key::Space, false);
    input.set_axis("Vertical", -1.f);
    seconds_until([&] { return car.speed_kmh() < 0.3f; }, 10.f);
    input.set_axis("Vertical", 0.f);
    seconds(0.5f);
  }
  EXPECT_GT(yaw_turned[1], yaw_turned[0] + 6.f) << "without " << yaw_turned[0] << ", with " << yaw_turned[1];
}

TEST_F(DrivingTest, ReleasingTheGasAtWalkingPaceStopsSoon) {
  ready();
  drive_up_to(5.f);
  const Vec3 released = o.position();
  float last = car.speed_kmh() / 3.6f, hardest = 0.f;  // m/s^2
  const float took = seconds_until(
      [&] {
        const float v = car.speed_kmh() / 3.6f;
        hardest = std::max(hardest, (last - v) * 60.f);
        last = v;
        return car.speed_kmh() < 0.1f;
      },
      10.f);
  EXPECT_LT(took, 1.5f);
  EXPECT_LT(glm::length(o.position() - released), 1.5f);
  EXPECT_LT(hardest, 0.4f * 9.81f);  // it settles to a stop, no jolt at the end
}

// Left alone: no creep, no jitter.
enum class Rest { EngineOff, EngineOnNoInput, EngineOnInPark, StoppedAfterADrive, EngineOffOnASlope };

class RestTest : public VehicleTest, public ::testing::WithParamInterface<Rest> {};

TEST_P(RestTest, StandsStillForTenSeconds) {
  if (GetParam() == Rest::EngineOffOnASlope) {
    // A 5 % ramp: the parked car must not roll off it.
    ground->set_rotation(angle_axis(std::atan(0.05f) * 57.29578f, kRight));
  }
  Vantor_CarControllerV3& car = make_car();
  Object& o = car.object();
  switch (GetParam()) {
    case Rest::EngineOff:
    case Rest::EngineOffOnASlope: break;
    case Rest::EngineOnNoInput: car.start_engine(); break;
    case Rest::EngineOnInPark:
      car.start_engine();
      car.neutral = true;
      break;
    case Rest::StoppedAfterADrive:
      car.start_engine();
      seconds(1.f);
      input.set_axis("Vertical", 1.f);
      seconds(3.f);
      input.set_axis("Vertical", -1.f);
      car.semi_automatic_gear = true;
      seconds_until([&] { return car.speed_kmh() < 0.3f; }, 10.f);
      input.set_axis("Vertical", 0.f);
      break;
  }
  seconds(1.f);  // settle on the springs
  const Vec3 p0 = o.position();
  const Quat q0 = o.rotation();
  float worst_move = 0.f, worst_turn = 0.f;
  for (int k = 0; k < 600; ++k) {
    frame();
    worst_move = std::max(worst_move, glm::length(o.position() - p0));
    worst_turn = std::max(worst_turn, angle_between(q0, o.rotation()));
  }
  EXPECT_LT(worst_move, 0.01f);
  EXPECT_LT(worst_turn, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Ways, RestTest,
                         ::testing::Values(Rest::EngineOff, Rest::EngineOnNoInput, Rest::EngineOnInPark,
                                           Rest::StoppedAfterADrive, Rest::EngineOffOnASlope));

TEST_F(DrivingTest, ParkedCarWakesForTheThrottle) {
  ready();
  seconds(4.f);
  ASSERT_TRUE(car.rigid_body()->sleeping());  // the holding brakes let it fall asleep
  input.set_axis("Vertical", 1.f);
  seconds(1.f);
  EXPECT_GT(o.position().z, 0.5f);
}

TEST_F(DrivingTest, ParkedCarSteersItsFrontWheelsWhileAsleep) {
  ready();
  seconds(4.f);
  ASSERT_TRUE(car.rigid_body()->sleeping());
  input.set_axis("Horizontal", -1.f);
  seconds(0.5f);
  EXPECT_LT(car.wheel(kFrontLeft).steer_angle, -25.f);
  EXPECT_LT(euler_from_quat(car.wheel_models[kFrontLeft]->local_rotation()).y, 360.f - 20.f);
  EXPECT_TRUE(car.rigid_body()->sleeping());  // turning the wheel alone moves nothing
}

TEST_F(DrivingTest, EngineOffOrParkDrivesNothing) {
  input.set_axis("Vertical", 1.f);
  seconds(2.f);
  EXPECT_LT(std::abs(o.position().z), 0.01f);
  EXPECT_EQ(car.throttle_input(), 0.f);
  car.start_engine();
  car.neutral = true;
  seconds(2.f);
  EXPECT_LT(std::abs(o.position().z), 0.01f);
  car.neutral = false;
  seconds(1.f);
  EXPECT_GT(o.position().z, 0.3f);
  EXPECT_EQ(car.throttle_input(), 1.f);
  car.stop_engine();
  EXPECT_EQ(car.throttle_input(), 0.f);
  car.set_throttle_input(1.f);  // a stopped engine takes no throttle
  EXPECT_EQ(car.throttle_input(), 0.f);
}

TEST_F(DrivingTest, SteeringIsTightAtWalkingPaceAndNarrowsWithSpeed) {
  ready();
  // Walking pace (kept near 5 km/h), full lock: half a turn fits in a parking lot's aisle.
  input.set_axis("Horizontal", 1.f);
  const float start_x = o.position().x;
  seconds_until(
      [&] {
        input.set_axis("Vertical", car.speed_kmh() < 5.f ? 0.4f : 0.f);
        const float y = yaw();
        return y > 178.f && y < 182.f;
      },
      20.f);
  input.set_axis("Vertical", 0.f);
  EXPECT_GT(o.position().x - start_x, 5.f);   // it turned right...
  EXPECT_LT(o.position().x - start_x, 12.f);  // ...on a circle of at most 6 m radius
  EXPECT_GT(car.wheel(kFrontRight).steer_angle, car.wheel(kFrontLeft).steer_angle);  // inner wheel turns more
  EXPECT_GT(car.wheel(kFrontLeft).steer_angle, 25.f);

  // At speed the same full lock asks for much less angle.
  input.set_axis("Horizontal", 0.f);
  drive_up_to(55.f);
  input.set_axis("Vertical", 1.f);
  input.set_axis("Horizontal", 1.f);
  seconds(0.5f);
  EXPECT_LT(car.wheel(kFrontLeft).steer_angle, 16.f);
  EXPECT_GT(car.wheel(kFrontLeft).steer_angle, 8.f);
  EXPECT_GT(o.up().y, 0.95f);  // leaning, not rolling over
}

TEST_F(DrivingTest, SteeringEasesInAndBack) {
  ready();
  input.set_axis("Horizontal", 1.f);
  frame();
  EXPECT_GT(car.steer_input(), 0.f);
  EXPECT_LT(car.steer_input(), 0.2f);
  seconds(0.5f);
  EXPECT_EQ(car.steer_input(), 1.f);
  input.set_axis("Horizontal", 0.f);
  seconds(0.3f);
  EXPECT_EQ(car.steer_input(), 0.f);
}

TEST_F(DrivingTest, WheelModelsFollowSuspensionSteeringAndSpin) {
  ready();
  Object* fl = car.wheel_models[kFrontLeft];
  const Vec3 rest = fl->local_position();
  EXPECT_NEAR(rest.y, car.mechanics.wheel_radius, 0.02f);  // about mid travel, on the ground
  input.set_axis("Horizontal", -1.f);
  seconds(0.5f);
  EXPECT_LT(euler_from_quat(fl->local_rotation()).y, 360.f - 20.f);  // turned left
  input.set_axis("Horizontal", 0.f);
  input.set_axis("Vertical", 1.f);
  const Quat before = fl->local_rotation();
  seconds(0.3f);
  EXPECT_GT(angle_between(before, fl->local_rotation()), 5.f);  // rolling
}

}  // namespace
}  // namespace bl::test
