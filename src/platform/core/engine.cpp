/*
 * Runs the object tree and everything timed on it. objects_ owns the objects; roots_, by_id_,
 * tag_index_, components_ and start_queue_ hold plain pointers into them, which destroy_now takes
 * out before it frees anything. Activation and enabling lead to awake and on_enable, which queues
 * a start, and only started components get the per-frame steps. Callbacks may change these lists
 * while they are walked, so the loops go by index, and destroys, finished tasks and scene loads
 * wait for the end of step_frame.
 */
#include <chrono>
#include "platform/core/engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/log.h"

namespace bl {

namespace {
// Waits are compared with a little slack so that 110 frames of 0.02 s count as 2.2 s.
constexpr double kWaitSlack = 1e-5;
// Lets find_all_with_tag return a reference even when there is no list for the tag.
const std::vector<Object*> kNoObjects;
}  // namespace

Engine::Engine(AppServices& services) : services_(&services) {}

// Tasks go first, so that no suspended coroutine outlives the component that owns it. The loop
// asks roots_ again each time because destroy_now removes the root it is given.
Engine::~Engine() {
  // Unload everything, kept-alive objects too, so every component sees on_destroy.
  for (auto& e : tasks_)
    if (e.handle) e.handle.destroy();
  tasks_.clear();
  while (!roots_.empty()) destroy_now(*roots_.back());
}

// =============================================================================================
// Objects
// =============================================================================================

Object& Engine::create(std::string name, Object* parent) {
  // Each object has its own allocation, so pointers and references to it stay valid when objects_
  // grows. Ids count up from 1, so an id kept after its object is gone finds nothing instead of a
  // newer object.
  auto owned = std::make_unique<Object>(*this, std::move(name), next_id_++);
  Object& o = *owned;
  objects_.push_back(std::move(owned));
  by_id_[o.id()] = &o;
  o.parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(&o);
  o.refresh_active();
  return o;
}

// Queuing the same object twice is harmless: the flush looks ids up again, and the second lookup
// finds nothing.
void Engine::destroy(Object& object) {
  if (object.destroyed_) return;
  destroy_queue_.push_back(object.id());
}

// The flag goes on the root because apply_pending_load looks at roots only; keeping a child
// therefore keeps its whole tree.
void Engine::keep_alive(Object& object) { object.root()->kept_alive_ = true; }

Object* Engine::find_with_tag(std::string_view tag) const {
  const auto& list = find_all_with_tag(tag);
  return list.empty() ? nullptr : list.front();
}

// The reference is to the live index. Activating, deactivating or retagging an object changes the
// list, so a caller that does so while walking it must walk a copy. An empty tag is never indexed.
const std::vector<Object*>& Engine::find_all_with_tag(std::string_view tag) const {
  if (tag.empty()) return kNoObjects;
  auto it = tag_index_.find(tag);
  return it == tag_index_.end() ? kNoObjects : it->second;
}

// Descends one name at a time and takes the first living match on each level, without going back
// to try a later sibling of the same name. For "A/B" it finds A among the roots, then B among A's
// children. An empty path gives null, and "A/" gives A.
Object* Engine::find_path(std::string_view path) const {
  const std::vector<Object*>* level = &roots_;
  Object* found = nullptr;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    found = nullptr;
    for (Object* o : *level)
      if (o->name() == name && !o->destroyed_) {
        found = o;
        break;
      }
    if (!found) return nullptr;
    level = &found->children_;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return found;
}

// The destroyed_ test matters during on_destroy, when the id is still in by_id_. An object that is
// only queued for destruction still resolves until the flush.
Object* Engine::resolve(std::uint64_t id) const {
  auto it = by_id_.find(id);
  return it == by_id_.end() || it->second->destroyed_ ? nullptr : it->second;
}

// Walks all components in creation order, so the cost grows with their number. An inactive or
// disabled match is returned only when no active and enabled one exists.
Component* Engine::find_component(std::string_view type_name) const {
  Component* fallback = nullptr;
  for (Component* c : components_) {
    if (!c || c->destroyed_ || c->type_name() != type_name) continue;
    if (c->active_and_enabled()) return c;
    if (!fallback) fallback = c;
  }
  return fallback;
}

// =============================================================================================
// Lifecycle notifications from Object and Component
// =============================================================================================

void Engine::on_component_added(Component& c) {
  components_.push_back(&c);
  // These components get their awake later, from build_scene or from the object's activation.
  if (building_ || !c.object().active_in_hierarchy()) return;
  // Marked before the call, so that awake cannot run twice if it switches its own object off and
  // on.
  c.awoken_ = true;
  c.awake();
  if (c.enabled_ && c.object().active_in_hierarchy()) deliver_enable(c);
}

void Engine::on_activation_changed(Object& o, bool now_active) {
  // The tag index is updated before the building_ test, so tag lookups already work while a scene
  // is being built.
  if (!o.tag_.empty()) {
    auto& list = tag_index_[o.tag_];
    if (now_active)
      list.push_back(&o);
    else
      list.erase(std::remove(list.begin(), list.end(), &o), list.end());
  }
  if (building_) return;  // build_scene delivers the callbacks once the scene is complete
  // careful: callbacks may add components to this object; index, don't iterate.
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (now_active) {
      if (!o.active_in_hierarchy_) return;  // a callback switched it off again
      if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
      }
      if (c.enabled_ && !c.enable_sent_ && o.active_in_hierarchy_) deliver_enable(c);
    } else {
      // Deactivating an object ends its components' tasks, before on_disable runs. Disabling only
      // the component does not: its tasks keep running.
      stop_tasks(c);
      if (c.enable_sent_) deliver_disable(c);
    }
  }
}

