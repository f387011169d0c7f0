// Colliders: the shapes of bodies and of trigger volumes. The shape kinds are BoxCollider,
// SphereCollider, CapsuleCollider and ConvexHullCollider (one header each); this is their base.
//
// Placement: a collider sits at its object's world pose, offset by `center` (in the object's own
// axes, scaled with it), and its size is scaled by the object's world scale (per axis for boxes
// and hulls, the largest axis for a sphere's radius). A collider belongs to the nearest RigidBody
// on its object or above it; with none it is a static body of its own.
//
// Triggers (`is_trigger`) do not push anything. A trigger reports on_trigger_enter(other) when a
// collider starts to really overlap it (shapes, not bounding boxes) and on_trigger_exit(other)
// when it stops, once per pair, to the components of both colliders' objects (and of the objects
// carrying their RigidBody, where those differ). `other` is the other collider's object. A pair
// of two colliders that are both static (no RigidBody, or a static one) never reports.
//
// Switching a collider off, or deactivating or destroying its object, takes it out of the world
// at once, and every trigger pair it was part of reports an exit right then to the side that is
// still active and enabled.
//
// Size, centre and the offset of a child collider from its body are read when the collider joins
// the world; call refresh() after changing them.
#pragma once
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bl {

class RigidBody;
namespace physics_detail {
struct Rec;
struct WorldImpl;
struct Access;
}

enum class ShapeKind { Box, Sphere, Capsule, ConvexHull };

class Collider : public Component {
 public:
  Vec3 center{0.f};
  bool is_trigger = false;
  float friction = 0.6f;    // a body made of several colliders uses its first one's
  float bounciness = 0.f;   // 0..1

  virtual ShapeKind shape_kind() const = 0;
  // The RigidBody this collider belongs to, or null for a static collider. Null while the
  // collider is out of the world.
  RigidBody* attached_body() const;
  bool in_world() const { return rec_ != nullptr; }
  void refresh();

 protected:
  void on_enable() final;
  void on_disable() final;
  void on_destroy() final;

 private:
  friend struct physics_detail::WorldImpl;
  friend struct physics_detail::Access;
  friend class PhysicsWorld;
  physics_detail::Rec* rec_ = nullptr;  // the body or trigger record that holds this collider
  std::uint32_t serial_ = 0;            // names the collider in pair keys while it is in the world
};

}  // namespace bl
