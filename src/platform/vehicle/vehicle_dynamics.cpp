#include "platform/vehicle/vehicle_dynamics.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/rigid_body.h"

namespace bl {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kTyreIterations = 4;
// A wheel bottoming out meets a stop this many times stiffer than its spring.
constexpr float kBumpStopFactor = 8.f;
// No wheel pushes harder than this many times the car's weight: a landing from a height must
// not fire the car into the air.
constexpr float kMaxLoadInWeights = 2.f;
// The speed limiter fades the drive out over the last 0.8 m/s (about 3 km/h) before the limit.
constexpr float kLimiterBand = 0.8f;
// Traction control: the drive takes at most this share of a tyre's grip, which leaves
// sqrt(1 - 0.6^2) = 80 % of it for cornering. A drive that could take it all leaves a steered
// driven axle nothing to turn with, and full reverse at full lock, the keyboard's only way to
// reverse out of a bay, spins the car round.
constexpr float kDriveGripShare = 0.6f;
// Coasting below hold_speed the wheels slow the car at this rate (m/s^2, a quarter of g) and
// hold it once it is slower than kHoldEngageSpeed (m/s).
constexpr float kSettleDeceleration = 2.5f;
constexpr float kHoldEngageSpeed = 0.05f;
// Above this speed the handbrake lets the rear tyres slide.
constexpr float kHandbrakeSlideSpeed = 2.f;
// The creep's pull fades out over the last 0.4 m/s below the creep speed, so it settles there.
constexpr float kCreepBand = 0.4f;
// At parking speed every car pulls alike, however strong its engine: the drive takes at most
// this share of the car's weight up to kParkingPullSpeed, and is free of the bound from
// kParkingPullFree, so a super car is quick on the road and as easy to dose in a bay as a hatch.
constexpr float kParkingPullG = 0.28f;
// The automatic gearbox's torque converter multiplies the engine's torque when the car is slow
// against the engine: one and a half times at a standstill, fading out by kConverterSpeed. It is what lets a
// heavy car pull as readily as a light one off the line, up to the bound above.
constexpr float kConverterGain = 1.5f;
constexpr float kConverterSpeed = 15.f / 3.6f;  // m/s
constexpr float kParkingPullSpeed = 10.f / 3.6f;  // m/s
constexpr float kParkingPullFree = 20.f / 3.6f;
// A brake pedal or throttle above this is a foot on it.
constexpr float kPedalTouch = 0.02f;

float radians(float degrees) { return degrees * kPi / 180.f; }
float degrees(float radians) { return radians * 180.f / kPi; }

}  // namespace

VehicleDynamics::VehicleDynamics(PhysicsWorld& world, RigidBody& chassis, const VehicleMechanics& mechanics,
                                 const VehicleTuning& tuning, const VehicleControls& controls)
    : world_(&world), chassis_(&chassis), mechanics_(&mechanics), tuning_(&tuning), controls_(&controls) {}

float VehicleDynamics::torque_at(const VehicleMechanics& mechanics, float rpm) {
  const auto& curve = mechanics.torque_curve;
  if (curve.empty() || rpm > mechanics.redline_rpm) return 0.f;
  if (rpm <= curve.front().rpm) return curve.front().torque;
  for (std::size_t i = 1; i < curve.size(); ++i)
    if (rpm <= curve[i].rpm) {
      const TorquePoint& a = curve[i - 1];
      const TorquePoint& b = curve[i];
      const float t = b.rpm > a.rpm ? (rpm - a.rpm) / (b.rpm - a.rpm) : 1.f;
      return a.torque + (b.torque - a.torque) * t;
    }
  return curve.back().torque;
}

float VehicleDynamics::steer_limit(float speed) const {
  const float top = std::max(1.f, mechanics_->max_forward_kmh / 3.6f);
  const float t = std::clamp(std::abs(speed) / top, 0.f, 1.f);
  return mechanics_->max_steer_angle + (mechanics_->steer_angle_at_top_speed - mechanics_->max_steer_angle) * t;
}

