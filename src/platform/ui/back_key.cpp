/*
 * Keeps a shared list of the enabled BackKeys, in the order they were enabled, and searches it for
 * the button to press.
 */
#include "platform/ui/back_key.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"

namespace bl {

void BackKey::on_enable() {
  if (std::find(enabled_.begin(), enabled_.end(), this) == enabled_.end()) enabled_.push_back(this);
}

void BackKey::on_disable() { std::erase(enabled_, this); }

// A pointer left behind would dangle in top(); erasing one already gone does nothing.
void BackKey::on_destroy() { std::erase(enabled_, this); }

Button* BackKey::top(const Engine& engine) {
  Button* found = nullptr;
  int found_layer = 0;
  for (BackKey* k : enabled_) {
    if (&k->engine() != &engine || !k->object().active_in_hierarchy()) continue;
    Button* b = k->object().get<Button>();
    if (!b || !b->active_and_enabled() || !b->interactable) continue;
    // With >=, a tie goes to the later entry.
    if (!found || k->layer >= found_layer) {
      found = b;
      found_layer = k->layer;
    }
  }
  return found;
}

}  // namespace bl
