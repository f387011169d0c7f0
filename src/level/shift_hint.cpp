#include "level/shift_hint.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/vehicle/vantor_ui_dashboard_button.h"

namespace bl {

void ShiftHint::update() {
  if (!left_park_ && lever && lever->gearDirection != 0) left_park_ = true;
  // While the game stands still (paused, the help card) there is nothing to drive, and the hint
  // would only peek out from under the panel.
  if (Hint) Hint->set_active(!left_park_ && engine().time().time_scale > 0.f);
}

}  // namespace bl
