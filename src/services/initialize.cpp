#include "services/initialize.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace bl {

void initialize::start() {
  engine().keep_alive(object());
  start_task(wait());
}

// wait: the boot screen's time on show, then the next scene of the build order.
Task initialize::wait() {
  co_await wait_seconds(kBootSeconds);
  const int next = engine().active_scene_index() + 1;
  if (!engine().load_scene(next)) log_error("initialize: the build order has no scene after the boot scene");
}

}  // namespace bl