void Engine::on_tag_changed(Object& o, const std::string& old_tag) {
  // An inactive object is in no tag list; on_activation_changed adds it under its current tag
  // later.
  if (!o.active_in_hierarchy_) return;
  if (!old_tag.empty()) {
    auto& list = tag_index_[old_tag];
    list.erase(std::remove(list.begin(), list.end(), &o), list.end());
  }
  if (!o.tag_.empty()) tag_index_[o.tag_].push_back(&o);
}

void Engine::on_component_enabled_changed(Component& c) {
  // Nothing is sent before awake or on an inactive object. The new enabled_ value is read when the
  // object is activated or the scene build ends.
  if (building_ || !c.awoken_ || !c.object().active_in_hierarchy()) return;
  if (c.enabled_ && !c.enable_sent_) deliver_enable(c);
  if (!c.enabled_ && c.enable_sent_) deliver_disable(c);
}

// enable_sent_ is set before on_enable, so a component that disables itself in there still gets
// its matching on_disable. start_queued_ keeps it from entering the queue twice when it is
// switched off and on before its start.
void Engine::deliver_enable(Component& c) {
  c.enable_sent_ = true;
  if (!c.started_ && !c.start_queued_) {
    c.start_queued_ = true;
    start_queue_.push_back(&c);
  }
  c.on_enable();
}

void Engine::deliver_disable(Component& c) {
  c.enable_sent_ = false;
  c.on_disable();
}

// =============================================================================================
// Scenes
// =============================================================================================

void Engine::build_scene(const std::function<void(Engine&)>& build) {
  // Objects from this index on are the new ones; kept-alive objects lie before it and are not
  // visited again.
  const std::size_t first = objects_.size();
  ++building_;
  build(*this);
  --building_;
  // Builds may nest; only the outermost one delivers the callbacks, over everything the inner ones
  // created as well.
  if (building_) return;
  // Every awake first, then every on_enable, in creation order: all fields are set by now.
  for (std::size_t i = first; i < objects_.size(); ++i) {
    Object& o = *objects_[i];
    for (std::size_t k = 0; k < o.components_.size(); ++k) {
      Component& c = *o.components_[k];
      if (o.active_in_hierarchy_ && !c.awoken_) {
        c.awoken_ = true;
        c.awake();
      }
    }
  }
  for (std::size_t i = first; i < objects_.size(); ++i) {
    Object& o = *objects_[i];
    for (std::size_t k = 0; k < o.components_.size(); ++k) {
      Component& c = *o.components_[k];
      // The flags are tested again because an awake may have deactivated the object, disabled the
      // component or already caused its on_enable.
      if (o.active_in_hierarchy_ && c.awoken_ && c.enabled_ && !c.enable_sent_) deliver_enable(c);
    }
  }
}

