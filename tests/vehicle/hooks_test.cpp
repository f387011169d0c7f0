// The places where the game's code joins the car: the input step and collision hooks, the
// start-engine control, the game's crash panel field, and the active player registry.
#include <string>
#include <vector>

#include "platform/physics/box_collider.h"
#include "vehicle_fixture.h"

namespace bl::test {
namespace {

using HooksTest = VehicleTest;

TEST_F(HooksTest, InputStepHookRunsEveryFrameBeforeTheControlsAreRead) {
  Vantor_CarControllerV3& car = make_car();
  std::vector<Vantor_CarControllerV3*> seen;
  // The level's engine-start request, consumed by the hook on the car's next input step.
  bool request = false;
  Vantor_CarControllerV3::input_step_hook = [&](Vantor_CarControllerV3& c) {
    seen.push_back(&c);
    if (request) {
      request = false;
      c.engine_running() ? c.stop_engine() : c.start_engine();
    }
  };
  input.set_axis("Vertical", 1.f);
  frames(3);
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen.front(), &car);
  EXPECT_FALSE(car.engine_running());
  EXPECT_EQ(car.throttle_input(), 0.f);

  request = true;
  frame();
  EXPECT_FALSE(request);
  EXPECT_TRUE(car.engine_running());
  EXPECT_EQ(car.throttle_input(), 1.f);  // the same input step already drives

