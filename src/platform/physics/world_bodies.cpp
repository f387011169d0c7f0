// Records: making, rebuilding and removing the Bullet objects behind bodies, static colliders and
// triggers, and keeping them in step with their objects' transforms.
//
// Contents:
//   shapes and poses        nearest_body, collider_pose, make_shape
//   bodies                  ensure_body, rebuild_body, remove_body, apply_settings
//   colliders               add_collider, remove_collider, refresh_collider
//   transforms              sync_from_objects, write_back, present
#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/convex_hull_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/world_internal.h"

namespace bl::physics_detail {

namespace {

// Hull shapes grow by their margin; keep it small so a hull trigger is close to its points.
constexpr float kHullMargin = 0.01f;
// A transform read back after a write may differ in the last bits when the object has a parent;
// anything below this is not a move.
constexpr float kMoveTolerance = 1e-6f;

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool pose_differs(const Vec3& p, const Quat& q, const Vec3& sp, const Quat& sq) {
  const float tol = kMoveTolerance * (1.f + std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)}));
  if (std::abs(p.x - sp.x) > tol || std::abs(p.y - sp.y) > tol || std::abs(p.z - sp.z) > tol) return true;
  // q and -q are the same turn
  const float same = std::max({std::abs(q.w - sq.w), std::abs(q.x - sq.x), std::abs(q.y - sq.y), std::abs(q.z - sq.z)});
  const float flip = std::max({std::abs(q.w + sq.w), std::abs(q.x + sq.x), std::abs(q.y + sq.y), std::abs(q.z + sq.z)});
  return std::min(same, flip) > kMoveTolerance;
}

// Pose of a RigidBody's Bullet body: the object's pose moved to the centre of mass.
btTransform body_pose(const RigidBody& rb, const Vec3& position, const Quat& rotation) {
  return to_bt(position + rotation * rb.center_of_mass, rotation);
}

