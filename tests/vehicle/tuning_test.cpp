// Tuning: the wheel settings in saved progress (save, load, reset), how damaged or missing
// values read, and what the settings change on the car.
#include <ostream>
#include <string>

#include "platform/prefs/pref_store.h"
#include "vehicle_fixture.h"

namespace bl::test {
namespace {

using TuningTest = VehicleTest;

const VehicleTuning kCustom{-4.5f, 2.25f, 0.3f, 52000.f, 4100.5f};

TEST_F(TuningTest, SaveLoadResetRoundTrip) {
  Vantor_CarControllerV3& car = make_car({.name = "Car3"});
  const VehicleTuning stock = car.tuning();
  EXPECT_EQ(stock, car.stock_tuning);

  car.set_tuning(kCustom);
  car.SaveStats();
  EXPECT_EQ(prefs->get_string("VantorCar3FrontCamber"), "-4.5");
  EXPECT_EQ(prefs->get_string("VantorCar3RearCamber"), "2.25");
  EXPECT_EQ(prefs->get_string("VantorCar3SuspensionDistance"), "0.3");
  EXPECT_EQ(prefs->get_string("VantorCar3Spring"), "52000");
  EXPECT_EQ(prefs->get_string("VantorCar3Damper"), "4100.5");

  car.ResetStats();
  EXPECT_EQ(car.tuning(), stock);
  EXPECT_EQ(prefs->get_string("VantorCar3Spring"), "52000");  // reset writes nothing

  car.LoadStats();
  EXPECT_EQ(car.tuning(), kCustom);

  // A new car of the same id (the next scene) starts on the saved tuning.
  engine.destroy(car.object());
  frame();
  Vantor_CarControllerV3& again = make_car({.name = "Car3"});
  frame();
  EXPECT_EQ(again.tuning(), kCustom);
}

TEST_F(TuningTest, KeysBelongToOneCar) {
  Vantor_CarControllerV3& a = make_car({.name = "A"});
  Vantor_CarControllerV3& b = make_car({.name = "B", .position = {5.f, 0.f, 0.f}});
  b.vehicle_id = "7";  // an explicit id wins over the name
  a.set_tuning(kCustom);
  a.SaveStats();
  b.LoadStats();
  EXPECT_EQ(b.tuning(), b.stock_tuning);
  b.SaveStats();
  EXPECT_TRUE(prefs->has("Vantor7Damper"));
  EXPECT_FALSE(prefs->has("VantorBDamper"));
}

struct Stored {
  const char* what;
  bool as_int;
  const char* text;
  int number;
  float expected;  // spring read back; 0 for the car's stock spring
  friend void PrintTo(const Stored& c, std::ostream* os) { *os << c.what; }
};

class StoredSpringTest : public VehicleTest, public ::testing::WithParamInterface<Stored> {};

TEST_P(StoredSpringTest, ReadsAsWellAsItCanAndChangesNothing) {
  const Stored& c = GetParam();
  if (c.as_int)
    prefs->set_int("VantorCarSpring", c.number);
  else
    prefs->set_string("VantorCarSpring", c.text);
  Vantor_CarControllerV3& car = make_car();
  car.LoadStats();
  EXPECT_FLOAT_EQ(car.tuning().spring, c.expected > 0.f ? c.expected : car.stock_tuning.spring) << c.what;
  EXPECT_EQ(car.tuning().damper, car.stock_tuning.damper) << c.what;  // the others: stock
  // What was stored is left as it was.
  if (c.as_int)
    EXPECT_EQ(prefs->get_int("VantorCarSpring"), c.number) << c.what;
  else
    EXPECT_EQ(prefs->get_string("VantorCarSpring"), c.text) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Values, StoredSpringTest,
    ::testing::Values(Stored{"a number", false, "42000", 0, 42000.f},
                      Stored{"not a number", false, "stiff", 0, 0.f},
                      Stored{"a number with junk after it", false, "42000x", 0, 0.f},
                      Stored{"not finite", false, "inf", 0, 0.f},
                      Stored{"above the limit", false, "9e9", 0, TuningLimits::kMaxSpring},
                      Stored{"below the limit", false, "10", 0, TuningLimits::kMinSpring},
                      Stored{"an integer", true, nullptr, 60000, 60000.f}));

TEST_F(TuningTest, SetTuningKeepsEveryValueWithinItsLimits) {
  Vantor_CarControllerV3& car = make_car();
  car.set_tuning({45.f, -45.f, 3.f, -1.f, std::nanf("")});
  EXPECT_EQ(car.tuning().front_camber, TuningLimits::kMaxCamber);
  EXPECT_EQ(car.tuning().rear_camber, TuningLimits::kMinCamber);
  EXPECT_EQ(car.tuning().suspension_distance, TuningLimits::kMaxSuspension);
  EXPECT_EQ(car.tuning().spring, TuningLimits::kMinSpring);
  EXPECT_EQ(car.tuning().damper, car.stock_tuning.damper);  // not a number: what it had
}

TEST_F(TuningTest, SettingsShowOnTheCar) {
  Vantor_CarControllerV3& car = make_car();
  seconds(2.f);
  const float low = car.object().position().y;
  const Object& wheel = *car.wheel_models[kFrontLeft];
  EXPECT_NEAR(euler_from_quat(wheel.local_rotation()).z, 0.f, 0.01f);

  VehicleTuning t = car.tuning();
  t.suspension_distance = 0.35f;  // more travel: the body stands higher on its wheels
  t.front_camber = -6.f;
  car.set_tuning(t);
  seconds(2.f);
  EXPECT_GT(car.object().position().y, low + 0.1f);
  // Negative camber: the left wheel's top leans toward the car's middle (+x), a turn about
  // forward by -6 degrees; the right one mirrors it.
  EXPECT_NEAR(euler_from_quat(wheel.local_rotation()).z, 360.f - 6.f, 0.05f);
  EXPECT_NEAR(euler_from_quat(car.wheel_models[kFrontRight]->local_rotation()).z, 6.f, 0.05f);
  EXPECT_GT((wheel.local_rotation() * kUp).x, 0.f);

  t.spring = 12000.f;  // softer: it sinks
  car.set_tuning(t);
  seconds(2.f);
  EXPECT_LT(car.object().position().y, low + 0.05f);
}

TEST_F(TuningTest, NoStoreMeansNothingSavedAndNothingLost) {
  engine.set_service<PrefStore>(nullptr);
  Vantor_CarControllerV3& car = make_car();
  car.set_tuning(kCustom);
  car.SaveStats();  // logged, not a crash
  car.LoadStats();
  EXPECT_EQ(car.tuning(), kCustom);
}

}  // namespace
}  // namespace bl::test
