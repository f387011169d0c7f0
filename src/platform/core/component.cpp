/*
 * Passes a component's state changes and tasks to the engine that owns its object, so object_ must
 * be set before any of these calls; set_enabled ignores a repeated value.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace bl {

Engine& Component::engine() const { return object_->engine(); }

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  engine().on_component_enabled_changed(*this);
}

bool Component::active_and_enabled() const {
  return enabled_ && !destroyed_ && object_->active_in_hierarchy();
}

void Component::start_task(Task task) { engine().start_task(*this, std::move(task)); }

void Component::stop_all_tasks() { engine().stop_tasks(*this); }

}  // namespace bl
