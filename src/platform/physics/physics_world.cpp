#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/world_internal.h"

namespace bl {

using physics_detail::Rec;
using physics_detail::to_bt;
using physics_detail::to_vec;

namespace physics_detail {
Rec* Access::rec(const Collider& c) { return c.rec_; }
std::uint32_t Access::serial(const Collider& c) { return c.serial_; }
Rec* Access::rec(const RigidBody& b) { return b.rec_; }
}  // namespace physics_detail

namespace {

// Components that were enabled before the world existed join it now.
void adopt(physics_detail::WorldImpl& w, Object& o) {
  if (!o.active_in_hierarchy()) return;
  for (const auto& comp : o.components()) {
    if (!comp->active_and_enabled()) continue;
    if (auto* rb = dynamic_cast<RigidBody*>(comp.get())) w.ensure_body(*rb);
    if (auto* c = dynamic_cast<Collider*>(comp.get())) w.add_collider(*c);
  }
  for (Object* child : o.children()) adopt(w, *child);
}

btTransform blend(const btTransform& a, const btTransform& b, float t) {
  return btTransform(a.getRotation().slerp(b.getRotation(), t), a.getOrigin().lerp(b.getOrigin(), t));
}

}  // namespace

// =============================================================================================
// Life
// =============================================================================================

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(&engine), impl_(std::make_unique<physics_detail::WorldImpl>(engine)) {
  if (engine.service<PhysicsWorld>()) log_warn("physics: a second world replaces the engine's first");
  engine.set_service<PhysicsWorld>(this);
  engine.set_fixed_stepper(this);
  for (Object* root : engine.roots()) adopt(*impl_, *root);
}

PhysicsWorld::~PhysicsWorld() {
  if (engine_->service<PhysicsWorld>() == this) {
    engine_->set_service<PhysicsWorld>(nullptr);
    engine_->set_fixed_stepper(nullptr);
  }
  // The components outlive the world: they must not point into it.
  for (auto& r : impl_->recs) {
    if (r->rigid) r->rigid->rec_ = nullptr;
    for (Collider* c : r->parts)
      if (c) {
        c->rec_ = nullptr;
        c->serial_ = 0;
      }
  }
  impl_.reset();
}

// =============================================================================================
// Settings and figures
// =============================================================================================

Vec3 PhysicsWorld::gravity() const { return to_vec(impl_->world.getGravity()); }

void PhysicsWorld::set_gravity(const Vec3& g) {
  impl_->world.setGravity(to_bt(g));
  // Bodies take the world's gravity when they join; the ones already in need it too.
  for (auto& r : impl_->recs)
    if (r->dynamic && r->rigid->use_gravity) r->body()->setGravity(to_bt(g));
}

void PhysicsWorld::set_max_substep(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.f) {
    log_warn("physics: a substep of %g s is not possible; keeping %g s", double(seconds), double(max_substep_));
    return;
  }
  max_substep_ = seconds;
}

std::size_t PhysicsWorld::body_count() const { return impl_->recs.size() - impl_->trigger_recs; }
std::size_t PhysicsWorld::trigger_count() const { return impl_->trigger_recs; }
std::size_t PhysicsWorld::touching_pair_count() const {
  std::size_t n = 0;
  const std::uint32_t now = impl_->scan_generation;
  impl_->pairs.for_each([&](const physics_detail::PairKey&, const physics_detail::PairState& state) {
    n += state.seen == now ? 1 : 0;
  });
  return n;
}
std::uint64_t PhysicsWorld::substep_count() const { return impl_->substeps; }

void PhysicsWorld::add_action(PhysicsAction& action) {
  auto& list = impl_->actions;
  if (std::find(list.begin(), list.end(), &action) == list.end()) list.push_back(&action);
}

void PhysicsWorld::remove_action(PhysicsAction& action) { std::erase(impl_->actions, &action); }

// =============================================================================================
// The fixed step
// =============================================================================================