// ---------------------------------------------------------------------------------------------
// physics_substep: suspension first (it gives each tyre its load), then the tyres.
void VehicleDynamics::physics_substep(float dt) {
  RigidBody& body = *chassis_;
  if (!body.in_world() || !(dt > 0.f)) return;
  if (body.sleeping()) {
    // Asleep means still: nothing to hold. Only the throttle has a reason to wake it, but the
    // steering wheel turns the front wheels at a standstill as in any car.
    steer_wheels(0.f);
    if (controls_->throttle <= 0.01f && !creeping()) return;
    body.wake_up();
  }
  const Vec3 position = body.simulated_position();
  const Quat rotation = body.simulated_rotation();
  const float speed = glm::dot(body.velocity(), rotation * kForward);
  steer_wheels(speed);
  suspension(dt, position, rotation);
  tyres(dt, position, rotation, speed);
}

bool VehicleDynamics::creeping() const {
  const VehicleControls& in = *controls_;
  return in.creep && in.engine_running && !in.park && !in.handbrake && in.brake < kPedalTouch &&
         mechanics_->creep_kmh > 0.f;
}

void VehicleDynamics::steer_wheels(float speed) {
  const float angle = controls_->steer * steer_limit(speed);
  steer_angle_ = angle;
  wheels[kRearLeft].steer_angle = wheels[kRearRight].steer_angle = 0.f;
  if (std::abs(angle) < 0.01f) {
    wheels[kFrontLeft].steer_angle = wheels[kFrontRight].steer_angle = 0.f;
    return;
  }
  const float base = std::max(0.5f, wheels[kFrontLeft].anchor.z - wheels[kRearLeft].anchor.z);
  const float half_track = std::max(0.1f, (wheels[kFrontRight].anchor.x - wheels[kFrontLeft].anchor.x) * 0.5f);
  const float radius = base / std::tan(radians(std::abs(angle)));  // of the axle's middle
  const float inner = degrees(std::atan(base / std::max(0.1f, radius - half_track)));
  const float outer = degrees(std::atan(base / (radius + half_track)));
  const float sign = angle > 0.f ? 1.f : -1.f;
  // Turning right, the right wheel is the inner one.
  wheels[kFrontRight].steer_angle = sign * (angle > 0.f ? inner : outer);
  wheels[kFrontLeft].steer_angle = sign * (angle > 0.f ? outer : inner);
}

void VehicleDynamics::suspension(float dt, const Vec3& position, const Quat& rotation) {
  RigidBody& body = *chassis_;
  const Vec3 down = rotation * -kUp;
  const float travel = tuning_->suspension_distance;
  const float reach = travel + mechanics_->wheel_radius;
  const float max_load = kMaxLoadInWeights * body.mass * kGravity;
  RaycastFilter filter;
  filter.ignore = &body;
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    WheelState& w = wheels[i];
    ground_[i] = nullptr;
    const Vec3 anchor = position + rotation * w.anchor;
    RaycastHit hit;
    if (!world_->raycast(anchor, down, reach, &hit, filter)) {
      w.grounded = false;
      w.compression = 0.f;
      w.load = 0.f;
      continue;
    }
    float compression = reach - hit.distance;
    const float bump = std::max(0.f, compression - travel);
    compression = std::min(compression, travel);
    RigidBody* ground = hit.body && hit.body->body_type == BodyType::Dynamic ? hit.body : nullptr;
    Vec3 rel = body.point_velocity(anchor);
    if (ground) rel -= ground->point_velocity(hit.point);
    const float closing = glm::dot(rel, down);  // > 0 while the spring is being compressed
    float load = tuning_->spring * compression + tuning_->damper * closing + tuning_->spring * kBumpStopFactor * bump;
    load = std::clamp(load, 0.f, max_load);
    const Vec3 impulse = hit.normal * (load * dt);
    body.apply_impulse(impulse, hit.point);
    if (ground) ground->apply_impulse(-impulse, hit.point);
    w.grounded = true;
    w.compression = compression;
    w.load = load;
    w.contact_point = hit.point;
    normal_[i] = hit.normal;
    ground_[i] = ground;
  }
}

