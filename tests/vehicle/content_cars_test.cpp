// Every car of cars.json on its derived running gear: it stands at its ride height, off its bump
// stops, and at parking speed all of them answer the pedals alike, within a band, while the
// heavy ones are a little slower than the light ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "scenes/car_vehicle_build.h"
#include "scenes/content.h"
#include "vehicle_fixture.h"

namespace bl::test {
namespace {

const GameContent& shipped() {
  static GameContent content;
  static bool loaded = false;
  if (!loaded) {
    std::string error;
    loaded = load_content(content_folder(), content, error);
    EXPECT_TRUE(loaded) << error;
  }
  return content;
}

class ContentCarTest : public VehicleTest, public ::testing::WithParamInterface<int> {
 protected:
  const CarDef& def() const { return shipped().cars[std::size_t(GetParam())]; }
};

TEST_P(ContentCarTest, SitsAtItsRideHeightAndAnswersTheGasLikeTheOthers) {
  ASSERT_GT(shipped().cars.size(), std::size_t(GetParam()));
  Vantor_CarControllerV3& car = make_car(vehicle_build_of(def(), "Car"));
  Object& o = car.object();
  car.start_engine();
  seconds(3.f);
  const float travel = car.tuning().suspension_distance;
  for (int i = 0; i < 4; ++i) {
    const WheelState& w = car.wheel(i);
    ASSERT_TRUE(w.grounded) << def().name << " wheel " << i;
    EXPECT_NEAR(w.compression, travel * 0.5f, 0.01f) << def().name << " wheel " << i;
    EXPECT_LT(w.compression, travel - 0.01f) << def().name << " wheel " << i << " on its bump stop";
  }
  // Wheel models stand where the content puts the wheels, on the ground.
  const Vec3 fl = car.wheel_models[kFrontLeft]->local_position();
  EXPECT_NEAR(fl.z - car.wheel_models[kRearLeft]->local_position().z, def().wheel_base, 1e-3f) << def().name;
  EXPECT_NEAR(car.wheel_models[kFrontRight]->local_position().x - fl.x, def().track, 1e-3f) << def().name;
  EXPECT_NEAR(fl.y, def().wheel_radius, 0.01f) << def().name;

  // A 0.3 s full-gas tap: a nudge of a similar size for every car.
  const Vec3 p0 = o.position();
  input.set_axis("Vertical", 1.f);
  seconds(0.3f);
  input.set_axis("Vertical", 0.f);
  seconds(3.f);
  const float tap = glm::length(o.position() - p0);
  EXPECT_GT(tap, 0.2f) << def().name;
  EXPECT_LT(tap, 0.45f) << def().name;
}

INSTANTIATE_TEST_SUITE_P(CarsJson, ContentCarTest, ::testing::Range(0, 15));

TEST(ContentCars, HeavierCarsPullLessForTheirWeight) {
  const GameContent& c = shipped();
  ASSERT_FALSE(c.cars.empty());
  const auto [light, heavy] = std::minmax_element(c.cars.begin(), c.cars.end(),
                                                  [](const CarDef& a, const CarDef& b) { return a.mass < b.mass; });
  const VehicleSetup l = vehicle_setup_for(vehicle_build_of(*light, "L"));
  const VehicleSetup h = vehicle_setup_for(vehicle_build_of(*heavy, "H"));
  const auto pull_per_kg = [](const VehicleSetup& s, float mass) {
    return s.mechanics.torque_curve.front().torque / s.mechanics.wheel_radius / mass;
  };
  EXPECT_LT(pull_per_kg(h, heavy->mass), pull_per_kg(l, light->mass) * 0.95f);
  // Brakes and springs grow with the weight: the same deceleration, the same ride height.
  EXPECT_NEAR(h.mechanics.brake_force / heavy->mass, l.mechanics.brake_force / light->mass, 1e-3f);
  EXPECT_NEAR(h.stock_tuning.spring / heavy->mass, l.stock_tuning.spring / light->mass, 1e-2f);
}

}  // namespace
}  // namespace bl::test
