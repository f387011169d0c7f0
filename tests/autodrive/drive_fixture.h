// A level's lot in the vehicle package's real physics, without the game around it: the ground
// plane of the vehicle tests, every obstacle of the level as a static box, a car in the scene's
// proportions on the start pose with its engine running, and a dashboard gear lever. The bay is
// a box-shaped target: the car holds it when its footprint reaches into the four corner volumes
// that the scene would build.
#pragma once
#include <algorithm>

#include "autodrive/auto_driver.h"
#include "corner_reach.h"
#include "autodrive/player_seat.h"
#include "platform/ui/slider.h"
#include "platform/vehicle/vantor_ui_dashboard_button.h"
#include "scenes/content.h"
#include "vehicle/vehicle_fixture.h"

namespace bl::test {

inline VehicleBuild build_of(const CarDef& def, const PoseDef& start) {
  VehicleBuild b;
  b.name = "Car";
  b.position = start.position;
  b.yaw = start.yaw;
  b.ground_clearance = std::min(0.22f, def.size.y * 0.5f);
  b.body_size = {def.size.x, def.size.y - b.ground_clearance, def.size.z};
  b.center_of_mass_height = b.ground_clearance + b.body_size.y * 0.35f;
  b.track = std::max(def.size.x - 0.24f, def.size.x * 0.5f);
  b.wheel_base = def.size.z * 0.6f;
  return b;
}

class DriveTest : public VehicleTest {
 protected:
  ~DriveTest() override = default;

  void build_lot(const LevelDef& level) {
    engine.build_scene([&](Engine& e) {
      for (const BoxDef& b : level.obstacles) {
        Object& o = e.create("Obstacle");
        o.set_position(b.center);
        o.set_rotation(angle_axis(b.yaw, kUp));
        o.add<BoxCollider>().size = b.size;
      }
      Object& lever_object = e.create("Gear");
      lever = &lever_object.add<Vantor_UIDashboardButton>();
      lever->_buttonType = ControlKind::Gear;
      Object& bar_object = e.create("Slider", &lever_object);
      ScrollBar& bar = bar_object.add<ScrollBar>();
      bar.number_of_steps = 3;
      bar.set_value_silently(0.f);
    });
  }

  // Drives until the driver is done or `limit` seconds of game time have passed.
  void drive(autodrive::AutoDriver& driver, float limit) {
    for (int k = 0; k < int(limit * 60.f) && !driver.finished(); ++k) {
      driver.step(1.f / 60.f);
      frame();
    }
  }

  Vantor_UIDashboardButton* lever = nullptr;
};

}  // namespace bl::test
