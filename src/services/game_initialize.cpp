/*
 * Passes the component's start on to the analytics service; without one it logs a warning and the
 * game carries on.
 */
#include "services/game_initialize.h"

#include "platform/analytics/analytics.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace bl {

void GameInitialize::start() {
  Analytics* analytics = engine().service<Analytics>();
  if (!analytics) {
    log_warn("GameInitialize: no analytics service attached; progression events will not be recorded");
    return;
  }
  analytics->initialize();
}

}  // namespace bl