float max_abs(const Vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

// Distance of p from the plane through a, b, c (0 when those are in a line).
float plane_distance(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& p) {
  const Vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  return len > 0.f ? std::abs(glm::dot(p - a, n)) / len : 0.f;
}

// True when the points span a volume (not all on one plane).
bool spans_volume(const std::vector<Vec3>& pts) {
  const Vec3& a = pts.front();
  std::size_t bi = 0;
  float best = 0.f;
  for (std::size_t i = 1; i < pts.size(); ++i)
    if (float d = glm::length(pts[i] - a); d > best) best = d, bi = i;
  if (best < 1e-4f) return false;
  const Vec3& b = pts[bi];
  std::size_t ci = 0;
  best = 0.f;
  for (std::size_t i = 1; i < pts.size(); ++i)
    if (float d = glm::length(glm::cross(pts[i] - a, glm::normalize(b - a))); d > best) best = d, ci = i;
  if (best < 1e-4f) return false;
  const Vec3& c = pts[ci];
  for (const Vec3& p : pts)
    if (plane_distance(a, b, c, p) > 1e-4f) return true;
  return false;
}

std::unique_ptr<btCollisionShape> make_shape(const Collider& c, const Vec3& scale) {
  const std::string where = c.object().path();
  switch (c.shape_kind()) {
    case ShapeKind::Box: {
      const Vec3 half = glm::abs(static_cast<const BoxCollider&>(c).size * scale) * 0.5f;
      if (!finite(half) || half.x <= 0.f || half.y <= 0.f || half.z <= 0.f) {
        log_warn("physics: box collider on %s has size %g x %g x %g; it needs three sizes above 0", where.c_str(),
                 double(half.x * 2), double(half.y * 2), double(half.z * 2));
        return nullptr;
      }
      return std::make_unique<btBoxShape>(to_bt(half));
    }
    case ShapeKind::Sphere: {
      const float r = static_cast<const SphereCollider&>(c).radius * max_abs(scale);
      if (!std::isfinite(r) || r <= 0.f) {
        log_warn("physics: sphere collider on %s has radius %g; it needs a radius above 0", where.c_str(), double(r));
        return nullptr;
      }
      return std::make_unique<btSphereShape>(r);
    }
    case ShapeKind::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      int axis = cap.direction;
      if (axis < 0 || axis > 2) {
        log_warn("physics: capsule collider on %s has direction %d (0 x, 1 y, 2 z); using y", where.c_str(), axis);
        axis = 1;
      }
      const float across = axis == 0 ? std::max(std::abs(scale.y), std::abs(scale.z))
                         : axis == 1 ? std::max(std::abs(scale.x), std::abs(scale.z))
                                     : std::max(std::abs(scale.x), std::abs(scale.y));
      const float r = cap.radius * across;
      const float h = cap.height * std::abs(scale[axis]);
      if (!std::isfinite(r) || !std::isfinite(h) || r <= 0.f) {
        log_warn("physics: capsule collider on %s has radius %g; it needs a radius above 0", where.c_str(), double(r));
        return nullptr;
      }
      const float cylinder = std::max(0.f, h - 2.f * r);
      if (cylinder <= 0.f) return std::make_unique<btSphereShape>(r);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
      return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    case ShapeKind::ConvexHull: {
      const auto& hull = static_cast<const ConvexHullCollider&>(c);
      std::vector<Vec3> pts;
      pts.reserve(hull.points.size());
      for (const Vec3& p : hull.points) {
        if (!finite(p)) {
          log_warn("physics: convex hull collider on %s has a point that is not a number; left out", where.c_str());
          return nullptr;
        }
        pts.push_back(p * scale);
      }
      if (pts.size() < 4 || !spans_volume(pts)) {
        log_warn("physics: convex hull collider on %s has %zu points that span no volume; left out", where.c_str(),
                 pts.size());
        return nullptr;
      }
      auto shape = std::make_unique<btConvexHullShape>();
      for (const Vec3& p : pts) shape->addPoint(to_bt(p), false);
      shape->recalcLocalAabb();
      shape->setMargin(kHullMargin);
      return shape;
    }
  }
  return nullptr;
}

// Every non-trigger collider that belongs to `rb`, in a depth-first walk from its object; the
// triggers that ride on it go to `triggers`. A subtree with a RigidBody of its own is not ours.
void gather(const Object& o, const RigidBody& rb, std::vector<Collider*>& parts, std::vector<Collider*>& triggers) {
  for (const auto& comp : o.components()) {
    auto* c = dynamic_cast<Collider*>(comp.get());
    if (!c || !c->active_and_enabled() || nearest_body(*c) != &rb) continue;
    (c->is_trigger ? triggers : parts).push_back(c);
  }
  for (const Object* child : o.children())
    if (child->active_in_hierarchy() && !child->get<RigidBody>()) gather(*child, rb, parts, triggers);
}

void set_filter(Rec& r) {
  if (r.kind == Rec::Kind::Trigger) {
    r.group = r.owner ? kGroupTriggerMoving : kGroupTriggerStatic;
    r.mask = r.owner ? kGroupAll : (kGroupDynamic | kGroupKinematic | kGroupTriggerMoving);
  } else if (r.parts.empty()) {
    r.group = 0;  // a body with no shape meets nothing
    r.mask = 0;
  } else if (r.dynamic) {
    r.group = kGroupDynamic;
    r.mask = kGroupAll;
  } else if (r.kinematic) {
    r.group = kGroupKinematic;
    r.mask = kGroupDynamic | kGroupTriggerStatic | kGroupTriggerMoving;
  } else {
    r.group = kGroupStatic;
    r.mask = kGroupDynamic | kGroupTriggerMoving;
  }
}

}  // namespace

// =============================================================================================
// Shapes and poses
// =============================================================================================

RigidBody* nearest_body(const Collider& c) {
  for (const Object* o = &c.object(); o; o = o->parent())
    if (RigidBody* rb = o->get<RigidBody>()) return rb->active_and_enabled() ? rb : nullptr;
  return nullptr;
}

void collider_pose(const Collider& c, Vec3& position, Quat& rotation, Vec3& scale) {
  const Object& o = c.object();
  const glm::mat4 m = o.world_matrix();
  scale = Vec3(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2])));
  rotation = o.rotation();
  position = Vec3(m[3]) + rotation * (c.center * scale);
}

// =============================================================================================
// World
// =============================================================================================

WorldImpl::WorldImpl(Engine& e) : engine(&e) {
  broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghost_pairs);
  world.setGravity(btVector3(0, PhysicsWorld::kGravity, 0));
  // Statics and sleepers keep their boxes; the world updates a box when it moves something.
  world.setForceUpdateAllAabbs(false);
  // Penetration is always undone by split impulses, which move bodies apart without giving
  // them speed. Bullet's default (split impulses only past 4 cm) pushes shallower contacts
  // out with real velocity, and a car touching a wall at walking pace then bounces 4-8 cm back
  // although nothing about the wall is springy.
  btContactSolverInfo& solver_info = world.getSolverInfo();
  solver_info.m_splitImpulse = 1;
  solver_info.m_splitImpulsePenetrationThreshold = 0.f;
  ended.reserve(64);
  gone.reserve(64);
  events.reserve(64);
}

