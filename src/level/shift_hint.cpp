#include "level/shift_hint.h"

#include "level/level_panels.h"
#include "level/level_views.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/vehicle/vantor_ui_dashboard_button.h"

namespace bl {

void ShiftHint::update() {
  if (!left_park_ && lever && lever->gearDirection != 0) left_park_ = true;
  // While the game stands still (paused, the help card) or the level has ended there is nothing
  // to drive, and the hint would only peek out from under the panel.
  const bool show = !left_park_ && engine().time().time_scale > 0.f && !level_covered(engine());
  const LevelViews* views = BumperHint ? engine().find_component<LevelViews>() : nullptr;
  const bool from_bumper = views && views->view() == LevelViews::Bumper;
  if (Hint) Hint->set_active(show && !from_bumper);
  if (BumperHint) BumperHint->set_active(show && from_bumper);
}

}  // namespace bl
