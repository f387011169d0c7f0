#include "level/gear_lever_park.h"

#include "flow/canvas_manager.h"
#include "level/end_of_level_view.h"
#include "level/get_trigger.h"
#include "level/level_panels.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/vehicle/vantor_dashboard_display.h"
#include "platform/vehicle/vantor_ui_dashboard_button.h"

namespace bl {

bool bay_holds_car(const Engine& engine) {
  for (std::string_view tag : kBayCorners)
    if (!corner_held(engine, tag)) return false;
  // Reached only when no corner failed; the first that does not hold the car ends the check.
  return true;
}

void gear_lever_park(Vantor_UIDashboardButton& lever, int position) {
  if (position != 0) return;
  Engine& engine = lever.engine();
  if (!bay_holds_car(engine)) return;
  // Behind the pause panel the level stands still, and behind a crash or time-up panel it has
  // already ended: parking there would open a second panel.
  if (level_covered(engine)) return;
  CanvasManager* menu = CanvasManager::instance;
  if (menu && menu->CameraOrbitCanvas) menu->CameraOrbitCanvas->set_active(false);
  if (Object* dashboard = engine.find_with_tag("VantorCanvas"))
    if (auto* display = dashboard->get<Vantor_DashboardDisplay>())
      display->set_display_type(Vantor_DashboardDisplay::DisplayType::Off);
  turn_to_end_of_level_view();
  if (menu && menu->LevelCompletePanel) menu->LevelCompletePanel->set_active(true);
}

void install_gear_lever_park() { Vantor_UIDashboardButton::gear_changed_hook = &gear_lever_park; }

}  // namespace bl
