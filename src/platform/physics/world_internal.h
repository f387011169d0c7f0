// Inside the physics world: the Bullet objects behind bodies and triggers, the pairs that touch,
// and the events waiting for delivery. Only the physics .cpp files include this (it pulls in
// Bullet); nothing outside platform/physics may.
//
// Records. Every Bullet collision object has one Rec, found through its user pointer:
//   - a body made for a RigidBody: a compound of the non-trigger colliders that belong to it
//     (`parts[i]` is the collider behind compound child i; an empty shape when it has none);
//   - a static body of its own for a collider with no RigidBody (`own`, one part);
//   - a ghost object for each trigger collider (`own`; `owner` is the RigidBody it rides on).
// A Collider points at the record that holds it, a RigidBody at its own.
//
// Pairs. A trigger pair is two colliders (at least one a trigger) whose shapes overlap; a
// collision pair is two body records whose non-trigger shapes touch. Keys are serial numbers
// handed out in creation order, so the order of events never depends on where memory lies.
#pragma once
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/pair_table.h"
#include "platform/physics/physics_world.h"

namespace bl {
class Collider;
class RigidBody;
}  // namespace bl

namespace bl::physics_detail {

// Broadphase groups. Which pairs are looked at (both directions must allow it):
//   dynamic         with everything
//   static          with dynamic and with triggers that ride on a moving body
//   kinematic       with dynamic and with triggers
//   static trigger  with dynamic, kinematic and moving triggers
//   moving trigger  with everything
// So two static things never report, as nothing can move one into the other.
enum Group : int {
  kGroupDynamic = 1,
  kGroupStatic = 2,
  kGroupKinematic = 4,
  kGroupTriggerStatic = 8,
  kGroupTriggerMoving = 16,
  kGroupAll = 31,
};

inline btVector3 to_bt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 to_vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion to_bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat to_quat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform to_bt(const Vec3& p, const Quat& q) { return btTransform(to_bt(q), to_bt(p)); }

struct Rec {
  enum class Kind { Body, Trigger };
  Kind kind = Kind::Body;
  std::uint32_t serial = 0;
  RigidBody* rigid = nullptr;   // bodies made for a RigidBody
  Collider* own = nullptr;      // a static collider's own body, or a trigger
  RigidBody* owner = nullptr;   // triggers: the body they ride on (grouping and receivers)
  Object* object = nullptr;     // whose transform this record follows
  std::uint64_t object_id = 0;
  std::vector<Collider*> parts;
  bool compound = false;
  bool dynamic = false;
  bool kinematic = false;

  std::unique_ptr<btCollisionObject> co;
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> child_shapes;
  int group = 0;
  int mask = 0;

  Vec3 synced_position{0.f};  // the object's pose when the world last read or wrote it
  Quat synced_rotation{1.f, 0.f, 0.f, 0.f};
  btTransform kinematic_from, kinematic_to;  // this step's motion of a kinematic body
  bool kinematic_moving = false;
  btTransform previous = btTransform::getIdentity();  // the body's pose before the last fixed step
  bool between = false;            // previous differs from now: present() places the object between
  btVector3 pre_linear{0, 0, 0};   // velocity before the current substep
  btVector3 pre_angular{0, 0, 0};
  btVector3 force{0, 0, 0};        // forces for the current fixed step
  btVector3 torque{0, 0, 0};

  btRigidBody* body() const { return kind == Kind::Body ? static_cast<btRigidBody*>(co.get()) : nullptr; }
  // The collider behind a contact point's shape index on this record.
  Collider* part_at(int index) const {
    if (parts.empty()) return nullptr;
    if (!compound) return parts.front();
    return index >= 0 && index < int(parts.size()) ? parts[std::size_t(index)] : nullptr;
  }
};

// The world's side of the components' private fields.
struct Access {
  static Rec* rec(const Collider& c);
  static std::uint32_t serial(const Collider& c);
  static Rec* rec(const RigidBody& b);
};

inline Rec* rec_of(const btCollisionObject* co) { return co ? static_cast<Rec*>(co->getUserPointer()) : nullptr; }

struct Event {
  enum class Type { TriggerEnter, TriggerExit, CollisionEnter };
  Type type = Type::TriggerEnter;
  std::uint64_t receivers[2] = {0, 0};  // object ids; 0 for none
  std::uint64_t other = 0;
  Vec3 point{0.f};
  Vec3 normal{0.f};
  float relative_speed = 0.f;
};

struct WorldImpl {
  explicit WorldImpl(Engine& engine);
  ~WorldImpl();

  // ---- records (world_bodies.cpp) ----
  Rec* ensure_body(RigidBody& rb);          // idempotent: makes the body and adopts its colliders
  void remove_body(RigidBody& rb);
  void rebuild_body(Rec& r);
  void add_collider(Collider& c);
  void remove_collider(Collider& c);
  void refresh_collider(Collider& c);
  void apply_settings(Rec& r);              // mass, drag, gravity, sleeping, constraints
  void apply_constraints(Rec& r);
  void sync_from_objects(float dt);         // step 1 of a fixed step
  void write_back();                        // step 3
  void present(float alpha);                // after the frame's steps: objects between two poses
  void destroy_rec(Rec* r);

  // ---- pairs and events (world_contacts.cpp) ----
  void scan_contacts();
  void forget_collider(Collider& c, bool report_exits);
  void forget_rec(const Rec& r);
  void queue_trigger(Event::Type type, Collider& self, Collider& other);
  void deliver();

  std::uint32_t next_serial() { return ++serial_counter; }

  // Bullet's pools for contact manifolds and pair algorithms are made whole up front, each
  // element written, so all of their pages are resident: its default of 4096 of each is 4 MB
  // for a lot that has a handful of touching pairs (a level's busiest, a car in a crowd of
  // cones, some tens). Past the pool Bullet takes each from the heap.
  static btDefaultCollisionConstructionInfo pool_sizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
  }

  Engine* engine;
  btDefaultCollisionConfiguration config{pool_sizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btGhostPairCallback ghost_pairs;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  std::vector<std::unique_ptr<Rec>> recs;
  std::vector<PhysicsAction*> actions;
  // Reserved at construction, so that pairs starting and ending and their events allocate
  // nothing in a frame (a car rolling into a bay's corners).
  PairTable pairs;
  std::vector<PairKey> ended;  // scratch of scan_contacts and forget_collider
  std::vector<PairKey> gone;   // scratch of forget_rec
  std::vector<Event> events;
  std::uint32_t scan_generation = 0;
  std::uint32_t serial_counter = 0;
  std::uint64_t substeps = 0;
  float substep_seconds = 0.f;  // of the substep being scanned
  std::size_t trigger_recs = 0;
  bool stepping = false;
  bool delivering = false;
};

// The RigidBody a collider belongs to: the nearest one on its object or above, when that one is
// active and enabled; null otherwise (the collider is then static).
RigidBody* nearest_body(const Collider& c);
// World pose of a collider's shape (its object's pose moved by the scaled centre) and the scale
// its size is multiplied by.
void collider_pose(const Collider& c, Vec3& position, Quat& rotation, Vec3& scale);

}  // namespace bl::physics_detail