WorldImpl::~WorldImpl() {
  for (auto& r : recs)
    if (r->co) world.removeCollisionObject(r->co.get());
  recs.clear();
}

// =============================================================================================
// Bodies
// =============================================================================================

Rec* WorldImpl::ensure_body(RigidBody& rb) {
  if (rb.rec_) return rb.rec_;
  assert(!stepping && "bodies cannot join the world inside a physics step");
  auto owned = std::make_unique<Rec>();
  Rec* r = owned.get();
  r->kind = Rec::Kind::Body;
  r->serial = next_serial();
  r->rigid = &rb;
  r->object = &rb.object();
  r->object_id = rb.object().id();
  recs.push_back(std::move(owned));
  rb.rec_ = r;
  rebuild_body(*r);
  if (btRigidBody* b = r->body()) {
    b->setLinearVelocity(to_bt(rb.pending_velocity_));
    b->setAngularVelocity(to_bt(rb.pending_angular_velocity_));
  }
  return r;
}

void WorldImpl::rebuild_body(Rec& r) {
  assert(r.rigid && "only a RigidBody's record is rebuilt");
  RigidBody& rb = *r.rigid;
  btVector3 linear(0, 0, 0), angular(0, 0, 0);
  if (btRigidBody* old = r.body()) {
    linear = old->getLinearVelocity();
    angular = old->getAngularVelocity();
    // The record, and with it its serial, stays: a contact that goes on after the rebuild is the
    // same contact, not a new collision.
    world.removeRigidBody(old);
  }

  std::vector<Collider*> found, triggers;
  gather(rb.object(), rb, found, triggers);

  // A collider that was a static body of its own (its RigidBody came later) moves in here; its
  // trigger pairs are keyed by the collider and carry over.
  for (Collider* c : found) {
    if (!c->rec_ || c->rec_ == &r) continue;
    if (c->rec_->own == c) {
      destroy_rec(c->rec_);
    } else {
      // Another body had it (the collider was moved under this one): that body lets go of it.
      for (Collider*& p : c->rec_->parts)
        if (p == c) p = nullptr;
      c->rec_ = nullptr;
    }
  }
  for (Collider* c : r.parts)
    if (c && c->rec_ == &r) c->rec_ = nullptr;

  r.dynamic = rb.body_type == BodyType::Dynamic;
  r.kinematic = rb.body_type == BodyType::Kinematic;
  r.compound = true;
  r.parts.clear();
  r.child_shapes.clear();
  const Vec3 position = rb.object().position();
  const Quat rotation = rb.object().rotation();
  const btTransform pose = body_pose(rb, position, rotation);
  const btTransform to_local = pose.inverse();
  auto compound = std::make_unique<btCompoundShape>(/*enableDynamicAabbTree=*/false);
  for (Collider* c : found) {
    Vec3 p, s;
    Quat q;
    collider_pose(*c, p, q, s);
    auto shape = make_shape(*c, s);
    if (!shape) continue;
    compound->addChildShape(to_local * to_bt(p, q), shape.get());
    r.child_shapes.push_back(std::move(shape));
    r.parts.push_back(c);
    c->rec_ = &r;
    if (!c->serial_) c->serial_ = next_serial();
  }
  if (r.parts.empty())
    r.shape = std::make_unique<btEmptyShape>();
  else
    r.shape = std::move(compound);

  btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, r.shape.get());
  info.m_startWorldTransform = pose;
  r.co = std::make_unique<btRigidBody>(info);
  r.co->setUserPointer(&r);
  r.synced_position = position;
  r.synced_rotation = rotation;
  r.kinematic_from = r.kinematic_to = pose;
  apply_settings(r);
  if (r.dynamic) {
    r.body()->setLinearVelocity(linear);
    r.body()->setAngularVelocity(angular);
    apply_constraints(r);
  }

  // Triggers riding on this body now count as moving ones; a collider that has just become a
  // trigger (a refresh after is_trigger changed) gets its ghost.
  for (Collider* t : triggers) {
    if (!t->rec_) {
      add_collider(*t);
    } else if (t->rec_->owner != &rb) {
      Rec& tr = *t->rec_;
      world.removeCollisionObject(tr.co.get());
      tr.owner = &rb;
      set_filter(tr);
      world.addCollisionObject(tr.co.get(), tr.group, tr.mask);
    }
  }
}