void VehicleDynamics::tyres(float dt, const Vec3& position, const Quat& rotation, float speed) {
  RigidBody& body = *chassis_;
  const VehicleMechanics& s = *mechanics_;
  const VehicleControls& in = *controls_;
  const Vec3 up = rotation * kUp;
  const Vec3 forward = rotation * kForward;
  const Vec3 com = body.world_center_of_mass();
  (void)position;

  auto driven = [&](std::size_t i) {
    const bool front = i < 2;
    return s.drivetrain == Drivetrain::AllWheel || (front == (s.drivetrain == Drivetrain::FrontWheel));
  };
  const int driven_count = s.drivetrain == Drivetrain::AllWheel ? 4 : 2;

  // ---- engine ----
  const float gear_ratio = (in.direction < 0 ? s.reverse_ratio : s.forward_ratio) * s.final_drive;
  const float wheel_rate = std::abs(speed) / std::max(0.05f, s.wheel_radius);
  engine_rpm_ = in.engine_running ? std::max(s.idle_rpm, wheel_rate * gear_ratio * 60.f / (2.f * kPi)) : 0.f;
  const float along = speed * float(in.direction);  // speed in the direction the gear drives
  const float limit = (in.direction < 0 ? s.max_reverse_kmh : s.max_forward_kmh) / 3.6f;
  const float limiter = std::clamp((limit - along) / kLimiterBand, 0.f, 1.f);
  const float converter = 1.f + (kConverterGain - 1.f) * std::clamp(1.f - std::abs(speed) / kConverterSpeed, 0.f, 1.f);
  // Full throttle's pull, bounded at parking speed; the pedal asks for its share of that, so half
  // a pedal pulls every car alike there too.
  float full_pull = torque_at(s, engine_rpm_) * converter * gear_ratio / std::max(0.05f, s.wheel_radius) * limiter;
  {
    const float t = std::clamp((std::abs(speed) - kParkingPullSpeed) / (kParkingPullFree - kParkingPullSpeed), 0.f, 1.f);
    if (t < 1.f) full_pull = std::min(full_pull, kParkingPullG * kGravity * body.mass / std::max(0.01f, 1.f - t));
  }
  float drive_total = in.throttle * full_pull * float(in.direction);
  const bool creep = creeping();
  if (creep) {
    // The idling engine's pull is there under the gas too, so a foot easing onto the pedal never
    // pulls less than no foot at all.
    const float creep_limit = s.creep_kmh / 3.6f;
    const float pull = std::clamp((creep_limit - along) / kCreepBand, 0.f, 1.f) * s.creep_pull_g * kGravity * body.mass;
    drive_total = std::max(in.throttle * full_pull, pull) * float(in.direction);
  }
  // Rolling downhill past the limit: the brakes take over where the engine stops pushing.
  const float overspeed_brake = std::clamp((along - limit) * 0.5f, 0.f, 1.f);
  // Off the gas below hold_speed the car slows gently to a stop and is then held: a foot
  // lifted at walking pace must not stop it dead with a jolt.
  const bool coasting_slow = !creep && in.throttle < kPedalTouch && std::abs(speed) < s.hold_speed;
  const bool hold = in.park || (coasting_slow && std::abs(speed) < kHoldEngageSpeed);
  const float settle = coasting_slow && !hold ? kSettleDeceleration / kGravity : 0.f;
  // Creeping, the engine brakes only what runs faster than the creep.
  const bool engine_braking = in.engine_running && !in.park && in.throttle < 0.01f &&
                              (!creep || along > s.creep_kmh / 3.6f + kCreepBand);

  struct Tyre {
    Vec3 at, f, r;      // where the forces act, the rolling and the sideways direction
    float mass_f, mass_r;
    float grip;         // impulse bound of the friction circle
    float drive;        // impulse
    float stop;         // bound of the rolling-stop impulse
    float acc_f = 0.f, acc_r = 0.f;
  };
  std::array<Tyre, 4> tyre{};
  std::array<bool, 4> on{};

  for (std::size_t i = 0; i < wheels.size(); ++i) {
    WheelState& w = wheels[i];
    if (!w.grounded || w.load <= 0.f) continue;
    const Vec3 n = normal_[i];
    const Vec3 heading = angle_axis(w.steer_angle, up) * forward;
    Vec3 f = heading - n * glm::dot(heading, n);
    if (glm::length(f) < 1e-4f) continue;
    f = glm::normalize(f);
    const Vec3 r = glm::normalize(glm::cross(n, f));
    Tyre& t = tyre[i];
    // Lift the point the tyre pushes at toward the centre of mass, which leans the car less.
    t.at = w.contact_point + up * (glm::dot(com - w.contact_point, up) * (1.f - std::clamp(s.roll_influence, 0.f, 1.f)));
    auto meet = [&](const Vec3& dir) {
      const float mc = body.effective_mass_at(t.at, dir);
      const float mg = ground_[i] ? ground_[i]->effective_mass_at(t.at, dir) : 0.f;
      return mg > 0.f ? 1.f / (1.f / mc + 1.f / mg) : mc;
    };
    t.f = f;
    t.r = r;
    t.mass_f = meet(f);
    t.mass_r = meet(r);
    const bool rear = i >= 2;
    float grip = s.grip;
    if (rear && in.handbrake && std::abs(speed) > kHandbrakeSlideSpeed) grip *= s.handbrake_rear_grip;
    t.grip = grip * w.load * dt;
    const float traction = kDriveGripShare * t.grip;
    t.drive = driven(i) ? std::clamp(drive_total / float(driven_count) * dt, -traction, traction) : 0.f;
    float stop = std::max(in.brake, overspeed_brake) * s.brake_force + s.rolling_resistance * w.load;
    if (rear && in.handbrake) stop += s.handbrake_force;
    if (driven(i) && engine_braking) stop += s.engine_braking_force / float(driven_count);
    stop = std::max(stop, settle * w.load);
    t.stop = hold ? t.grip : stop * dt;
    on[i] = true;
  }

  auto push = [&](std::size_t i, const Vec3& impulse, const Vec3& at) {
    body.apply_impulse(impulse, at);
    if (ground_[i]) ground_[i]->apply_impulse(-impulse, at);
  };
  auto slip_at = [&](std::size_t i, const Vec3& at) {
    Vec3 v = body.point_velocity(at);
    if (ground_[i]) v -= ground_[i]->point_velocity(at);
    return v;
  };

  for (std::size_t i = 0; i < tyre.size(); ++i)
    if (on[i] && tyre[i].drive != 0.f) push(i, tyre[i].f * tyre[i].drive, tyre[i].at);

  for (int round = 0; round < kTyreIterations; ++round) {
    for (std::size_t i = 0; i < tyre.size(); ++i) {
      if (!on[i]) continue;
      Tyre& t = tyre[i];
      const Vec3 v = slip_at(i, t.at);
      float new_r = t.acc_r - glm::dot(v, t.r) * t.mass_r;
      float new_f = std::clamp(t.acc_f - glm::dot(v, t.f) * t.mass_f, -t.stop, t.stop);
      // The friction circle, with what the drive already took from it.
      const float room = std::sqrt(std::max(0.f, t.grip * t.grip - t.drive * t.drive));
      const float asked = std::sqrt(new_r * new_r + new_f * new_f);
      if (asked > room) {
        const float k = asked > 0.f ? room / asked : 0.f;
        new_r *= k;
        new_f *= k;
      }
      push(i, t.r * (new_r - t.acc_r) + t.f * (new_f - t.acc_f), t.at);
      t.acc_r = new_r;
      t.acc_f = new_f;
    }
  }

  // ---- wheel spin, for the models ----
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    WheelState& w = wheels[i];
    if (on[i])
      w.spin_rate = glm::dot(slip_at(i, w.contact_point), tyre[i].f) / std::max(0.05f, s.wheel_radius);
    else
      w.spin_rate *= 0.99f;
    w.spin = std::fmod(w.spin + w.spin_rate * dt, 2.f * kPi);
  }
}

}  // namespace bl