bool Engine::load_scene(int build_index) {
  if (build_index < 0 || build_index >= int(scenes_.size())) {
    log_warn("no scene with build index %d", build_index);
    return false;
  }
  // Only one request is held: a later one in the same frame replaces it.
  pending_load_ = build_index;
  return true;
}

bool Engine::load_scene(std::string_view name) {
  for (std::size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return load_scene(int(i));
  log_warn("no scene named '%.*s'", int(name.size()), name.data());
  return false;
}

void Engine::load_scene_now(int build_index) {
  if (!load_scene(build_index)) return;
  apply_pending_load();
}

const std::string& Engine::active_scene_name() const {
  static const std::string none;
  return active_scene_ < 0 ? none : scenes_[active_scene_].name;
}

void Engine::apply_pending_load() {
  const int index = pending_load_;
  // Cleared before anything is destroyed or built, so a load requested by an on_destroy or awake
  // during this one is kept for the next frame's end.
  pending_load_ = -1;
  if (index < 0) return;
  // Collected first, because destroy_now removes entries from roots_ and would upset a loop over
  // it.
  std::vector<Object*> doomed;
  for (Object* root : roots_)
    if (!root->kept_alive_) doomed.push_back(root);
  for (Object* root : doomed) destroy_now(*root);
  compact_components();
  // Set after the old objects are gone and before the build, so on_destroy still sees the old
  // scene as active and awake sees the new one.
  active_scene_ = index;
  log_info("scene loaded: %s", scenes_[index].name.c_str());
  build_scene(scenes_[index].build);
}

// =============================================================================================
// Destroying
// =============================================================================================

void Engine::flush_destroys() {
  // careful: on_destroy may destroy more objects; those join this same flush.
  for (std::size_t i = 0; i < destroy_queue_.size(); ++i) {
    // by id: an earlier entry's subtree may already have freed this one
    auto it = by_id_.find(destroy_queue_[i]);
    if (it != by_id_.end()) destroy_now(*it->second);
  }
  destroy_queue_.clear();
  compact_components();
}

// Takes down a whole subtree, parents before children, in separate passes: first every object is
// made inactive and its components get on_disable, then every on_destroy runs, and only then is
// memory freed. An on_destroy can therefore still reach other objects of the subtree, though
// resolve may already refuse them.
void Engine::destroy_now(Object& root) {
  std::vector<Object*> subtree{&root};
  for (std::size_t i = 0; i < subtree.size(); ++i)
    for (Object* child : subtree[i]->children_) subtree.push_back(child);

  for (Object* o : subtree) {
    if (o->active_in_hierarchy_ && !o->tag_.empty()) {
      auto& list = tag_index_[o->tag_];
      list.erase(std::remove(list.begin(), list.end(), o), list.end());
    }
    o->active_in_hierarchy_ = false;
    for (auto& c : o->components_) {
      stop_tasks(*c);
      if (c->enable_sent_) deliver_disable(*c);
    }
  }
  for (Object* o : subtree) {
    o->destroyed_ = true;
    for (auto& c : o->components_) {
      // A component that was never awake gets no on_destroy.
      if (c->awoken_) c->on_destroy();
      c->destroyed_ = true;
    }
  }
  auto& siblings = root.parent_ ? root.parent_->children_ : roots_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), &root), siblings.end());
  // Null the frame lists' entries before the components are freed; one pass each.
  for (Component*& c : components_)
    if (c && c->destroyed_) c = nullptr;
  std::erase_if(start_queue_, [](Component* c) { return c->destroyed_; });
  // Must come before the objects are freed, since it reads their ids.
  for (Object* o : subtree) by_id_.erase(o->id());
  components_dirty_ = true;
  // Free the objects; `subtree` holds raw pointers into objects_.
  std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return o->destroyed_; });
}

// Destroyed components leave null entries behind, and one pass here removes them after a whole
// batch of destroys. It shifts the positions in components_, so it must not run inside the loops
// that walk that list.
void Engine::compact_components() {
  if (!components_dirty_) return;
  std::erase(components_, static_cast<Component*>(nullptr));
  components_dirty_ = false;
}

// =============================================================================================
// Timed tasks
// =============================================================================================

