// The engine: owns every object, runs the frame, the timed tasks and the scene loads.
//
// One frame (step_frame):
//   1. pending starts
//   2. physics: fixed_update on components, then the physics stepper (which delivers trigger and
//      collision callbacks), as many fixed steps as the scaled time asks for
//   3. pending starts again (physics callbacks may have activated objects), then update
//   4. timed tasks that are due
//   5. late_update
//   6. draw (window runner only)
//   7. deferred destroys, then a requested scene load
// So a step that requests a load and then writes saved progress has written it before the new
// scene's first start.
//
// Changing the tree inside a callback is allowed: objects created mid-frame join the next frame's
// steps, destroys wait for the end of the frame, and activation changes take effect at once.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/app_services.h"
#include "platform/core/component.h"
#include "platform/core/game_time.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/string_hash.h"
#include "platform/core/task.h"

namespace bl {

// A scene is code that builds its objects; `build` runs inside Engine::build_scene.
struct SceneDef {
  std::string name;
  std::function<void(Engine&)> build;
};

// Physics or anything else that advances in fixed steps.
class FixedStepper {
 public:
  virtual ~FixedStepper() = default;
  virtual void fixed_step(float dt) = 0;
  // Once every frame after its fixed steps: `alpha` (0..1) is how far the frame's time has gone
  // into the next step that is not simulated yet, so what is shown can be placed between the
  // last two steps and moves smoothly at any frame rate.
  virtual void present(float alpha) { (void)alpha; }
};

// The draw step of the window runner.
class FrameDrawer {
 public:
  virtual ~FrameDrawer() = default;
  virtual void draw(Engine& engine) = 0;
};

// Optional timing of a frame's parts and of every component's steps, for the benchmarks. The engine
// calls it only while one is set (Engine::set_frame_probe), so a frame without one pays a branch
// per component. Parts: "physics" (the fixed steps: components' fixed_update and the physics
// stepper), "update", "tasks", "late_update", "draw", "end" (destroys and a scene load).
class FrameProbe {
 public:
  virtual ~FrameProbe() = default;
  virtual void part(std::string_view part, double seconds) = 0;
  // One component's step ("fixed_update", "update", "late_update"), by its type name; the
  // physics stepper reports as type "PhysicsWorld", step "fixed_step". Only while
  // per_component is set: timing every component costs far more than the parts.
  virtual void component(std::string_view type, std::string_view step, double seconds) = 0;
  bool per_component = false;
};

class Engine {
 public:
  explicit Engine(AppServices& services);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // ---- objects ----
  Object& create(std::string name, Object* parent = nullptr);
  void destroy(Object& object);  // deferred to the end of the frame
  // Keeps a root object (and its subtree) alive across scene loads.
  void keep_alive(Object& object);
  // First object active in the hierarchy with this tag, or null. Indexed: no scene scan.
  Object* find_with_tag(std::string_view tag) const;
  // Every object active in the hierarchy with this tag, in activation order.
  const std::vector<Object*>& find_all_with_tag(std::string_view tag) const;
  // "Root/Child/Grandchild", active or not.
  Object* find_path(std::string_view path) const;
  const std::vector<Object*>& roots() const { return roots_; }
  std::size_t object_count() const { return objects_.size(); }
  // Object of a given id while it lives, for references that must survive a load safely.
  Object* resolve(std::uint64_t id) const;

  // First component of this type name, preferring one that is active and enabled.
  Component* find_component(std::string_view type_name) const;
  template <class T>
  T* find_component() const {
    return static_cast<T*>(find_component(T::kTypeName));
  }

