// The saved-progress store of an engine. Runners and test fixtures attach one with
// engine.set_service<PrefStore>(...) before the first scene loads; game code reaches it here.
#pragma once
#include <cassert>

#include "platform/core/engine.h"
#include "platform/prefs/pref_store.h"

namespace bl {

inline PrefStore& prefs_of(const Engine& engine) {
  PrefStore* store = engine.service<PrefStore>();
  assert(store && "no preference store attached to this engine");
  return *store;
}

}  // namespace bl
