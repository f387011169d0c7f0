/*
 * Turns a handful of measurements into a car that can drive, and works out the forces that suit
 * its weight. Both public functions first pass their input through the same check, so a bad number
 * never reaches the arithmetic. The setup step is pure calculation and touches no scene; the build
 * step creates the objects, then stores that calculation's result on the controller within the
 * same scene build.
 */
#include "platform/vehicle/vehicle_builder.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vantor_car_controller_v3.h"

namespace bl {

namespace {

// Rewrites the field in place. The finite test is needed beside the comparison because infinity
// would pass "above 0".
void positive(float& v, float fallback, const char* field, const std::string& car) {
  if (std::isfinite(v) && v > 0.f) return;
  log_warn("vehicle %s: %s %g must be above 0; using %g", car.c_str(), field, double(v), double(fallback));
  v = fallback;
}

// Works on its own copy. A checked build passes a second check unchanged, so build_vehicle can
// hand its result to vehicle_setup_for without logging a warning twice.
VehicleBuild checked(VehicleBuild d) {
  const VehicleBuild defaults;
  positive(d.mass, defaults.mass, "mass", d.name);
  positive(d.body_size.x, defaults.body_size.x, "body width", d.name);
  positive(d.body_size.y, defaults.body_size.y, "body height", d.name);
  positive(d.body_size.z, defaults.body_size.z, "body length", d.name);
  positive(d.wheel_base, defaults.wheel_base, "wheel base", d.name);
  positive(d.track, defaults.track, "track", d.name);
  positive(d.wheel_radius, defaults.wheel_radius, "wheel radius", d.name);
  if (!std::isfinite(d.ground_clearance) || d.ground_clearance < 0.f) {
    log_warn("vehicle %s: ground clearance %g cannot be below 0; using %g", d.name.c_str(),
             double(d.ground_clearance), double(defaults.ground_clearance));
    d.ground_clearance = defaults.ground_clearance;
  }
  // Replaced without a log line; a negative height is accepted, since only a non-finite one is
  // refused.
  if (!std::isfinite(d.center_of_mass_height)) d.center_of_mass_height = defaults.center_of_mass_height;
  if (!std::isfinite(d.power_kw) || d.power_kw < 0.f) {
    log_warn("vehicle %s: power %g cannot be below 0; using the pull of its mass", d.name.c_str(), double(d.power_kw));
    d.power_kw = 0.f;
  }
  positive(d.top_kmh, defaults.top_kmh, "top speed", d.name);
  if (!std::isfinite(d.lock_deg) || d.lock_deg < 10.f || d.lock_deg > 60.f) {
    log_warn("vehicle %s: lock %g must be from 10 to 60 degrees; using %g", d.name.c_str(), double(d.lock_deg),
             double(defaults.lock_deg));
    d.lock_deg = defaults.lock_deg;
  }
  return d;
}

// The car the stock mechanics were set for: its torque curve is the reference.
constexpr float kReferenceMass = 1200.f;
constexpr float kReferenceWheelRadius = 0.34f;
constexpr float kMassExponent = 0.7f;
constexpr float kDampingRatio = 0.5f;
constexpr float kBrakeG = 0.65f;
constexpr float kHandbrakeG = 0.42f;  // each rear wheel
constexpr float kEngineBrakingG = 0.1f;
constexpr float kSteerAtTopSpeedShare = 12.f / 38.f;

// The reference engine's peak power in kW, from its torque curve.
float peak_power_kw(const VehicleMechanics& m) {
  // Looks at the curve's points only, not between them. The stock curve peaks at its last point:
  // 140 N m at 6500 rpm is about 95.3 kW.
  float best = 0.f;
  for (const TorquePoint& p : m.torque_curve) best = std::max(best, p.torque * p.rpm * 2.f * 3.14159265f / 60.f / 1000.f);
  // Callers divide by this, so an empty or all-zero curve gives 1 instead of 0.
  return best > 0.f ? best : 1.f;
}

}  // namespace

VehicleSetup vehicle_setup_for(const VehicleBuild& raw) {
  const VehicleBuild d = checked(raw);
  VehicleSetup out;
  VehicleMechanics& m = out.mechanics;
  VehicleTuning& t = out.stock_tuning;
  const float weight = d.mass * kGravity;
  m.wheel_radius = d.wheel_radius;
  // Must come before the loop that scales the curve, as the peak is read from the stock one. 190.6
  // kW against 95.3 kW gives a factor of 2.
  const float engine = d.power_kw > 0.f ? d.power_kw / peak_power_kw(m) : std::pow(d.mass / kReferenceMass, kMassExponent);
  const float pull = engine * (d.wheel_radius / kReferenceWheelRadius);
  for (TorquePoint& p : m.torque_curve) p.torque *= pull;
  m.drivetrain = d.drive;
  m.max_forward_kmh = d.top_kmh;
  m.max_steer_angle = d.lock_deg;
  m.steer_angle_at_top_speed = d.lock_deg * kSteerAtTopSpeedShare;
  // This force is per wheel, hence the quarter: 1200 kg weighs 11772 N, giving about 1913 N a
  // wheel.
  m.brake_force = kBrakeG * weight / 4.f;
  m.handbrake_force = kHandbrakeG * weight;
  m.engine_braking_force = kEngineBrakingG * weight;
  t.spring = (weight / 4.f) / (t.suspension_distance * 0.5f);
  // Uses the spring rate set just above, so the order matters.
  t.damper = kDampingRatio * 2.f * std::sqrt(t.spring * d.mass / 4.f);
  return out;
}

Vantor_CarControllerV3& build_vehicle(Engine& engine, const VehicleBuild& raw, Object* parent) {
  const VehicleBuild d = checked(raw);
  Vantor_CarControllerV3* car = nullptr;
  engine.build_scene([&](Engine& e) {
    Object& root = e.create(d.name, parent);
    root.set_position(d.position);
    root.set_rotation(angle_axis(d.yaw, kUp));
    auto& body = root.add<RigidBody>();
    body.mass = d.mass;
    body.center_of_mass = {0.f, d.center_of_mass_height, 0.f};
    body.drag = 0.02f;
    body.angular_drag = 0.2f;

    Object& collider = e.create("Collider", &root);
    auto& box = collider.add<BoxCollider>();
    box.size = d.body_size;
    // With the default sizes the centre is at 0.3 + 0.4 = 0.7 m, so the box spans 0.3 to 1.1 m.
    box.center = {0.f, d.ground_clearance + d.body_size.y * 0.5f, 0.f};
    box.friction = 0.4f;

    car = &root.add<Vantor_CarControllerV3>();
    const VehicleSetup setup = vehicle_setup_for(d);
    car->mechanics = setup.mechanics;
    car->stock_tuning = setup.stock_tuning;
    // Listed in WheelIndex order, because the loop index picks the name, the side and the
    // wheel_models slot alike.
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
      Object& wheel = e.create(names[i], &root);
      const bool right = i == kFrontRight || i == kRearRight;
      const bool front = i == kFrontLeft || i == kFrontRight;
      wheel.set_local_position({(right ? 0.5f : -0.5f) * d.track, d.wheel_radius, (front ? 0.5f : -0.5f) * d.wheel_base});
      car->wheel_models[std::size_t(i)] = &wheel;
    }
  });
  return *car;
}

}  // namespace bl