void WorldImpl::apply_settings(Rec& r) {
  RigidBody& rb = *r.rigid;
  btRigidBody& b = *r.body();
  const bool was_in = b.isInWorld();
  if (was_in) world.removeRigidBody(&b);

  float mass = 0.f;
  btVector3 inertia(0, 0, 0);
  int flags = b.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (r.dynamic) {
    mass = rb.mass;
    if (!std::isfinite(mass) || mass <= 0.f) {
      log_warn("physics: body on %s has mass %g; a dynamic body needs more than 0, using 1",
               rb.object().path().c_str(), double(rb.mass));
      mass = 1.f;
    }
    if (r.parts.empty())
      inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a small ball: an empty shape has no extent
    else
      r.shape->calculateLocalInertia(mass, inertia);
  } else {
    flags |= r.kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  }
  b.setCollisionFlags(flags);
  b.setMassProps(mass, inertia);
  b.updateInertiaTensor();

  auto damping = [](float drag) { return std::isfinite(drag) && drag > 0.f ? 1.f - std::exp(-drag) : 0.f; };
  b.setDamping(damping(rb.drag), damping(rb.angular_drag));
  b.setSleepingThresholds(std::max(0.f, rb.sleep_linear_speed), std::max(0.f, rb.sleep_angular_speed));
  const Collider* first = r.parts.empty() ? nullptr : r.parts.front();
  b.setFriction(first ? first->friction : 0.6f);
  b.setRestitution(first ? std::clamp(first->bounciness, 0.f, 1.f) : 0.f);

  set_filter(r);
  if (!r.dynamic) b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  else if (rb.use_gravity) b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
  else b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  world.addRigidBody(&b, r.group, r.mask);
  if (r.dynamic && !rb.use_gravity) b.setGravity(btVector3(0, 0, 0));
  if (r.kinematic) b.forceActivationState(DISABLE_DEACTIVATION);
  if (r.dynamic) b.activate(true);
}

void WorldImpl::apply_constraints(Rec& r) {
  if (!r.dynamic) return;
  btRigidBody& b = *r.body();
  const Constraints c = r.rigid->constraints();
  auto free = [c](Constraints axis) { return any(c & axis) ? 0.f : 1.f; };
  const btVector3 lf(free(Constraints::FreezePositionX), free(Constraints::FreezePositionY), free(Constraints::FreezePositionZ));
  const btVector3 af(free(Constraints::FreezeRotationX), free(Constraints::FreezeRotationY), free(Constraints::FreezeRotationZ));
  b.setLinearFactor(lf);
  b.setAngularFactor(af);
  // A factor only scales what is added from now on; a frozen axis must also lose what it has.
  b.setLinearVelocity(b.getLinearVelocity() * lf);
  b.setAngularVelocity(b.getAngularVelocity() * af);
  // Frozen where it is seen: the shown pose may trail the simulation by part of a step.
  if (any(c) && r.between && !stepping) {
    const Object& o = *r.object;
    if (!pose_differs(o.position(), o.rotation(), r.synced_position, r.synced_rotation)) {
      const btTransform shown = body_pose(*r.rigid, o.position(), o.rotation());
      b.setWorldTransform(shown);
      b.setInterpolationWorldTransform(shown);
      r.previous = shown;
      world.updateSingleAabb(r.co.get());
    }
    r.between = false;
  }
}

void WorldImpl::remove_body(RigidBody& rb) {
  Rec* r = rb.rec_;
  if (!r) return;
  assert(!stepping && "bodies cannot leave the world inside a physics step");
  // When the body's object is going inactive its whole subtree goes with it: the colliders leave
  // now (their exits reported) instead of turning into static bodies for a moment.
  const bool subtree_leaving = !rb.object().active_in_hierarchy();
  const std::vector<Collider*> parts = r->parts;
  if (subtree_leaving)
    for (Collider* c : parts)
      if (c) forget_collider(*c, true);
  for (Collider* c : parts)
    if (c && c->rec_ == r) c->rec_ = nullptr;
  destroy_rec(r);
  rb.rec_ = nullptr;

  // The body's colliders stay in the world as static ones when only the RigidBody went off.
  if (!subtree_leaving)
    for (Collider* c : parts)
      if (c && c->active_and_enabled()) add_collider(*c);
  for (auto& t : recs)
    if (t->kind == Rec::Kind::Trigger && t->owner == &rb) {
      world.removeCollisionObject(t->co.get());
      t->owner = subtree_leaving ? nullptr : nearest_body(*t->own);
      set_filter(*t);
      world.addCollisionObject(t->co.get(), t->group, t->mask);
    }
}

