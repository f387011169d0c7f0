// The car's own physics, run inside every physics substep: a raycast suspension and tyres on the
// chassis RigidBody.
//
// Each wheel casts a ray down the chassis' up axis from its anchor (the wheel centre at the top
// of its travel) for travel + radius. The spring and damper push the chassis up along the
// contact normal at the contact point. The tyres then act as constraints solved together by a
// few rounds of impulses: sideways each tyre stops its slip, lengthways it passes the engine's
// drive and stops rolling as far as brakes, engine braking and rolling resistance allow; each
// tyre's total stays within grip x load (so a car can still slide). Below hold_speed with no
// throttle, or in park, the lengthways bound is the whole grip: the car is held still, and once
// still it falls asleep and costs nothing until the throttle wakes it. With `creep` allowed, in
// gear off the brake, the idling engine pulls the car up to creep_kmh instead (and a light
// throttle pulls no less than that); a touch of the brake ends the creep and the car is held as
// before.
//
// Front wheels steer with Ackermann angles (the inner wheel turns more), so the two front tyres
// agree on one turning centre; the steering limit shrinks from max_steer_angle at rest to
// steer_angle_at_top_speed at top speed.
#pragma once
#include <array>

#include "platform/core/math.h"
#include "platform/physics/physics_world.h"
#include "platform/vehicle/vehicle_mechanics.h"
#include "platform/vehicle/vehicle_tuning.h"

namespace bl {

class RigidBody;

// What the driver asks for, as the car controller's input step leaves it.
struct VehicleControls {
  float throttle = 0.f;  // 0..1; already 0 with the engine stopped or in park
  float brake = 0.f;     // 0..1
  bool handbrake = false;
  float steer = 0.f;     // -1 full left .. +1 full right, smoothed
  int direction = 1;     // +1 in the forward gear, -1 in reverse
  bool engine_running = false;
  bool park = false;
  bool creep = false;    // the idling engine may drag the car along (off the pedals, in gear)
};

// Wheel order everywhere: 0 front left, 1 front right, 2 rear left, 3 rear right.
enum WheelIndex { kFrontLeft = 0, kFrontRight = 1, kRearLeft = 2, kRearRight = 3 };

struct WheelState {
  Vec3 anchor{0.f};  // car space
  // After each substep:
  bool grounded = false;
  float compression = 0.f;  // m, 0 fully extended .. travel
  float load = 0.f;         // N
  float steer_angle = 0.f;  // degrees, positive to the right
  float spin = 0.f;         // rad, for the wheel model
  float spin_rate = 0.f;    // rad/s
  Vec3 contact_point{0.f};
};

class VehicleDynamics final : public PhysicsAction {
 public:
  VehicleDynamics(PhysicsWorld& world, RigidBody& chassis, const VehicleMechanics& mechanics, const VehicleTuning& tuning,
                  const VehicleControls& controls);

  void physics_substep(float dt) override;

  std::array<WheelState, 4> wheels;
  float engine_rpm() const { return engine_rpm_; }
  // The front axle's steering angle in degrees (positive to the right): the angle of the one
  // wheel in its middle that turns about the same centre as the two Ackermann wheels.
  float steer_angle() const { return steer_angle_; }
  // Steering limit in degrees at a speed in m/s.
  float steer_limit(float speed) const;
  // Engine torque at an engine speed, from the curve.
  static float torque_at(const VehicleMechanics& mechanics, float rpm);

 private:
  bool creeping() const;
  void steer_wheels(float speed);
  void suspension(float dt, const Vec3& position, const Quat& rotation);
  void tyres(float dt, const Vec3& position, const Quat& rotation, float speed);

  PhysicsWorld* world_;
  RigidBody* chassis_;
  const VehicleMechanics* mechanics_;
  const VehicleTuning* tuning_;
  const VehicleControls* controls_;
  std::array<RigidBody*, 4> ground_{};  // a dynamic body under a wheel, pushed back in turn
  std::array<Vec3, 4> normal_{};
  float engine_rpm_ = 0.f;
  float steer_angle_ = 0.f;
};

}  // namespace bl
