// The physics of a level-sized lot: the player's car, 50 static obstacles (walls, kerbs, posts,
// cones), 20 dynamic ones (crates and balls resting about the lot) and the four corner triggers
// of a bay. Figures per physics step (one fixed step of 1/50 s, two substeps) and per whole frame
// (engine.step_frame at 60 frames per second, with its share of fixed steps), with the car
// standing parked (everything asleep) and with the car driving circles at about 20 km/h through
// the lot, knocking crates and balls about; every 20 s it is put back at its start, as a script's
// `place` would.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "platform/core/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/convex_hull_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/vehicle/vantor_car_controller_v3.h"
#include "platform/vehicle/vehicle_builder.h"

namespace {

using namespace bl;

// Forwards the engine's fixed steps to the world and times them, so that a whole-frame run also
// tells what its physics steps cost.
struct TimedStepper final : FixedStepper {
  PhysicsWorld* world = nullptr;
  double seconds = 0.0;
  long steps = 0;
  void fixed_step(float dt) override {
    const auto t0 = std::chrono::steady_clock::now();
    world->fixed_step(dt);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++steps;
  }
  void present(float alpha) override { world->present(alpha); }
};

struct Lot {
  HeadlessServices services{"/tmp"};
  Engine engine{services};
  Input input;
  std::unique_ptr<PhysicsWorld> physics;
  TimedStepper timed;
  Vantor_CarControllerV3* car = nullptr;

  bool driving = false;
  int frames = 0;

  explicit Lot(bool drive) : driving(drive) {
    log_set_quiet(true);
    engine.set_service<Input>(&input);
    physics = std::make_unique<PhysicsWorld>(engine);
    timed.world = physics.get();
    engine.set_fixed_stepper(&timed);
    engine.build_scene([&](Engine& e) {
      Object& ground = e.create("Ground");
      ground.set_position({0.f, -0.5f, 0.f});
      ground.add<BoxCollider>().size = {120.f, 1.f, 120.f};
      int n = 0;
      // 50 statics: 4 boundary walls, 16 kerbs, 20 posts, 10 cones.
      for (int side = 0; side < 4; ++side, ++n) {
        Object& wall = e.create("Wall");
        wall.set_position({side < 2 ? (side == 0 ? -40.f : 40.f) : 0.f, 1.f, side >= 2 ? (side == 2 ? -40.f : 40.f) : 0.f});
        wall.add<BoxCollider>().size = side < 2 ? Vec3(0.5f, 2.f, 80.f) : Vec3(80.f, 2.f, 0.5f);
      }
      for (int k = 0; k < 16; ++k, ++n) {
        Object& kerb = e.create("Kerb");
        kerb.set_position({-30.f + 4.f * float(k), 0.1f, -25.f});
        kerb.set_rotation(angle_axis(float(k * 11), kUp));
        kerb.add<BoxCollider>().size = {2.f, 0.2f, 0.3f};
      }
      for (int k = 0; k < 20; ++k, ++n) {
        Object& post = e.create("Post");
        post.set_position({-28.f + 3.f * float(k), 0.75f, 25.f});
        auto& cap = post.add<CapsuleCollider>();
        cap.radius = 0.15f;
        cap.height = 1.5f;
      }
      for (int k = 0; k < 10; ++k, ++n) {
        Object& cone = e.create("Cone");
        cone.set_position({30.f, 0.f, -18.f + 4.f * float(k)});
        cone.add<ConvexHullCollider>().points = {{-0.2f, 0.f, -0.2f}, {0.2f, 0.f, -0.2f}, {0.2f, 0.f, 0.2f},
                                                 {-0.2f, 0.f, 0.2f}, {0.f, 0.7f, 0.f}};
      }
      // 20 dynamics on the car's circle and about it.
      for (int k = 0; k < 20; ++k) {
        Object& thing = e.create(k % 2 ? "Crate" : "Ball");
        const float a = float(k) * 0.314159f;
        thing.set_position({10.f * std::cos(a), 1.f, 10.f * std::sin(a)});
        auto& rb = thing.add<RigidBody>();
        rb.mass = 20.f;
        if (k % 2)
          thing.add<BoxCollider>().size = {0.8f, 0.8f, 0.8f};
        else
          thing.add<SphereCollider>().radius = 0.4f;
      }
      // The bay: four corner triggers.
      for (int k = 0; k < 4; ++k) {
        Object& corner = e.create("Corner");
        corner.set_position({-15.f + (k % 2) * 2.4f, 0.5f, -10.f + (k / 2) * 5.f});
        auto& box = corner.add<BoxCollider>();
        box.size = {0.6f, 1.f, 0.6f};
        box.is_trigger = true;
      }
      car = &build_vehicle(e, {.name = "Player", .position = {0.f, 0.f, -16.f}});
    });
    car->start_engine();
    for (int k = 0; k < 240; ++k) frame();  // settle, and get going
    timed.seconds = 0.0;
    timed.steps = 0;
  }
  ~Lot() {
    physics.reset();
    log_set_quiet(false);
  }
  void frame() {
    if (driving) {
      if (++frames % 1200 == 0) {
        car->object().set_position({0.f, 0.f, -16.f});
        car->object().set_rotation(Quat(1.f, 0.f, 0.f, 0.f));
      }
      input.set_axis("Vertical", car->speed_kmh() < 20.f ? 0.6f : 0.f);
      input.set_axis("Horizontal", 0.5f);
    }
    engine.step_frame(1.f / 60.f);
    input.end_frame();
  }
};

// The world's step alone, called back to back. No frame runs, so the driving car is kept going
// by setting its throttle directly (its steering stays where the last frame left it).
void BM_PhysicsStep(benchmark::State& state) {
  Lot lot(state.range(0) != 0);
  long n = 0;
  for (auto _ : state) {
    if (lot.driving) {
      if (++n % 1000 == 0) lot.car->object().set_position({0.f, 0.f, -16.f});
      lot.car->set_throttle_input(lot.car->speed_kmh() < 20.f ? 0.6f : 0.f);
    }
    lot.physics->fixed_step(1.f / 50.f);
  }
  state.counters["car_kmh"] = double(lot.car->speed_kmh());
  state.counters["bodies"] = double(lot.physics->body_count());
  state.counters["triggers"] = double(lot.physics->trigger_count());
}
BENCHMARK(BM_PhysicsStep)->ArgName("driving")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Whole frames; physics_us is the cost of each fixed step taken inside them.
void BM_Frame(benchmark::State& state) {
  Lot lot(state.range(0) != 0);
  for (auto _ : state) lot.frame();
  state.counters["physics_us"] = lot.timed.steps ? lot.timed.seconds * 1e6 / double(lot.timed.steps) : 0.0;
  state.counters["steps_per_frame"] = double(lot.timed.steps) / double(state.iterations());
  state.counters["impacts"] = double(lot.car->impact_count());
}
BENCHMARK(BM_Frame)->ArgName("driving")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
