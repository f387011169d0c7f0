/*
 * Ties a collider's component life to the physics world: enabling adds it, disabling or destroying
 * removes it, with the work done by WorldImpl. Without a world, enabling only logs and the
 * collider stays out.
 */
#include "platform/physics/collider.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_internal.h"

namespace bl {

void Collider::on_enable() {
  PhysicsWorld* w = physics_of(engine());
  if (!w) {
    if (log_first_time("physics: no world"))
      log_warn("physics: %s has a %s but the engine has no physics world; it stays out of physics",
               object().path().c_str(), std::string(type_name()).c_str());
    return;
  }
  w->impl().add_collider(*this);
}

void Collider::on_disable() {
  if (PhysicsWorld* w = physics_of(engine())) w->impl().remove_collider(*this);
}

void Collider::on_destroy() {
  if (PhysicsWorld* w = physics_of(engine())) w->impl().remove_collider(*this);
}

RigidBody* Collider::attached_body() const {
  if (!rec_) return nullptr;
  // A trigger's record names the body it belongs to in owner; other records name theirs in rigid.
  return rec_->kind == physics_detail::Rec::Kind::Trigger ? rec_->owner : rec_->rigid;
}

void Collider::refresh() {
  if (!rec_) return;
  if (PhysicsWorld* w = physics_of(engine())) w->impl().refresh_collider(*this);
}

}  // namespace bl
