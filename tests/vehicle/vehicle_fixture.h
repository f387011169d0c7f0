// A parking lot for car tests: an engine with physics, input and an in-memory preference store,
// a flat ground, and a car built the way the scenes build one. Frames run at 60 per second with
// the engine's own fixed step, as the game runs.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/pref_store.h"
#include "platform/vehicle/vantor_car_controller_v3.h"
#include "platform/vehicle/vehicle_builder.h"

namespace bl::test {

class VehicleTest : public ::testing::Test {
 protected:
  VehicleTest() : services("/tmp"), engine(services), prefs(PrefStore::open_in_memory()), physics(engine) {
    log_set_quiet(true);
    engine.set_service<Input>(&input);
    engine.set_service<PrefStore>(prefs.get());
    engine.build_scene([&](Engine& e) {
      ground = &e.create("Ground");
      ground->set_position({0.f, -0.5f, 0.f});
      ground->add<BoxCollider>().size = {400.f, 1.f, 400.f};
    });
  }
  ~VehicleTest() override {
    Vantor_CarControllerV3::input_step_hook = nullptr;
    Vantor_CarControllerV3::collision_hook = nullptr;
    log_set_quiet(false);
  }

  Vantor_CarControllerV3& make_car(VehicleBuild def = {}) {
    Vantor_CarControllerV3& c = build_vehicle(engine, def);
    return c;
  }

  void frame() {
    engine.step_frame(1.f / 60.f);
    input.end_frame();
  }
  void frames(int n) {
    for (int k = 0; k < n; ++k) frame();
  }
  void seconds(float s) { frames(int(s * 60.f + 0.5f)); }

  // Runs frames until `done` holds or `limit` seconds have passed; the seconds it took.
  template <class F>
  float seconds_until(F done, float limit) {
    for (int k = 0; k < int(limit * 60.f); ++k) {
      if (done()) return float(k) / 60.f;
      frame();
    }
    return limit;
  }

  HeadlessServices services;
  Engine engine;
  std::unique_ptr<PrefStore> prefs;
  Input input;
  PhysicsWorld physics;  // after the engine: it goes first
  Object* ground = nullptr;
};

}  // namespace bl::test
