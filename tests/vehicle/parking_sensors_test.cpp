// Parking sensors against placed obstacles: a wall behind reads its gap, an object tagged "Ignore"
// and a trigger read nothing, the bars take the band's colour, and nothing in range hides them.
#include "level/parking_sensors.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/image.h"
#include "vehicle_fixture.h"

namespace bl::test {
namespace {

class ParkingSensorsTest : public VehicleTest {
 protected:
  ParkingSensorsTest() : car(make_car()) {
    engine.build_scene([&](Engine& e) {
      Object& hud = e.create("Hud");
      sensors = &hud.add<ParkingSensors>();
      sensors->FrontBar = &e.create("FrontBar", &hud).add<Image>();
      sensors->RearBar = &e.create("RearBar", &hud).add<Image>();
    });
    seconds(1.f);  // settled on its wheels
  }

  // A wall across the lot whose near face is `gap` metres behind (negative z) or ahead of the car's
  // box, which is 4.1 m long and centred on the car.
  Object& wall(float gap, bool behind, const char* tag = "", bool trigger = false) {
    Object* o = nullptr;
    engine.build_scene([&](Engine& e) {
      o = &e.create("Wall");
      const float face = 2.05f + gap;
      o->set_position({0.f, 0.8f, behind ? -(face + 0.25f) : face + 0.25f});
      BoxCollider& box = o->add<BoxCollider>();
      box.size = {6.f, 1.6f, 0.5f};
      box.is_trigger = trigger;
      if (*tag) o->set_tag(tag);
    });
    frame();
    return *o;
  }

  Vantor_CarControllerV3& car;
  ParkingSensors* sensors = nullptr;
};

TEST_F(ParkingSensorsTest, AWallReadsItsGapAndTheBarTakesItsBandsColour) {
  EXPECT_FALSE(sensors->rear().has_value());
  EXPECT_FALSE(sensors->RearBar->object().active_self()) << "nothing in range: no bar";

  struct Case {
    float gap;
    float red, green;  // the bar's colour
  };
  for (const Case& c : {Case{1.f, 0.2f, 0.8f}, Case{0.5f, 0.98f, 0.65f}, Case{0.2f, 0.9f, 0.15f}}) {
    Object& w = wall(c.gap, true);
    ASSERT_TRUE(sensors->rear().has_value()) << c.gap;
    EXPECT_NEAR(*sensors->rear(), c.gap, 0.05f);
    EXPECT_FALSE(sensors->front().has_value());
    EXPECT_TRUE(sensors->RearBar->object().active_self());
    EXPECT_FLOAT_EQ(sensors->RearBar->color.r, c.red) << c.gap;
    EXPECT_FLOAT_EQ(sensors->RearBar->color.g, c.green) << c.gap;
    EXPECT_NEAR(sensors->RearBar->fill_amount(), 1.f - c.gap / ParkingSensors::kRange, 0.05f);
    engine.destroy(w);
    frame();
  }
}

TEST_F(ParkingSensorsTest, IgnoredObjectsAndTriggersReadNothingAndAWallBeyondThemStillReads) {
  wall(0.5f, false, "Ignore");
  wall(0.7f, false, "", true);
  EXPECT_FALSE(sensors->front().has_value());
  wall(1.2f, false);
  ASSERT_TRUE(sensors->front().has_value());
  EXPECT_NEAR(*sensors->front(), 1.2f, 0.05f);
  EXPECT_FALSE(sensors->rear().has_value());
}

}  // namespace
}  // namespace bl::test