  // ---- frame ----
  // The most game time one frame may take: longer frames (a hitch) count as this long.
  static constexpr float kMaxFrameSeconds = 1.f / 3.f;
  // A frame runs at most this many fixed steps and drops the time left over, so a slow frame
  // cannot make the next one slower still.
  static constexpr int kMaxFixedStepsPerFrame = 8;
  // One frame of `real_dt` seconds. Negative and non-finite times count as 0 (a non-finite one is
  // logged once); a longer one than kMaxFrameSeconds as kMaxFrameSeconds, scaled or not.
  void step_frame(float real_dt);
  const GameTime& time() const { return time_; }
  // The highest time scale: far past any use (a frame at 60 fps already reaches kMaxFrameSeconds
  // from a scale of 20), and small enough that a scaled frame time can never overflow.
  static constexpr float kMaxTimeScale = 100.f;
  // The game's speed: 0 stands still (pause), 1 is real time. A scale below 0 counts as 0 and one
  // above kMaxTimeScale as kMaxTimeScale; a NaN or infinite one is refused and the scale stays as
  // it was, since it would make game time NaN for good. Both are logged once a run.
  void set_time_scale(float scale);
  void set_fixed_delta_time(float dt) { time_.fixed_delta_time = dt; }
  void set_fixed_stepper(FixedStepper* stepper) { stepper_ = stepper; }
  void set_drawer(FrameDrawer* drawer) { drawer_ = drawer; }
  // The draw step alone, with nothing advanced: a frame shown while the game is held (an advert
  // in front of it) is still drawn.
  void redraw() {
    if (drawer_) drawer_->draw(*this);
  }
  void set_frame_probe(FrameProbe* probe) { probe_ = probe; }
  Random& random() { return random_; }

  // ---- scenes ----
  void set_build_order(std::vector<SceneDef> scenes) { scenes_ = std::move(scenes); }
  const std::vector<SceneDef>& build_order() const { return scenes_; }
  // Requests a load at the end of this frame. False when no such scene exists.
  bool load_scene(int build_index);
  bool load_scene(std::string_view name);
  // Loads now, outside any frame: the runners use it for the first scene.
  void load_scene_now(int build_index);
  int active_scene_index() const { return active_scene_; }
  const std::string& active_scene_name() const;
  bool load_pending() const { return pending_load_ >= 0; }
  // Builds objects with callbacks held back until `build` returns, as a scene load does, so that
  // awake and on_enable see every field the builder set. Usable on its own in tests.
  void build_scene(const std::function<void(Engine&)>& build);

  // ---- services ----
  AppServices& app() const { return *services_; }
  // Platform areas attach their per-engine service here (physics world, input, store...).
  template <class T>
  void set_service(T* service) {
    services_by_type_[type_key<T>()] = service;
  }
  template <class T>
  T* service() const {
    auto it = services_by_type_.find(type_key<T>());
    return it == services_by_type_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // ---- used by Object, Component and tasks ----
  void on_component_added(Component& c);
  void on_activation_changed(Object& o, bool now_active);
  void on_tag_changed(Object& o, const std::string& old_tag);
  void on_component_enabled_changed(Component& c);
  void start_task(Component& owner, Task task);
  void stop_tasks(const Component& owner);
  bool building() const { return building_ > 0; }

 private:
  friend class Object;
  struct TaskEntry {
    Component* owner;
    Task::Handle handle;
    bool cancelled;
    bool running;
  };

  template <class T>
  static const void* type_key() {
    static const char key = 0;
    return &key;
  }

  template <class F>
  void probed(const Component* c, std::string_view step, F&& run);
  void run_pending_starts();
  void run_fixed_steps();
  void run_updates();
  void run_tasks();
  void run_late_updates();
  void flush_destroys();
  void apply_pending_load();
  void destroy_now(Object& o);
  void deliver_enable(Component& c);
  void deliver_disable(Component& c);
  void release_finished_tasks();
  void compact_components();

  AppServices* services_;
  std::vector<std::unique_ptr<Object>> objects_;
  std::unordered_map<std::uint64_t, Object*> by_id_;
  std::vector<Object*> roots_;
  FrameProbe* probe_ = nullptr;
  std::vector<Component*> components_;  // creation order; null once destroyed
  std::vector<Component*> start_queue_;
  std::vector<Component*> start_scratch_;
  std::unordered_map<std::string, std::vector<Object*>, StringHash, std::equal_to<>> tag_index_;
  std::vector<TaskEntry> tasks_;
  std::vector<std::uint64_t> destroy_queue_;
  std::vector<SceneDef> scenes_;
  std::unordered_map<const void*, void*> services_by_type_;
  GameTime time_;
  Random random_;
  FixedStepper* stepper_ = nullptr;
  FrameDrawer* drawer_ = nullptr;
  double fixed_accumulator_ = 0.0;
  std::uint64_t next_id_ = 1;
  int active_scene_ = -1;
  int pending_load_ = -1;
  int building_ = 0;
  bool components_dirty_ = false;
  bool tasks_dirty_ = false;
};

}  // namespace bl
