// The physics world of one engine: rigid bodies, colliders and triggers on Bullet.
//
//   Engine engine(services);
//   PhysicsWorld physics(engine);   // registers itself as the engine's service and fixed stepper
//
// The world must be destroyed before its engine (declare it after the engine, or reset it first):
// it detaches itself from the engine and from every component, so the components that the engine
// tears down afterwards find no world and leave quietly.
//
// One fixed step (FixedStepper::fixed_step, called by the engine after every component's
// fixed_update):
//   1. bodies, triggers and kinematic targets follow objects whose transform changed since the
//      world last wrote it (a teleported dynamic body also loses its velocity);
//   2. the step is simulated in equal substeps of at most max_substep seconds; actions (vehicles)
//      run at the start of every substep, and contacts are examined after each;
//   3. dynamic bodies write their pose back to their objects;
//   4. trigger and collision callbacks are delivered, in the order they happened.
// After the frame's fixed steps (present), every moving dynamic body's object is placed between
// its last two simulated poses by how far the frame has gone into the next step, so a car at
// 60 frames per second moves the same distance every frame although physics steps at 50 Hz.
// The simulation keeps its own state (simulated_position); an object that game code moved
// since the world wrote it is left where it was put and teleports its body at the next step.
// Callbacks never run inside Bullet, so handlers may activate, deactivate, destroy and move
// objects. They reach only components that are active and enabled.
//
// Collisions: on_collision_enter fires once when two non-trigger colliders start touching (at
// least one of them on a dynamic body), on the components of each body's object and of the
// colliding collider's object where that differs. It is once per impact: two bodies that part
// for less than 0.15 s and touch again (a car pressed against a wall, scraping along it) have
// not collided anew. Contacts settle without bounce: penetration is undone without speed. Collision::other is the other body's object:
// the object carrying its RigidBody, or the collider's own object for a static collider.
// Collision::normal points from the other body toward the receiver; relative_speed is the speed
// of the two surfaces at the contact point just before the substep that made the contact.
//
// Everything runs on the main thread.
#pragma once
#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace bl {

class Collider;
class RigidBody;
namespace physics_detail {
struct WorldImpl;
}

// Code that must run in every physics substep, such as a vehicle's suspension and tyres: it runs
// before the substep's gravity and contacts. It may read and push bodies and cast rays; it must
// not change the scene or add and remove anything from the world.
class PhysicsAction {
 public:
  virtual ~PhysicsAction() = default;
  virtual void physics_substep(float dt) = 0;
};

struct RaycastHit {
  Object* object = nullptr;      // the collider's own object
  Collider* collider = nullptr;
  RigidBody* body = nullptr;     // null for a static collider
  Vec3 point{0.f};
  Vec3 normal{0.f};
  float distance = 0.f;
};

struct RaycastFilter {
  const RigidBody* ignore = nullptr;  // skip this body's colliders (a vehicle's own chassis)
  bool hit_triggers = false;
  // Pass through colliders whose object carries this tag (the ground and kerbs a car may touch),
  // as if they were not there; empty passes through nothing. The text must outlive the query.
  std::string_view pass_tag;
};

class PhysicsWorld final : public FixedStepper {
 public:
  static constexpr float kGravity = -9.81f;
  static constexpr float kDefaultMaxSubstep = 1.f / 100.f;

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Engine& engine() const { return *engine_; }

  void fixed_step(float dt) override;
  void present(float alpha) override;

  Vec3 gravity() const;
  void set_gravity(const Vec3& g);
  float max_substep() const { return max_substep_; }
  void set_max_substep(float seconds);

  // Closest hit along `direction` (need not be unit) within max_distance. Triggers are skipped
  // unless the filter asks for them.
  bool raycast(const Vec3& origin, const Vec3& direction, float max_distance, RaycastHit* hit = nullptr,
               const RaycastFilter& filter = {}) const;
  // The same against the world as it was last brought up to date (by a step, sync_transforms()
  // or a raycast()), for several rays cast at one moment: one sync_transforms() and then these
  // answer as raycast() would, without walking every body again for each ray.
  bool raycast_as_synced(const Vec3& origin, const Vec3& direction, float max_distance, RaycastHit* hit = nullptr,
                         const RaycastFilter& filter = {}) const;

  // The first thing a sphere of `radius` meets when swept from `origin` along `direction` (need
  // not be unit) within max_distance: hit->distance is how far its centre got, hit->point where
  // it touched. The same filter as a ray's. A sphere that starts inside something may or may not
  // report it: start it where it is clear.
  bool sphere_cast(const Vec3& origin, float radius, const Vec3& direction, float max_distance,
                   RaycastHit* hit = nullptr, const RaycastFilter& filter = {}) const;

  // Brings every body and trigger to its object's transform now, as the next step would. For a
  // script that has just moved something and asks a question before the next step.
  void sync_transforms();

  void add_action(PhysicsAction& action);
  void remove_action(PhysicsAction& action);

  // ---- figures for tests, benchmarks and dumps ----
  std::size_t body_count() const;      // Bullet bodies, including one per static collider
  std::size_t trigger_count() const;
  std::size_t touching_pair_count() const;
  std::uint64_t substep_count() const;

  physics_detail::WorldImpl& impl() const { return *impl_; }

 private:
  Engine* engine_;
  std::unique_ptr<physics_detail::WorldImpl> impl_;
  float max_substep_ = kDefaultMaxSubstep;
};

// The engine's physics world, or null when none is attached.
inline PhysicsWorld* physics_of(const Engine& engine) { return engine.service<PhysicsWorld>(); }

}  // namespace bl
