// The analytics service of an engine. Runners and test fixtures attach one with
// engine.set_service<Analytics>(...) before the first scene loads; game code reaches it here.
#pragma once
#include <cassert>

#include "platform/analytics/analytics.h"
#include "platform/core/engine.h"

namespace bl {

inline Analytics& analytics_of(const Engine& engine) {
  Analytics* analytics = engine.service<Analytics>();
  assert(analytics && "no analytics service attached to this engine");
  return *analytics;
}

}  // namespace bl
