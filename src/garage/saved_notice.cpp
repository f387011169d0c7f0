/*
 * Show sets a countdown that update runs down each frame, hiding the notice on the frame it
 * reaches zero.
 */
#include "garage/saved_notice.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace bl {

void SavedNotice::Show() {
  if (!Notice) return;
  Notice->set_active(true);
  left_ = seconds;
}

void SavedNotice::update() {
  if (left_ <= 0.f) return;
  left_ -= engine().time().unscaled_delta_time;
  if (left_ <= 0.f && Notice) Notice->set_active(false);
}

}  // namespace bl
