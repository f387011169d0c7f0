// A ready car: the object tree the car controller expects, made from a few measurements.
//
//   <name>            RigidBody (dynamic, mass, centre of mass), Vantor_CarControllerV3
//     Collider        BoxCollider of body_size, its bottom ground_clearance above the origin
//     WheelFL, WheelFR, WheelRL, WheelRR   wheel models, centres at mid travel
//
// The car's origin is on the ground under the middle of the car when it stands on its wheels.
// The scene adds what it needs on top (the tags "Player" and "PlayerCol", meshes, rims, the
// game's hooks) and may change any setting of the controller before the first frame.
#pragma once
#include <string>

#include "platform/core/math.h"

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
};

// Builds the car under `parent` (or at the scene root), with all fields set before any callback
// runs. Checks the measurements field by field; a bad one is logged and replaced by the default.
Vantor_CarControllerV3& build_vehicle(Engine& engine, const VehicleBuild& def, Object* parent = nullptr);

}  // namespace bl