void WorldImpl::destroy_rec(Rec* r) {
  assert(!stepping && "records cannot be destroyed inside a physics step");
  if (r->co) world.removeCollisionObject(r->co.get());
  forget_rec(*r);
  if (r->kind == Rec::Kind::Trigger) --trigger_recs;
  if (r->own && r->own->rec_ == r) r->own->rec_ = nullptr;
  auto it = std::find_if(recs.begin(), recs.end(), [r](const std::unique_ptr<Rec>& p) { return p.get() == r; });
  if (it != recs.end()) recs.erase(it);
}

// =============================================================================================
// Colliders
// =============================================================================================

void WorldImpl::add_collider(Collider& c) {
  if (c.rec_) return;
  assert(!stepping && "colliders cannot join the world inside a physics step");
  RigidBody* rb = nearest_body(c);
  if (!c.is_trigger && rb) {
    // The body's record gathers its colliders; it exists already or is made now.
    Rec* r = rb->rec_;
    if (!r)
      ensure_body(*rb);
    else
      rebuild_body(*r);
    return;
  }
  Vec3 p, s;
  Quat q;
  collider_pose(c, p, q, s);
  auto shape = make_shape(c, s);
  if (!shape) return;

  auto owned = std::make_unique<Rec>();
  Rec* r = owned.get();
  r->serial = next_serial();
  r->own = &c;
  r->object = &c.object();
  r->object_id = c.object().id();
  r->parts = {&c};
  r->synced_position = c.object().position();
  r->synced_rotation = c.object().rotation();
  r->shape = std::move(shape);
  if (c.is_trigger) {
    r->kind = Rec::Kind::Trigger;
    r->owner = rb;
    auto ghost = std::make_unique<btGhostObject>();
    ghost->setCollisionShape(r->shape.get());
    ghost->setWorldTransform(to_bt(p, q));
    ghost->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
    // Always awake, so a trigger sees a sleeping body leave when that body is moved.
    ghost->forceActivationState(DISABLE_DEACTIVATION);
    r->co = std::move(ghost);
    r->co->setUserPointer(r);
    set_filter(*r);
    world.addCollisionObject(r->co.get(), r->group, r->mask);
    ++trigger_recs;
  } else {
    r->kind = Rec::Kind::Body;
    btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, r->shape.get());
    info.m_startWorldTransform = to_bt(p, q);
    info.m_friction = c.friction;
    info.m_restitution = std::clamp(c.bounciness, 0.f, 1.f);
    r->co = std::make_unique<btRigidBody>(info);
    r->co->setUserPointer(r);
    set_filter(*r);
    world.addRigidBody(r->body(), r->group, r->mask);
  }
  c.rec_ = r;
  if (!c.serial_) c.serial_ = next_serial();
  recs.push_back(std::move(owned));
}

void WorldImpl::remove_collider(Collider& c) {
  Rec* r = c.rec_;
  if (!r) return;
  assert(!stepping && "colliders cannot leave the world inside a physics step");
  forget_collider(c, true);
  if (r->own == &c) {
    destroy_rec(r);
  } else {
    // A part of a RigidBody's compound. When the body itself is on its way out, its own removal
    // will follow; otherwise the compound is rebuilt without this collider.
    for (Collider*& p : r->parts)
      if (p == &c) p = nullptr;
    c.rec_ = nullptr;
    if (r->rigid && r->rigid->active_and_enabled()) rebuild_body(*r);
  }
  c.rec_ = nullptr;
  c.serial_ = 0;
}

