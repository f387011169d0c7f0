#include "level/star_calculator.h"

#include "level/camera_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bl {

void StarCalculator::start() {
  if (starTime <= 0) {
    // A level time of 0 would make the fill rate infinite; the gauge simply stays as it is.
    log_warn("StarCalculator: starTime %d is not a positive number of seconds; the star gauge will not drain",
             starTime);
    calculateTime = 0.f;
    return;
  }
  calculateTime = 1.f / float(starTime);
}

void StarCalculator::update() {
  const CameraController* camera = CameraController::instance;
  if (!camera || !camera->LetsGo) return;
  const float dt = engine().time().delta_time;
  Timing += dt;
  if (TimerText) {
    format_two_digits(text_, double(Timing));
    TimerText->set_text(text_);
  }
  if (StarImage) StarImage->set_fill_amount(StarImage->fill_amount() - calculateTime * dt);
}

}  // namespace bl
