// A ready car: the object tree the car controller expects, made from a few measurements.
//
//   <name>            RigidBody (dynamic, mass, centre of mass), Vantor_CarControllerV3
//     Collider        BoxCollider of body_size, its bottom ground_clearance above the origin
//     WheelFL, WheelFR, WheelRL, WheelRR   wheel models, centres at mid travel
//
// The car's origin is on the ground under the middle of the car when it stands on its wheels.
// The running gear comes from the measurements and the few figures of how it drives
// (vehicle_setup_for), so every car sits at its ride height and handles alike at parking speed,
// while away from it a powerful light car is quick and a heavy one slow.
// The scene adds what it needs on top (the tags "Player" and "PlayerCol", meshes, rims, the
// game's hooks) and may change any setting of the controller before the first frame.
#pragma once
#include <string>

#include "platform/core/math.h"
#include "platform/vehicle/vehicle_mechanics.h"
#include "platform/vehicle/vehicle_tuning.h"

namespace bl {

class Engine;
class Object;
class Vantor_CarControllerV3;

struct VehicleBuild {
  std::string name = "Car";
  Vec3 position{0.f};
  float yaw = 0.f;  // degrees about up
  float mass = 1200.f;
  Vec3 body_size{1.7f, 0.8f, 4.1f};
  float ground_clearance = 0.3f;
  float center_of_mass_height = 0.45f;  // above the origin
  float wheel_base = 2.6f;
  float track = 1.5f;
  float wheel_radius = 0.34f;
  // How it drives (the car's class in the content): the driven wheels, the engine's peak power
  // (0: the pull of its mass, as the reference car's engine scaled by mass^0.7), the top speed
  // forward and the full lock at walking pace.
  Drivetrain drive = Drivetrain::FrontWheel;
  float power_kw = 0.f;
  float top_kmh = 60.f;
  float lock_deg = 38.f;
};

// What a car's measurements make of its mechanics and its stock tuning:
//   springs     hold the car at mid travel at rest: k = (m g / 4) / (travel / 2) per wheel, so
//               every car bounces at the same 1.6 Hz;
//   dampers     half of critical for a quarter of the car, on every car alike;
//   brakes      0.65 g at full pedal, which with the engine braking and the rolling resistance stops a car
//               from 50 km/h in about 13.5 m, as on dry
//               asphalt), the handbrake 0.42 g a rear wheel, engine braking 0.1 g;
//   engine      the torque curve scaled by the wheel radius (the same pull whatever the wheel)
//               and to the car's power; without one, by mass^0.7, so a 2,000 kg car has 14 %
//               less pull for each kilogram than a 1,200 kg one;
//   gearing     the one forward gear and reverse alike; the top speed as given, 20 km/h in
//               reverse for every car;
//   steering    the lock as given, narrowing to a third of it at the top speed.
struct VehicleSetup {
  VehicleMechanics mechanics;
  VehicleTuning stock_tuning;
};
VehicleSetup vehicle_setup_for(const VehicleBuild& def);

// Builds the car under `parent` (or at the scene root), with all fields set before any callback
// runs. Checks the measurements field by field; a bad one is logged and replaced by the default.
Vantor_CarControllerV3& build_vehicle(Engine& engine, const VehicleBuild& def, Object* parent = nullptr);

}  // namespace bl