void Engine::start_task(Component& owner, Task task) {
  Task::Handle h = task.release();
  if (!h) return;
  if (!owner.object().active_in_hierarchy() || owner.destroyed_) {
    log_warn("task not started: %s is inactive", owner.object().path().c_str());
    h.destroy();
    return;
  }
  // Set before the first resume, so the engine is already there when the task reaches its first
  // wait.
  h.promise().engine = this;
  // Entered as running, so a task that stops its own component's tasks is only marked cancelled; a
  // coroutine must not be destroyed while it executes.
  tasks_.push_back({&owner, h, false, true});
  const std::size_t index = tasks_.size() - 1;
  h.resume();
  // Looked up again by index, since the task may have started others and made tasks_ reallocate.
  // The index still fits because entries are removed only in release_finished_tasks.
  TaskEntry& e = tasks_[index];
  e.running = false;
  if (h.done() || e.cancelled) {
    h.destroy();
    e.handle = {};
    tasks_dirty_ = true;
  }
}

void Engine::stop_tasks(const Component& owner) {
  for (TaskEntry& e : tasks_) {
    if (e.owner != &owner || !e.handle) continue;
    if (e.running) {
      e.cancelled = true;  // destroyed when it next suspends
    } else {
      e.handle.destroy();
      e.handle = {};
      tasks_dirty_ = true;
    }
  }
}

void Engine::run_tasks() {
  // Tasks started during this pass lie beyond n. They have already run to their first wait in
  // start_task and are looked at from the next frame on.
  const std::size_t n = tasks_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!tasks_[i].handle || tasks_[i].cancelled || tasks_[i].running) continue;
    const Task::promise_type& p = tasks_[i].handle.promise();
    // A non-zero wake_frame makes the task wait for that frame; otherwise game time decides, so
    // such a wait stands still while the time scale is 0.
    const bool due = p.wake_frame != 0 ? time_.frame_count >= p.wake_frame : time_.time + kWaitSlack >= p.wake_time;
    if (!due) continue;
    Task::Handle h = tasks_[i].handle;
    tasks_[i].running = true;
    h.resume();
    TaskEntry& e = tasks_[i];  // the vector may have grown while the task ran
    e.running = false;
    if (h.done() || e.cancelled) {
      h.destroy();
      e.handle = {};
      tasks_dirty_ = true;
    }
  }
}

void Engine::release_finished_tasks() {
  if (!tasks_dirty_) return;
  std::erase_if(tasks_, [](const TaskEntry& e) { return !e.handle; });
  tasks_dirty_ = false;
}

// =============================================================================================
// The frame
// =============================================================================================

void Engine::run_pending_starts() {
  // careful: a start may enable more components; they start in this same pass.
  for (int round = 0; round < 64 && !start_queue_.empty(); ++round) {
    // Swapping leaves start_queue_ empty for components enabled by these starts, which the next
    // round takes. The limit of 64 rounds ends an endless chain; what is left waits for the next
    // call.
    start_scratch_.swap(start_queue_);
    for (std::size_t i = 0; i < start_scratch_.size(); ++i) {
      Component* c = start_scratch_[i];
      // Cleared before the test, so a component that was disabled meanwhile is queued again by its
      // next on_enable.
      c->start_queued_ = false;
      if (c->started_ || !c->active_and_enabled()) continue;
      c->started_ = true;
      c->start();
    }
    start_scratch_.clear();
  }
}

template <class F>
void Engine::probed(const Component* c, std::string_view step, F&& run) {
  if (!probe_ || !probe_->per_component) {
    run();
    return;
  }
  const auto t0 = std::chrono::steady_clock::now();
  run();
  // A null component stands for the physics stepper.
  probe_->component(c ? c->type_name() : std::string_view("PhysicsWorld"), step,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
}

// Saves up scaled time and spends it in whole steps. With a step of 0.02 s and 0.05 s saved, two
// steps run, 0.01 s stays for the next frame and present gets an alpha of 0.5.
void Engine::run_fixed_steps() {
  fixed_accumulator_ += time_.delta_time;
  const float dt = time_.fixed_delta_time;
  if (dt <= 0.f) return;
  int steps = 0;
  while (fixed_accumulator_ + kWaitSlack >= dt && steps < kMaxFixedStepsPerFrame) {
    fixed_accumulator_ -= dt;
    ++steps;
    // Taken anew for each step, so a component added in one step can join the next, but only once
    // it has been started.
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Component* c = components_[i];
      if (c && c->started_ && c->active_and_enabled()) probed(c, "fixed_update", [c] { c->fixed_update(); });
    }
    if (stepper_) probed(nullptr, "fixed_step", [this, dt] { stepper_->fixed_step(dt); });
  }
  // At the limit the rest is dropped: a frame of 0.3 s with steps of 0.02 s runs 8 of its 15
  // steps, and the other 0.14 s is never simulated.
  if (steps == kMaxFixedStepsPerFrame) fixed_accumulator_ = 0.0;
  // The clamp is needed because kWaitSlack lets a step run slightly early, which can leave the
  // saved time just below zero.
  if (stepper_) stepper_->present(float(std::clamp(fixed_accumulator_ / double(dt), 0.0, 1.0)));
}