void PhysicsWorld::fixed_step(float dt) {
  if (!std::isfinite(dt) || dt <= 0.f) return;
  physics_detail::WorldImpl& w = *impl_;
  w.sync_from_objects(dt);
  for (auto& owned : w.recs)
    if (owned->dynamic && owned->co) owned->previous = owned->body()->getWorldTransform();
  // Equal substeps: a step of 1/50 s runs as two of 1/100 s (the slack keeps 0.02/0.01 at 2).
  const int n = std::max(1, int(std::ceil(dt / max_substep_ - 1e-3f)));
  const float h = dt / float(n);

  w.stepping = true;
  for (int k = 0; k < n; ++k) {
    const float along = float(k + 1) / float(n);
    // Actions push before Bullet adds gravity and solves contacts, so a car held up by its
    // springs has no velocity left over between substeps, and can fall asleep.
    for (std::size_t a = 0; a < w.actions.size(); ++a) w.actions[a]->physics_substep(h);
    for (auto& owned : w.recs) {
      Rec& r = *owned;
      if (r.kinematic && r.kinematic_moving) r.body()->setWorldTransform(blend(r.kinematic_from, r.kinematic_to, along));
      if (!r.dynamic) continue;
      btRigidBody& b = *r.body();
      if (any(r.rigid->constraints())) {
        b.setLinearVelocity(b.getLinearVelocity() * b.getLinearFactor());
        b.setAngularVelocity(b.getAngularVelocity() * b.getAngularFactor());
      }
      r.pre_linear = b.getLinearVelocity();
      r.pre_angular = b.getAngularVelocity();
      if (!r.force.isZero()) b.applyCentralForce(r.force);
      if (!r.torque.isZero()) b.applyTorque(r.torque);
    }
    // maxSubSteps 0: exactly one step of h, no interpolation of our own making undone.
    w.world.stepSimulation(h, 0);
    ++w.substeps;
    w.substep_seconds = h;
    w.scan_contacts();
  }
  w.stepping = false;

  for (auto& owned : w.recs) {
    owned->force.setZero();
    owned->torque.setZero();
    owned->kinematic_moving = false;
  }
  w.write_back();
  w.deliver();
}

void PhysicsWorld::present(float alpha) { impl_->present(alpha); }

void PhysicsWorld::sync_transforms() {
  if (impl_->stepping) return;
  impl_->sync_from_objects(0.f);
  // A kinematic body asked about now is where its object is, not where this step would take it.
  for (auto& owned : impl_->recs)
    if (owned->kinematic && owned->kinematic_moving) {
      owned->body()->setWorldTransform(owned->kinematic_to);
      impl_->world.updateSingleAabb(owned->co.get());
      owned->kinematic_moving = false;
    }
}

// =============================================================================================
// Queries
// =============================================================================================

namespace {

// Whether a query looks at this record at all: triggers only when asked, never the ignored body,
// and never a lone collider carrying the tag passed through (a compound's parts are judged one
// by one as they are hit).
bool query_sees(const btBroadphaseProxy* proxy, const RaycastFilter& filter) {
  const Rec* r = physics_detail::rec_of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  if (!r || r->parts.empty()) return false;
  if (r->kind == Rec::Kind::Trigger) return filter.hit_triggers;
  if (filter.ignore && r->rigid == filter.ignore) return false;
  if (!filter.pass_tag.empty() && !r->compound && r->parts.front() &&
      r->parts.front()->object().tag() == filter.pass_tag)
    return false;
  return true;
}

// Whether the collider behind a hit is one the filter passes through.
bool passed_through(const btCollisionObject* co, int part, const RaycastFilter& filter) {
  if (filter.pass_tag.empty()) return false;
  const Rec* r = physics_detail::rec_of(co);
  const Collider* c = r ? r->part_at(part) : nullptr;
  return c && c->object().tag() == filter.pass_tag;
}

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, const RaycastFilter& f)
      : ClosestRayResultCallback(from, to), filter(f) {
    // The default ray test against convex shapes stops within a tolerance that grows with the
    // shape: against a lot-sized ground box a wheel would read its distance a centimetre or two
    // off, differently every step, and the suspension would never settle.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override { return query_sees(proxy, filter); }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normal_in_world) override {
    // Compound children come with their index in the triangle slot.
    const int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    if (passed_through(result.m_collisionObject, index, filter)) return m_closestHitFraction;
    part = index;
    return ClosestRayResultCallback::addSingleResult(result, normal_in_world);
  }

  RaycastFilter filter;
  int part = -1;
};

struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, const RaycastFilter& f)
      : ClosestConvexResultCallback(from, to), filter(f) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return query_sees(proxy, filter); }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normal_in_world) override {
    const int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    if (passed_through(result.m_hitCollisionObject, index, filter)) return m_closestHitFraction;
    part = index;
    return ClosestConvexResultCallback::addSingleResult(result, normal_in_world);
  }

  RaycastFilter filter;
  int part = -1;
};

// A query's answer as a RaycastHit.
void fill_hit(RaycastHit& hit, const btCollisionObject* co, int part, const btVector3& point, const btVector3& normal,
              float distance) {
  const Rec* r = physics_detail::rec_of(co);
  hit = RaycastHit{};
  hit.collider = r ? r->part_at(part) : nullptr;
  hit.object = hit.collider ? &hit.collider->object() : (r ? r->object : nullptr);
  hit.body = r ? (r->kind == Rec::Kind::Trigger ? r->owner : r->rigid) : nullptr;
  hit.point = to_vec(point);
  hit.normal = normal.fuzzyZero() ? Vec3(0.f) : glm::normalize(to_vec(normal));
  hit.distance = distance;
}

bool usable_query(const Vec3& origin, const Vec3& direction, float max_distance) {
  return glm::length(direction) > 0.f && max_distance > 0.f && std::isfinite(max_distance) &&
         std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z);
}

}  // namespace

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float max_distance, RaycastHit* hit,
                           const RaycastFilter& filter) const {
  if (!impl_->stepping) const_cast<PhysicsWorld*>(this)->sync_transforms();
  return raycast_as_synced(origin, direction, max_distance, hit, filter);
}

bool PhysicsWorld::raycast_as_synced(const Vec3& origin, const Vec3& direction, float max_distance, RaycastHit* hit,
                                     const RaycastFilter& filter) const {
  if (!usable_query(origin, direction, max_distance)) return false;
  const Vec3 dir = glm::normalize(direction);
  const btVector3 from = to_bt(origin);
  const btVector3 to = to_bt(origin + dir * max_distance);
  RayCallback cb(from, to, filter);
  impl_->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  if (hit)
    fill_hit(*hit, cb.m_collisionObject, cb.part, cb.m_hitPointWorld, cb.m_hitNormalWorld,
             cb.m_closestHitFraction * max_distance);
  return true;
}

bool PhysicsWorld::sphere_cast(const Vec3& origin, float radius, const Vec3& direction, float max_distance,
                               RaycastHit* hit, const RaycastFilter& filter) const {
  if (!usable_query(origin, direction, max_distance) || !(radius > 0.f) || !std::isfinite(radius)) return false;
  if (!impl_->stepping) const_cast<PhysicsWorld*>(this)->sync_transforms();
  const Vec3 dir = glm::normalize(direction);
  const btVector3 from = to_bt(origin);
  const btVector3 to = to_bt(origin + dir * max_distance);
  const btSphereShape sphere(radius);
  btTransform start = btTransform::getIdentity(), end = btTransform::getIdentity();
  start.setOrigin(from);
  end.setOrigin(to);
  SweepCallback cb(from, to, filter);
  impl_->world.convexSweepTest(&sphere, start, end, cb);
  if (!cb.hasHit()) return false;
  if (hit)
    fill_hit(*hit, cb.m_hitCollisionObject, cb.part, cb.m_hitPointWorld, cb.m_hitNormalWorld,
             cb.m_closestHitFraction * max_distance);
  return true;
}

}  // namespace bl