  request = true;  // a second request stops it again, and the gas with it
  frame();
  EXPECT_FALSE(car.engine_running());
  EXPECT_EQ(car.throttle_input(), 0.f);
}

TEST_F(HooksTest, StartEngineKeyTogglesTheEngineWithoutAHookInKeyboardControl) {
  Vantor_CarControllerV3& car = make_car();
  input.set_key(Key::StartEngine, true);
  EXPECT_TRUE(car.start_engine_key_went_down());
  frame();
  EXPECT_TRUE(car.engine_running());
  EXPECT_FALSE(car.start_engine_key_went_down());  // held, not going down again
  frame();
  EXPECT_TRUE(car.engine_running());
  input.set_key(Key::StartEngine, false);
  frame();
  input.set_key(Key::StartEngine, true);
  frame();
  EXPECT_FALSE(car.engine_running());

  car.keyboard_control = false;
  input.set_key(Key::StartEngine, false);
  frame();
  input.set_key(Key::StartEngine, true);
  frame();
  EXPECT_FALSE(car.engine_running());
}

TEST_F(HooksTest, KeysOnlyInKeyboardControlAxesAlways) {
  Vantor_CarControllerV3& car = make_car();
  car.start_engine();
  car.keyboard_control = false;
  input.set_key(Key::W, true);
  frame();
  EXPECT_EQ(car.throttle_input(), 0.f);
  input.set_axis("Vertical", 0.5f);
  frame();
  EXPECT_FLOAT_EQ(car.throttle_input(), 0.5f);
  car.keyboard_control = true;
  frame();  // the key eases in, on top of the axis...
  EXPECT_GT(car.throttle_input(), 0.5f);
  EXPECT_LT(car.throttle_input(), 0.6f);
  seconds(0.5f);
  EXPECT_EQ(car.throttle_input(), 1.f);  // ...and they add up, within full throttle
}

// Keys are all or nothing; the car takes them as a foot and hands would: at parking speed most of
// a second to full gas and over half a second to full lock, a tap of the gas key a nudge.
TEST_F(HooksTest, KeysEaseInAndATapIsANudge) {
  Vantor_CarControllerV3& car = make_car();
  car.start_engine();
  seconds(1.f);
  input.set_key(Key::W, true);
  input.set_key(Key::D, true);
  frame();
  EXPECT_GT(car.throttle_input(), 0.f);
  EXPECT_LT(car.throttle_input(), 0.1f);
  EXPECT_LT(car.steer_input(), 0.1f);
  seconds(0.4f);
  EXPECT_LT(car.throttle_input(), 0.7f) << "still easing in";
  EXPECT_LT(car.steer_input(), 0.8f);
  seconds(0.5f);
  EXPECT_EQ(car.throttle_input(), 1.f);
  EXPECT_EQ(car.steer_input(), 1.f);
  input.set_key(Key::W, false);
  input.set_key(Key::D, false);
  seconds(0.6f);
  EXPECT_EQ(car.throttle_input(), 0.f);
  EXPECT_EQ(car.steer_input(), 0.f);

  seconds(3.f);
  const Vec3 p0 = car.object().position();
  input.set_key(Key::W, true);  // a 0.3 s tap
  seconds(0.3f);
  input.set_key(Key::W, false);
  seconds(3.f);
  const float moved = glm::length(car.object().position() - p0);
  EXPECT_GT(moved, 0.01f);  // it moves, by a few centimetres: room to dose the next one
  EXPECT_LT(moved, 0.1f);
}

TEST_F(HooksTest, CollisionHookSeesTheHitFirstAndCanFreezeTheCar) {
  Vantor_CarControllerV3& car = make_car();
  Object* wall = nullptr;
  engine.build_scene([&](Engine& e) {
    wall = &e.create("Wall");
    wall->set_position({0.f, 1.f, 8.f});
    wall->add<BoxCollider>().size = {6.f, 2.f, 0.5f};
  });
  std::vector<std::string> hits;
  int impacts_seen_by_hook = -1;
  Vantor_CarControllerV3::collision_hook = [&](Vantor_CarControllerV3& c, const Collision& col) {
    hits.push_back(col.other->name());
    impacts_seen_by_hook = c.impact_count();
    c.rigid_body()->set_constraints(Constraints::FreezeAll);  // the crash steps
  };
  car.start_engine();
  seconds(1.f);
  input.set_axis("Vertical", 1.f);
  seconds(6.f);
  ASSERT_EQ(hits, std::vector<std::string>{"Wall"});
  EXPECT_EQ(impacts_seen_by_hook, 0);  // the hook ran before the car's own handling
  EXPECT_EQ(car.impact_count(), 1);
  EXPECT_GT(car.last_impact_speed(), 10.f / 3.6f);
  const Vec3 frozen = car.object().position();
  seconds(2.f);  // the throttle is still held
  EXPECT_LT(glm::length(car.object().position() - frozen), 1e-4f);
  EXPECT_LT(car.object().position().z, 8.f - 0.25f - 2.f);  // stopped at the wall, not through it
}

// The level counts every collision-enter as a crash: pushing a wall is one impact, however long
// the gas is held, and backing off and coming back is a second.
TEST_F(HooksTest, PushingAWallIsOneImpactWithoutBounce) {
  Vantor_CarControllerV3& car = make_car();
  Object& o = car.object();
  const float face = 2.05f + 4.1f * 0.5f;  // 2 m ahead of the bumper
  engine.build_scene([&](Engine& e) {
    Object& wall = e.create("Wall");
    wall.set_position({0.f, 1.f, face + 0.25f});
    wall.add<BoxCollider>().size = {6.f, 2.f, 0.5f};
  });
  int hits = 0;
  Vantor_CarControllerV3::collision_hook = [&](Vantor_CarControllerV3&, const Collision&) { ++hits; };
  car.start_engine();
  seconds(1.f);
  float deepest = -1e9f, rebound = 0.f;
  for (int k = 0; k < 12 * 60; ++k) {
    input.set_axis("Vertical", car.forward_speed_kmh() < 3.f ? 0.35f : 0.f);  // nudging at 3 km/h
    frame();
    if (hits == 0) continue;
    deepest = std::max(deepest, o.position().z);
    rebound = std::max(rebound, deepest - o.position().z);
  }
  EXPECT_EQ(hits, 1);
  EXPECT_LT(rebound, 0.01f);
  EXPECT_GT(o.position().z, face - 2.1f - 0.05f);  // against the wall

  input.set_axis("Vertical", -1.f);  // back off a metre, then drive in again
  seconds_until([&] { return o.position().z < face - 2.05f - 1.f; }, 10.f);
  input.set_axis("Vertical", 0.f);
  seconds(1.5f);
  input.set_axis("Vertical", 1.f);
  seconds(3.f);
  EXPECT_EQ(hits, 2);
}

TEST_F(HooksTest, ActivePlayerIsTheLastEnabledPlayerCar) {
  EXPECT_EQ(Vantor_CarControllerV3::active_player(), nullptr);
  Vantor_CarControllerV3& a = make_car({.name = "A"});
  Vantor_CarControllerV3& b = make_car({.name = "B", .position = {5.f, 0.f, 0.f}});
  VehicleBuild other{.name = "Parked", .position = {-5.f, 0.f, 0.f}};
  Vantor_CarControllerV3* parked = nullptr;
  engine.build_scene([&](Engine& e) {
    parked = &build_vehicle(e, other);
    parked->player_vehicle = false;
  });
  EXPECT_EQ(Vantor_CarControllerV3::active_player(), &b);
  b.object().set_active(false);  // the showroom switches cars by showing and hiding them
  EXPECT_EQ(Vantor_CarControllerV3::active_player(), &a);
  b.object().set_active(true);
  EXPECT_EQ(Vantor_CarControllerV3::active_player(), &b);
  engine.destroy(b.object());
  frame();
  EXPECT_EQ(Vantor_CarControllerV3::active_player(), &a);

  // Only the active player car hears the driver.
  a.start_engine();
  parked->start_engine();
  input.set_axis("Vertical", 1.f);
  frame();
  EXPECT_EQ(a.throttle_input(), 1.f);
  EXPECT_EQ(parked->throttle_input(), 0.f);
}

TEST_F(HooksTest, SceneReloadLeavesNoActivePlayerBehind) {
  int built = 0;
  engine.set_build_order({SceneDef{"Lot", [&](Engine& e) {
                                     ++built;
                                     build_vehicle(e, {.name = "Player"});
                                   }}});
  engine.load_scene_now(0);
  Vantor_CarControllerV3* first = Vantor_CarControllerV3::active_player();
  ASSERT_NE(first, nullptr);
  const std::uint64_t first_id = first->object().id();
  engine.load_scene(0);
  frame();
  ASSERT_EQ(built, 2);
  Vantor_CarControllerV3* second = Vantor_CarControllerV3::active_player();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->object().id(), first_id);
  EXPECT_EQ(engine.resolve(first_id), nullptr);
  seconds(1.f);  // and the new car drives on the same world
  EXPECT_TRUE(second->rigid_body()->in_world());
}

TEST_F(HooksTest, GearRequestsOutsideForwardAndReverseAreRefused) {
  Vantor_CarControllerV3& car = make_car();
  car.change_gear(-1);
  EXPECT_EQ(car.gear(), -1);
  for (int bad : {1, 2, -2, 99}) {
    car.change_gear(bad);
    EXPECT_EQ(car.gear(), -1) << bad;
  }
  car.change_gear(0);
  EXPECT_EQ(car.gear(), 0);
}

}  // namespace
}  // namespace bl::test
