// Pairs and events: which colliders overlap and which bodies touch, found from Bullet's contact
// manifolds after every substep, and the enter and exit callbacks that follow.
//
// Overlap is real overlap: a manifold point at a distance of 0 or less. Bullet keeps points up
// to a couple of centimetres apart (its contact threshold) and reports pairs as soon as their
// bounding boxes meet, so neither a manifold nor a broadphase pair alone means the shapes touch.
// Once a pair is in, it stays in while a point lies within a few millimetres, so a body resting
// exactly on a trigger's face does not report enter and exit every step. (That band holds for
// pairs whose contact points Bullet keeps a little beyond the outline, as hull pairs do; box and
// sphere pairs lose every point the moment they part.) A collision pair that
// stops touching lingers for kSameImpactGap before it ends, so touching again within that time
// is the same impact, with no second enter.
//
// Delivery happens outside Bullet: scan_contacts only queues; deliver() runs the callbacks after
// the step, or at once when a collider leaves the world from game code. A handler may switch
// colliders off, which queues more events that the same delivery loop then runs.
//
// Contents: scan_contacts, forget_collider, forget_rec, queue_trigger, deliver.
#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/world_internal.h"

namespace bl::physics_detail {

namespace {

constexpr float kTriggerEnterDistance = 0.f;
constexpr float kTriggerStayDistance = 0.005f;
constexpr float kCollisionBeginDistance = 0.001f;
// Two bodies that part for less than this and touch again are still in the same impact: a car
// pressed against a wall, or scraping along it, loses its contact points for a few milliseconds
// at a time, and each of those must not count as a crash of its own.
constexpr float kSameImpactGap = 0.15f;

PairKey trigger_key(const Collider& a, const Collider& b) {
  const std::uint32_t sa = Access::serial(a), sb = Access::serial(b);
  return sa < sb ? PairKey{sa, sb, true} : PairKey{sb, sa, true};
}

PairKey collision_key(const Rec& a, const Rec& b) {
  return a.serial < b.serial ? PairKey{a.serial, b.serial, false} : PairKey{b.serial, a.serial, false};
}

// The body a collider's callbacks also go to, when it is not on the collider's own object.
const Object* body_object_of(const Collider& c) {
  const Rec* r = Access::rec(c);
  if (!r) return nullptr;
  const RigidBody* rb = r->kind == Rec::Kind::Trigger ? r->owner : r->rigid;
  if (!rb || &rb->object() == &c.object()) return nullptr;
  return &rb->object();
}

btVector3 pre_velocity_at(const Rec& r, const btVector3& point) {
  if (!r.dynamic) return btVector3(0, 0, 0);
  const btVector3 arm = point - r.body()->getCenterOfMassPosition();
  return r.pre_linear + r.pre_angular.cross(arm);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// scan_contacts: after a substep, marks every pair that touches now, starts the new ones and
// ends the ones that no longer touch.
void WorldImpl::scan_contacts() {
  ++scan_generation;
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    Rec* r0 = rec_of(m->getBody0());
    Rec* r1 = rec_of(m->getBody1());
    if (!r0 || !r1) continue;

    if (r0->kind == Rec::Kind::Trigger || r1->kind == Rec::Kind::Trigger) {
      for (int k = 0; k < points; ++k) {
        const btManifoldPoint& p = m->getContactPoint(k);
        const float d = p.getDistance();
        if (d > kTriggerStayDistance) continue;
        Collider* c0 = r0->part_at(p.m_index0);
        Collider* c1 = r1->part_at(p.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        const PairKey key = trigger_key(*c0, *c1);
        if (PairState* known = pairs.find(key)) {
          known->seen = scan_generation;
        } else if (d <= kTriggerEnterDistance) {
          pairs.insert(key, PairState{c0, c1, nullptr, nullptr, scan_generation});
          queue_trigger(Event::Type::TriggerEnter, *c0, *c1);
          queue_trigger(Event::Type::TriggerEnter, *c1, *c0);
        }
      }
      continue;
    }

    if (!r0->dynamic && !r1->dynamic) continue;
    const PairKey key = collision_key(*r0, *r1);
    if (PairState* known = pairs.find(key)) {
      known->seen = scan_generation;  // touching until the manifold runs empty
      known->apart = 0.f;
      continue;
    }
    int deepest = 0;
    for (int k = 1; k < points; ++k)
      if (m->getContactPoint(k).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = k;
    const btManifoldPoint& p = m->getContactPoint(deepest);
    if (p.getDistance() > kCollisionBeginDistance) continue;
    pairs.insert(key, PairState{nullptr, nullptr, r0, r1, scan_generation});

    const btVector3 at = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5);
    const float speed = float((pre_velocity_at(*r0, at) - pre_velocity_at(*r1, at)).length());
    const Collider* c0 = r0->part_at(p.m_index0);
    const Collider* c1 = r1->part_at(p.m_index1);
    auto side = [&](const Rec& self, const Collider* self_part, const Rec& other, const btVector3& normal) {
      Event e;
      e.type = Event::Type::CollisionEnter;
      e.receivers[0] = self.object_id;
      if (self_part && &self_part->object() != self.object) e.receivers[1] = self_part->object().id();
      e.other = other.object_id;
      e.point = to_vec(at);
      e.normal = to_vec(normal);
      e.relative_speed = speed;
      events.push_back(e);
    };
    // Bullet's normal lies on body 1 and points toward body 0.
    side(*r0, c0, *r1, p.m_normalWorldOnB);
    side(*r1, c1, *r0, -p.m_normalWorldOnB);
  }

  ended.clear();
  pairs.for_each([&](const PairKey& key, PairState& state) {
    if (state.seen == scan_generation) return;
    if (!key.trigger) {
      state.apart += substep_seconds;
      if (state.apart < kSameImpactGap) return;
    }
    ended.push_back(key);
  });
  if (ended.empty()) return;
  std::sort(ended.begin(), ended.end(), [](const PairKey& a, const PairKey& b) {
    return a.a != b.a ? a.a < b.a : a.b != b.b ? a.b < b.b : a.trigger < b.trigger;
  });
  for (const PairKey& key : ended) {
    if (key.trigger) {
      const PairState& state = *pairs.find(key);
      queue_trigger(Event::Type::TriggerExit, *state.ca, *state.cb);
      queue_trigger(Event::Type::TriggerExit, *state.cb, *state.ca);
    }
    pairs.erase(key);
  }
}

// ---------------------------------------------------------------------------------------------
// forget_collider: the collider leaves the world; its trigger pairs end now.
void WorldImpl::forget_collider(Collider& c, bool report_exits) {
  ended.clear();
  pairs.for_each([&](const PairKey& key, const PairState& state) {
    if (key.trigger && (state.ca == &c || state.cb == &c)) ended.push_back(key);
  });
  std::sort(ended.begin(), ended.end(), [](const PairKey& a, const PairKey& b) {
    return a.a != b.a ? a.a < b.a : a.b < b.b;
  });
  for (const PairKey& key : ended) {
    if (report_exits) {
      const PairState& state = *pairs.find(key);
      queue_trigger(Event::Type::TriggerExit, *state.ca, *state.cb);
      queue_trigger(Event::Type::TriggerExit, *state.cb, *state.ca);
    }
    pairs.erase(key);
  }
  ended.clear();
  if (report_exits && !stepping) deliver();
}

// forget_rec: a body record goes; its collision pairs end without a callback.
void WorldImpl::forget_rec(const Rec& r) {
  gone.clear();
  pairs.for_each([&](const PairKey& key, const PairState& state) {
    if (!key.trigger && (state.ra == &r || state.rb == &r)) gone.push_back(key);
  });
  for (const PairKey& key : gone) pairs.erase(key);
}

void WorldImpl::queue_trigger(Event::Type type, Collider& self, Collider& other) {
  Event e;
  e.type = type;
  e.receivers[0] = self.object().id();
  if (const Object* body = body_object_of(self)) e.receivers[1] = body->id();
  e.other = other.object().id();
  events.push_back(e);
}

// ---------------------------------------------------------------------------------------------
// deliver: runs the queued callbacks in order. Objects are looked up by id, so an object that a
// handler destroyed is simply skipped.
void WorldImpl::deliver() {
  if (delivering) return;  // the outer loop will reach what was just queued
  delivering = true;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const Event e = events[i];  // a copy: handlers may queue more and move the vector
    Object* other = engine->resolve(e.other);
    if (!other) continue;
    for (std::uint64_t id : e.receivers) {
      if (id == 0) continue;
      Object* receiver = engine->resolve(id);
      if (!receiver || !receiver->active_in_hierarchy()) continue;
      // careful: a handler may add components to this object; index, don't iterate.
      for (std::size_t k = 0; k < receiver->components().size(); ++k) {
        Component& c = *receiver->components()[k];
        if (!c.active_and_enabled()) continue;
        switch (e.type) {
          case Event::Type::TriggerEnter: c.on_trigger_enter(*other); break;
          case Event::Type::TriggerExit: c.on_trigger_exit(*other); break;
          case Event::Type::CollisionEnter: {
            Collision col;
            col.other = other;
            col.point = e.point;
            col.normal = e.normal;
            col.relative_speed = e.relative_speed;
            c.on_collision_enter(col);
            break;
          }
        }
      }
    }
  }
  events.clear();
  delivering = false;
}

}  // namespace bl::physics_detail
