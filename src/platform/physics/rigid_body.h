// RigidBody: puts its object under the physics world's control. A dynamic body is moved by
// gravity, forces and contacts, and the world writes its pose back to the object after every
// step; a kinematic body follows its object and pushes dynamic bodies out of the way; a static one
// stays where its object is (and follows it if a script moves it).
//
// The body's shape is made of the non-trigger colliders on its object and on descendants whose
// nearest RigidBody this is. A collider with no RigidBody above it is a static body of its own.
//
// Settings (body_type, mass, drag, angular_drag, use_gravity, center_of_mass, sleep thresholds)
// are read when the body joins the world, that is when it is enabled on an active object; call
// refresh() after changing them on a live body. Constraints take effect at once.
//
// Moving a dynamic body's object by its transform (a script `place`, a level start) teleports the
// body: the world notices the transform changed since it last wrote it, moves the body there and
// zeroes its velocity.
#pragma once
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bl {

namespace physics_detail {
struct Rec;
struct WorldImpl;
struct Access;
}

enum class BodyType { Dynamic, Kinematic, Static };

// Freezes, in world axes. A frozen axis keeps its coordinate (or orientation) whatever forces,
// contacts or earlier velocity say; the crash code freezes all of them.
enum class Constraints : std::uint8_t {
  None = 0,
  FreezePositionX = 1 << 0,
  FreezePositionY = 1 << 1,
  FreezePositionZ = 1 << 2,
  FreezeRotationX = 1 << 3,
  FreezeRotationY = 1 << 4,
  FreezeRotationZ = 1 << 5,
  FreezePosition = 0b000111,
  FreezeRotation = 0b111000,
  FreezeAll = 0b111111,
};
constexpr Constraints operator|(Constraints a, Constraints b) {
  return Constraints(std::uint8_t(a) | std::uint8_t(b));
}
constexpr Constraints operator&(Constraints a, Constraints b) {
  return Constraints(std::uint8_t(a) & std::uint8_t(b));
}
constexpr bool any(Constraints c) { return c != Constraints::None; }

class RigidBody final : public Component {
  BL_COMPONENT(RigidBody)
 public:
  BodyType body_type = BodyType::Dynamic;
  float mass = 1.f;           // kg; a dynamic body needs more than 0 (anything else counts as 1)
  float drag = 0.f;           // 1/s: the velocity falls by the factor e^-drag each second
  float angular_drag = 0.05f;
  bool use_gravity = true;
  Vec3 center_of_mass{0.f};   // in the object's own axes, metres, unscaled
  // Below both speeds for two seconds the body sleeps: it stops costing time and cannot creep.
  float sleep_linear_speed = 0.05f;   // m/s
  float sleep_angular_speed = 0.05f;  // rad/s

  // ---- state ----
  bool in_world() const { return rec_ != nullptr; }
  Vec3 velocity() const;
  void set_velocity(const Vec3& v);
  Vec3 angular_velocity() const;  // rad/s, world axes
  void set_angular_velocity(const Vec3& w);
  // Velocity of the body's material at a world point.
  Vec3 point_velocity(const Vec3& world_point) const;
  Vec3 world_center_of_mass() const;
  // The pose the simulation holds for the object (equal to the object's after a step; inside a
  // step, while actions run, the object's transform still shows the pose before the step).
  Vec3 simulated_position() const;
  Quat simulated_rotation() const;

  // ---- forces ----
  // Forces and torques act for the whole next fixed step, then clear.
  void add_force(const Vec3& force);
  void add_force_at_position(const Vec3& force, const Vec3& world_point);
  void add_torque(const Vec3& torque);
  // Changes the velocity at once.
  void apply_impulse(const Vec3& impulse, const Vec3& world_point);
  // The mass an impulse along `dir` (unit) at `world_point` meets: 1 / (1/m + (r x n).I^-1(r x n)).
  // 0 for a body that is not dynamic or not in the world.
  float effective_mass_at(const Vec3& world_point, const Vec3& dir) const;

  // ---- constraints ----
  Constraints constraints() const { return constraints_; }
  void set_constraints(Constraints c);

  // ---- sleeping ----
  bool sleeping() const;
  void wake_up();
  void sleep();

  // Re-reads the settings above (and rebuilds the shape from the colliders).
  void refresh();

 protected:
  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

 private:
  friend struct physics_detail::WorldImpl;
  friend struct physics_detail::Access;
  friend class PhysicsWorld;
  physics_detail::Rec* rec_ = nullptr;
  Constraints constraints_ = Constraints::None;
  Vec3 pending_velocity_{0.f};
  Vec3 pending_angular_velocity_{0.f};
};

}  // namespace bl
