#include "level/time_manager.h"

#include <cmath>
#include <cstdio>

#include "level/level_panels.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bl {

// Halves round up: 59.5 becomes 60 and prints 01:00, while 59.4 prints 00:59. A non-finite time
// prints 00:00.
void format_countdown(std::string& out, float seconds_left) {
  // Whole seconds first, so the seconds field can never read 60; a countdown never shows less
  // than nothing.
  const double whole = std::isfinite(seconds_left) ? std::floor(double(seconds_left) + 0.5) : 0.0;
  const long long total = whole > 0.0 ? static_cast<long long>(whole) : 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld", total / 60, total % 60);
  out.assign(buf);
}

void TimeManager::start() {
  Instance = this;
  CurrentTime = StartTime;
  if (StartTime > 0.f) {
    calculateTime = 1.f / StartTime;
  } else {
    log_warn("TimeManager: StartTime %g is not a positive number of seconds; the level is out of time at once",
             double(StartTime));
    calculateTime = 0.f;
  }
}

void TimeManager::on_destroy() {
  // Another TimeManager may have taken Instance since, so only the one still registered clears it.
  if (Instance == this) Instance = nullptr;
}

void TimeManager::update() {
  // Once the level has ended otherwise (parked or crashed) the countdown stands where it was and
  // its panel stays hidden: a level ends once.
  if (other_end_panel_showing(engine(), FailPanel)) return;
  if (CurrentTime > 0.f) {
    const float dt = engine().time().delta_time;
    CurrentTime -= dt;
    if (Text) {
      format_countdown(text_, CurrentTime);
      Text->set_text(text_);
    }
    if (StarImage) StarImage->set_fill_amount(StarImage->fill_amount() - calculateTime * dt);
  } else if (CurrentTime <= 0.f) {
    if (FailPanel) FailPanel->set_active(true);
  }
}

}  // namespace bl
