// Control at parking speed: the idle creep and what holds the car against it, how long the keys
// take from lock to lock, and how the shipped car classes differ away from it.
#include <gtest/gtest.h>

#include <string>

#include "scenes/car_vehicle_build.h"
#include "scenes/content.h"
#include "vehicle_fixture.h"

namespace bl::test {
namespace {

class ParkingControlTest : public VehicleTest {
 protected:
  // A level's car: the engine running, the lever's gearing (the brake only brakes), creeping.
  Vantor_CarControllerV3& level_car(VehicleBuild def = {}) {
    Vantor_CarControllerV3& car = make_car(def);
    car.idle_creep = true;
    car.semi_automatic_gear = true;
    car.start_engine();
    return car;
  }
};

// In D or R with no pedal the car creeps at a walking pace; a held brake, park, or the creep
// switched off keep it where it stands.
TEST_F(ParkingControlTest, TheCarCreepsInGearAndTheBrakeAndParkHoldIt) {
  const struct {
    const char* what;
    int gear;
    bool brake, park, creep;
    float lo, hi;  // km/h after 8 s, signed along the car
  } cases[] = {
      {"drive, no pedal", 0, false, false, true, 4.f, 8.f},
      {"reverse, no pedal", -1, false, false, true, -8.f, -4.f},
      {"drive, brake held", 0, true, false, true, -0.05f, 0.05f},
      {"reverse, brake held", -1, true, false, true, -0.05f, 0.05f},
      {"park", 0, false, true, true, -0.05f, 0.05f},
      {"creep switched off", 0, false, false, false, -0.05f, 0.05f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Vantor_CarControllerV3& car = level_car();
    car.change_gear(c.gear);
    car.neutral = c.park;
    car.idle_creep = c.creep;
    input.set_key(Key::Down, c.brake);
    seconds(8.f);
    EXPECT_GE(car.forward_speed_kmh(), c.lo);
    EXPECT_LE(car.forward_speed_kmh(), c.hi);
    input.set_key(Key::Down, false);
    car.object().set_active(false);  // the next case's car is the active one
  }
}

// A creeping car lets go of the brake and moves off by itself, and stops again on it.
TEST_F(ParkingControlTest, LettingGoOfTheBrakeCreepsOffAndTheBrakeStopsIt) {
  Vantor_CarControllerV3& car = level_car();
  input.set_key(Key::Down, true);
  seconds(3.f);
  ASSERT_TRUE(car.rigid_body()->sleeping()) << "held still, it has fallen asleep";
  input.set_key(Key::Down, false);
  seconds(3.f);
  EXPECT_GT(car.forward_speed_kmh(), 4.f) << "the creep wakes it";
  input.set_key(Key::Down, true);
  seconds(1.5f);
  EXPECT_LT(car.speed_kmh(), 0.05f);
}

// The keys take about a second from full left to full right at a standstill, an analog axis a
// fraction of that; let go, the wheels come back within about half a second.
TEST_F(ParkingControlTest, KeysSteerLockToLockInAboutASecond) {
  Vantor_CarControllerV3& car = level_car();
  input.set_key(Key::Down, true);  // held still against the creep
  input.set_key(Key::Left, true);
  seconds(2.f);
  ASSERT_EQ(car.steer_input(), -1.f);
  input.set_key(Key::Left, false);
  input.set_key(Key::Right, true);
  const float keys = seconds_until([&] { return car.steer_input() >= 1.f; }, 5.f);
  EXPECT_GE(keys, 1.f);
  EXPECT_LE(keys, 1.5f);
  input.set_key(Key::Right, false);
  const float back = seconds_until([&] { return car.steer_input() <= 0.f; }, 5.f);
  EXPECT_GE(back, 0.3f);
  EXPECT_LE(back, 0.8f);

  input.set_axis("Horizontal", -1.f);
  seconds(1.f);
  input.set_axis("Horizontal", 1.f);
  EXPECT_LT(seconds_until([&] { return car.steer_input() >= 1.f; }, 5.f), 0.6f) << "a stick stays direct";
}

// The shipped classes drive apart away from parking speed: the super car reaches 50 km/h clearly
// sooner than the hatch, the off-road car is heavier, taller and slower than the hatch; and at
// parking speed they move off alike.
TEST_F(ParkingControlTest, TheSuperCarIsQuickAndTheOffRoadCarHeavyBesideTheHatch) {
  GameContent content;
  std::string error;
  ASSERT_TRUE(load_content(content_folder(), content, error)) << error;
  auto first_of = [&](const char* cls) -> const CarDef& {
    for (const CarDef& d : content.cars)
      if (content.car_classes[std::size_t(d.car_class)] == cls) return d;
    ADD_FAILURE() << "no " << cls;
    return content.cars.front();
  };
  struct Row {
    const CarDef* def;
    float to50 = 0.f, to5 = 0.f;
  };
  Row hatch{&first_of("Hatch")}, offroad{&first_of("Off-road")}, super{&first_of("Super")};
  for (Row* r : {&hatch, &offroad, &super}) {
    Vantor_CarControllerV3& car = level_car(vehicle_build_of(*r->def, r->def->name));
    input.set_key(Key::Down, true);
    seconds(1.f);
    input.set_key(Key::Down, false);
    input.set_axis("Vertical", 1.f);
    r->to5 = seconds_until([&] { return car.speed_kmh() >= 5.f; }, 20.f);
    r->to50 = r->to5 + seconds_until([&] { return car.speed_kmh() >= 50.f; }, 20.f);
    input.set_axis("Vertical", 0.f);
    car.object().set_active(false);
  }
  EXPECT_LT(super.to50, hatch.to50 * 0.75f) << super.def->name << " against " << hatch.def->name;
  EXPECT_GT(offroad.to50, hatch.to50) << offroad.def->name;
  EXPECT_GT(offroad.def->mass, hatch.def->mass * 1.5f);
  EXPECT_GT(offroad.def->size.y, hatch.def->size.y);
  EXPECT_NE(super.def->drive, hatch.def->drive);
  for (const Row* r : {&offroad, &super})
    EXPECT_NEAR(r->to5, hatch.to5, 0.25f) << r->def->name << " moves off as the hatch does";
}

}  // namespace
}  // namespace bl::test
