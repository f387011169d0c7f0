// Components: behaviour attached to one object. The engine calls them at fixed moments of the
// frame (see Engine for the order):
//
//   1. awake         once, when the object is first active in the hierarchy
//   2. on_enable     each time the component becomes enabled on an active object
//   3. start         once, before its first per-frame step, only while enabled and active
//   4. fixed_update  every physics step; then physics trigger and collision callbacks
//   5. update        every frame
//   6. late_update   every frame, after all updates and timed tasks
//   7. on_disable    when disabled, deactivated or destroyed
//   8. on_destroy    once, when the object is destroyed or its scene unloads
//
// A component whose object is inactive gets no callbacks at all.
#pragma once
#include <string_view>

#include "platform/core/math.h"
#include "platform/core/task.h"

namespace bl {

class Engine;
class Object;

// Contact facts handed to on_collision_enter.
struct Collision {
  Object* other = nullptr;
  Vec3 point{0.f};
  Vec3 normal{0.f};
  float relative_speed = 0.f;
};

class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // The name the scene, the operation table and scripts use for this kind of component.
  virtual std::string_view type_name() const = 0;

  Object& object() const { return *object_; }
  Engine& engine() const;
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  bool active_and_enabled() const;
  bool started() const { return started_; }

  // Runs `task` now up to its first wait; the engine resumes it later. Owned by this component.
  void start_task(Task task);
  void stop_all_tasks();

  virtual void on_trigger_enter(Object& /*other*/) {}
  virtual void on_trigger_exit(Object& /*other*/) {}
  virtual void on_collision_enter(const Collision& /*collision*/) {}

 protected:
  virtual void awake() {}
  virtual void on_enable() {}
  virtual void start() {}
  virtual void fixed_update() {}
  virtual void update() {}
  virtual void late_update() {}
  virtual void on_disable() {}
  virtual void on_destroy() {}

 private:
  friend class Engine;
  friend class Object;
  Object* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool start_queued_ = false;
  bool enable_sent_ = false;  // on_enable delivered and not yet matched by on_disable
  bool destroyed_ = false;
};

}  // namespace bl

// Declares the component's type name; put it first in the class body.
#define BL_COMPONENT(Type)                                          \
 public:                                                            \
  static constexpr std::string_view kTypeName = #Type;              \
  std::string_view type_name() const override { return kTypeName; } \
                                                                    \
 private:
