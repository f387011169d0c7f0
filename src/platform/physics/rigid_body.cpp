/*
 * Turns the component's calls into operations on the Bullet body behind it. Everything hinges on
 * rec_, the record the world hands out on enable and takes back on disable or destroy. While it is
 * null, velocities and constraints are only stored, poses come from the object, and forces are
 * dropped. With a record, reads come from Bullet's own state, and pushes take effect only on a
 * dynamic body.
 */
#include "platform/physics/rigid_body.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_internal.h"

namespace bl {

using physics_detail::to_bt;
using physics_detail::to_quat;
using physics_detail::to_vec;

namespace {
// Used only on enable, where a missing world deserves a warning, logged once. Disabling and
// destroying call physics_of directly, because a world destroyed before its engine is normal
// there.
PhysicsWorld* world_for(const Component& c) {
  PhysicsWorld* w = physics_of(c.engine());
  if (!w && log_first_time("physics: no world"))
    log_warn("physics: %s has a %s but the engine has no physics world; it stays out of physics",
             c.object().path().c_str(), std::string(c.type_name()).c_str());
  return w;
}
}  // namespace

// ---- life ----

void RigidBody::on_enable() {
  if (PhysicsWorld* w = world_for(*this)) w->impl().ensure_body(*this);
}

void RigidBody::on_disable() {
  if (PhysicsWorld* w = physics_of(engine())) w->impl().remove_body(*this);
}

void RigidBody::on_destroy() {
  // Harmless after on_disable: remove_body returns at once when rec_ is already null.
  if (PhysicsWorld* w = physics_of(engine())) w->impl().remove_body(*this);
}

void RigidBody::refresh() {
  // Without a record there is nothing to rebuild; ensure_body reads the settings on joining.
  if (!rec_) return;
  if (PhysicsWorld* w = physics_of(engine())) w->impl().rebuild_body(*rec_);
}

// ---- state ----

Vec3 RigidBody::velocity() const { return rec_ ? to_vec(rec_->body()->getLinearVelocity()) : pending_velocity_; }

void RigidBody::set_velocity(const Vec3& v) {
  // Kept even for a live body: ensure_body starts each new record from this value, not from the
  // speed the body had when it left.
  pending_velocity_ = v;
  if (!rec_ || !rec_->dynamic) return;
  btRigidBody& b = *rec_->body();
  // Bullet does not apply the factor to a velocity set directly. With Y frozen the factor is (1,
  // 0, 1), so (3, 4, 5) becomes (3, 0, 5).
  b.setLinearVelocity(to_bt(v) * b.getLinearFactor());
  if (!b.isActive()) b.activate();
}

Vec3 RigidBody::angular_velocity() const {
  return rec_ ? to_vec(rec_->body()->getAngularVelocity()) : pending_angular_velocity_;
}

void RigidBody::set_angular_velocity(const Vec3& w) {
  pending_angular_velocity_ = w;
  if (!rec_ || !rec_->dynamic) return;
  btRigidBody& b = *rec_->body();
  b.setAngularVelocity(to_bt(w) * b.getAngularFactor());
  if (!b.isActive()) b.activate();
}

Vec3 RigidBody::point_velocity(const Vec3& p) const {
  if (!rec_) return pending_velocity_;
  const btRigidBody& b = *rec_->body();
  // Bullet wants the offset from the centre of mass, in world axes, and returns v + w x offset.
  return to_vec(b.getVelocityInLocalPoint(to_bt(p) - b.getCenterOfMassPosition()));
}

Vec3 RigidBody::world_center_of_mass() const {
  if (!rec_) return object().position() + object().rotation() * center_of_mass;
  return to_vec(rec_->body()->getCenterOfMassPosition());
}

Vec3 RigidBody::simulated_position() const {
  if (!rec_) return object().position();
  const btTransform& t = rec_->body()->getWorldTransform();
  // Undoes body_pose, which puts Bullet's origin at the centre of mass. Unrotated, with
  // center_of_mass.y 0.5 and Bullet's origin at y 2.5, the object is at y 2.
  return to_vec(t.getOrigin()) - to_quat(t.getRotation()) * center_of_mass;
}

Quat RigidBody::simulated_rotation() const {
  if (!rec_) return object().rotation();
  return to_quat(rec_->body()->getWorldTransform().getRotation());
}

// ---- forces ----

void RigidBody::add_force(const Vec3& f) {
  if (!rec_ || !rec_->dynamic) return;
  rec_->force += to_bt(f);
  if (!rec_->body()->isActive()) rec_->body()->activate();
}

void RigidBody::add_force_at_position(const Vec3& f, const Vec3& p) {
  if (!rec_ || !rec_->dynamic) return;
  const btVector3 arm = to_bt(p) - rec_->body()->getCenterOfMassPosition();
  rec_->force += to_bt(f);
  // An arm of (2, 0, 0) and a force of (0, 0, 10) add a torque of (0, -20, 0).
  rec_->torque += arm.cross(to_bt(f));
  if (!rec_->body()->isActive()) rec_->body()->activate();
}

void RigidBody::add_torque(const Vec3& t) {
  if (!rec_ || !rec_->dynamic) return;
  rec_->torque += to_bt(t);
  if (!rec_->body()->isActive()) rec_->body()->activate();
}

void RigidBody::apply_impulse(const Vec3& impulse, const Vec3& p) {
  if (!rec_ || !rec_->dynamic) return;
  btRigidBody& b = *rec_->body();
  // Waking only a sleeper: activating an awake body restarts its count toward sleep.
  if (!b.isActive()) b.activate();
  b.applyImpulse(to_bt(impulse), to_bt(p) - b.getCenterOfMassPosition());
}

float RigidBody::effective_mass_at(const Vec3& p, const Vec3& dir) const {
  if (!rec_ || !rec_->dynamic) return 0.f;
  // Unlike applyImpulse, this call takes the world point itself, not an offset.
  const float denominator = rec_->body()->computeImpulseDenominator(to_bt(p), to_bt(dir));
  return denominator > 0.f ? 1.f / denominator : 0.f;
}

// ---- constraints ----

void RigidBody::set_constraints(Constraints c) {
  constraints_ = c;
  // The stored value is enough here: rebuild_body applies it when a dynamic body joins.
  if (!rec_) return;
  if (PhysicsWorld* w = physics_of(engine())) w->impl().apply_constraints(*rec_);
}

// ---- sleeping ----

bool RigidBody::sleeping() const { return rec_ && rec_->dynamic && !rec_->body()->isActive(); }

void RigidBody::wake_up() {
  if (rec_ && rec_->dynamic) rec_->body()->activate(true);
}

void RigidBody::sleep() {
  if (!rec_ || !rec_->dynamic) return;
  btRigidBody& b = *rec_->body();
  // Cleared first, so that the body does not resume its old motion when something wakes it.
  b.setLinearVelocity(btVector3(0, 0, 0));
  b.setAngularVelocity(btVector3(0, 0, 0));
  b.setActivationState(ISLAND_SLEEPING);
}

}  // namespace bl
