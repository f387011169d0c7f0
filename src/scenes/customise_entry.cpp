/*
 * Hides the showroom's screens, then opens the customisation bar, camera view and dashboard mode;
 * each pointer is tested first, so an unset one skips only its own step.
 */
#include "scenes/customise_entry.h"

#include "garage/cam.h"
#include "platform/core/object.h"
#include "platform/vehicle/vantor_dashboard_display.h"

namespace bl {

void CustomiseEntry::Enter() {
  if (GaragePanel) GaragePanel->set_active(false);
  if (BackBtn) BackBtn->set_active(false);
  for (Object* screen : MenuScreens)
    if (screen) screen->set_active(false);
  if (MainButtons) MainButtons->set_active(true);
  if (Cam::instance) Cam::instance->SetTarget(2);
  if (Display) Display->set_display_type(Vantor_DashboardDisplay::DisplayType::Customization);
}

}  // namespace bl
