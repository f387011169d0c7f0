/*
 * Latches the lever's first nonzero gearDirection; without a lever the hint stays up.
 */
#include "level/shift_hint.h"

#include "platform/core/object.h"
#include "platform/vehicle/vantor_ui_dashboard_button.h"

namespace bl {

void ShiftHint::update() {
  if (!left_park_ && lever && lever->gearDirection != 0) left_park_ = true;
  if (Hint) Hint->set_active(!left_park_);
}

}  // namespace bl