void WorldImpl::refresh_collider(Collider& c) {
  Rec* r = c.rec_;
  if (!r) return;
  if (r->rigid || c.is_trigger != (r->kind == Rec::Kind::Trigger)) {
    // Part of a body, or changed between trigger and solid: the records are made anew. Trigger
    // pairs are keyed by the collider, so what still overlaps stays in without a new enter.
    if (r->rigid) {
      rebuild_body(*r);
    } else {
      destroy_rec(r);
      c.rec_ = nullptr;
      add_collider(c);
    }
    return;
  }
  // A static collider or a trigger keeps its record and its pairs; only the shape and the pose
  // are new.
  Vec3 p, s;
  Quat q;
  collider_pose(c, p, q, s);
  auto shape = make_shape(c, s);
  if (!shape) return;  // logged; the old shape stays
  btCollisionObject& co = *r->co;
  // Out and in again: Bullet keeps pair algorithms made for the old shape, and a new proxy finds
  // its overlaps at once. Our pairs are keyed by serial, so they carry over.
  world.removeCollisionObject(&co);
  co.setCollisionShape(shape.get());
  co.setWorldTransform(to_bt(p, q));
  r->shape = std::move(shape);
  r->synced_position = c.object().position();
  r->synced_rotation = c.object().rotation();
  if (auto* b = btRigidBody::upcast(&co))
    world.addRigidBody(b, r->group, r->mask);
  else
    world.addCollisionObject(&co, r->group, r->mask);
}

// =============================================================================================
// Transforms
// =============================================================================================

void WorldImpl::sync_from_objects(float /*dt*/) {
  for (auto& owned : recs) {
    Rec& r = *owned;
    if (!r.co) continue;
    const Object& o = *r.object;
    const Vec3 p = o.position();
    const Quat q = o.rotation();
    const bool moved = pose_differs(p, q, r.synced_position, r.synced_rotation);
    if (r.kinematic) {
      btRigidBody& b = *r.body();
      r.kinematic_from = b.getWorldTransform();
      r.kinematic_to = moved ? body_pose(*r.rigid, p, q) : r.kinematic_from;
      r.kinematic_moving = moved;
    }
    if (!moved) continue;
    r.synced_position = p;
    r.synced_rotation = q;
    if (r.kinematic) continue;  // moved substep by substep, so that it pushes what it meets
    if (r.own) {
      Vec3 cp, cs;
      Quat cq;
      collider_pose(*r.own, cp, cq, cs);
      r.co->setWorldTransform(to_bt(cp, cq));
    } else {
      btRigidBody& b = *r.body();
      const btTransform t = body_pose(*r.rigid, p, q);
      b.setWorldTransform(t);
      b.setInterpolationWorldTransform(t);
      r.previous = t;
      r.between = false;  // shown where it was put, not on its way there
      if (r.dynamic) {
        // A teleport: whatever the body was doing before has nothing to do with where it is now.
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        b.setInterpolationLinearVelocity(btVector3(0, 0, 0));
        b.setInterpolationAngularVelocity(btVector3(0, 0, 0));
        b.activate(true);
      }
    }
    world.updateSingleAabb(r.co.get());
  }
}

namespace {

void place_object(Rec& r, const btTransform& t) {
  const Quat rotation = to_quat(t.getRotation());
  Object& o = *r.object;
  o.set_position(to_vec(t.getOrigin()) - rotation * r.rigid->center_of_mass);
  o.set_rotation(rotation);
  r.synced_position = o.position();
  r.synced_rotation = o.rotation();
}

}  // namespace

// The simulated pose goes to the object, so the step's callbacks see where things really are.
void WorldImpl::write_back() {
  for (auto& owned : recs) {
    Rec& r = *owned;
    if (!r.dynamic || !r.co) continue;
    const btTransform& t = r.body()->getWorldTransform();
    place_object(r, t);
    // A body that has just fallen asleep stays exactly where it stopped, frame after frame.
    r.between = r.co->isActive() && !(r.previous == t);
  }
}

void WorldImpl::present(float alpha) {
  for (auto& owned : recs) {
    Rec& r = *owned;
    if (!r.dynamic || !r.co || !r.between) continue;
    // Moved by game code since the world wrote it: that place wins, and the next step teleports.
    if (pose_differs(r.object->position(), r.object->rotation(), r.synced_position, r.synced_rotation)) continue;
    const btTransform& now = r.body()->getWorldTransform();
    const btTransform t(r.previous.getRotation().slerp(now.getRotation(), alpha),
                        r.previous.getOrigin().lerp(now.getOrigin(), alpha));
    place_object(r, t);
  }
}

}  // namespace bl::physics_detail