void Engine::run_updates() {
  // Components added by an update lie beyond n and are not visited in this pass.
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->active_and_enabled()) probed(c, "update", [c] { c->update(); });
  }
}

void Engine::run_late_updates() {
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->active_and_enabled()) probed(c, "late_update", [c] { c->late_update(); });
  }
}

void Engine::set_time_scale(float scale) {
  if (!std::isfinite(scale)) {
    if (log_first_time("Engine.set_time_scale non-finite"))
      log_warn("engine: a time scale of %g is not a speed; the game keeps its time scale of %g", double(scale),
               double(time_.time_scale));
    return;
  }
  // For example, -1 becomes 0 and 250 becomes 100.
  const float kept = std::clamp(scale, 0.f, kMaxTimeScale);
  if (kept != scale && log_first_time("Engine.set_time_scale range"))
    log_warn("engine: a time scale of %g is outside 0 to %g; the game runs at %g", double(scale),
             double(kMaxTimeScale), double(kept));
  time_.time_scale = kept;
}

void Engine::step_frame(float real_dt) {
  // The window runner passes whatever the clock says. A NaN or infinite frame time would make game
  // time NaN or infinite for good (every wait due at once, every turn by infinite degrees): it
  // counts as no time. A long hitch (a laptop waking, a debugger) counts as one capped frame, so
  // the game slows down through it instead of skipping an intro or a countdown in one frame.
  if (!std::isfinite(real_dt)) {
    if (log_first_time("Engine.step_frame non-finite"))
      log_warn("engine: a frame time of %g seconds is not a number of seconds; the frame counts as 0",
               double(real_dt));
    real_dt = 0.f;
  }
  real_dt = std::clamp(real_dt, 0.f, kMaxFrameSeconds);
  time_.unscaled_delta_time = real_dt;
  // Capped again after scaling: 0.1 s at a scale of 5 would be 0.5 s and counts as a third of a
  // second. unscaled_time still advances by the 0.1 s.
  time_.delta_time = std::min(real_dt * time_.time_scale, kMaxFrameSeconds);
  time_.unscaled_time += real_dt;
  time_.time += time_.delta_time;
  ++time_.frame_count;

  // Both branches must run the same steps in the same order; a step added to one belongs in the
  // other too.
  if (!probe_) {
    run_pending_starts();
    run_fixed_steps();
    run_pending_starts();
    run_updates();
    run_tasks();
    run_late_updates();
    if (drawer_) drawer_->draw(*this);
    // Destroys come before the load, so objects queued in this frame are gone before the new scene
    // is built.
    flush_destroys();
    release_finished_tasks();
    apply_pending_load();
    return;
  }
  // The same, timed part by part.
  const auto timed = [this](std::string_view part, auto&& run) {
    const auto t0 = std::chrono::steady_clock::now();
    run();
    probe_->part(part, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  };
  timed("physics", [this] {
    run_pending_starts();
    run_fixed_steps();
    run_pending_starts();
  });
  timed("update", [this] { run_updates(); });
  timed("tasks", [this] { run_tasks(); });
  timed("late_update", [this] { run_late_updates(); });
  timed("draw", [this] {
    if (drawer_) drawer_->draw(*this);
  });
  timed("end", [this] {
    flush_destroys();
    release_finished_tasks();
    apply_pending_load();
  });
}

}  // namespace bl
