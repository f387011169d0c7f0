// CustomiseEntry: the showroom's Customise button. Leaves the showroom for the garage's
// customisation bar in the state that Flow's Back walks up from: MainButtons open, the showroom
// panel and its back button hidden, the showroom camera at the customisation overview (2) and
// the dashboard display in its customisation mode.
#pragma once
#include "platform/core/component.h"

namespace bl {

class Vantor_DashboardDisplay;

class CustomiseEntry final : public Component {
  BL_COMPONENT(CustomiseEntry)
 public:
  Object* GaragePanel = nullptr;  // the showroom's panel (scene)
  Object* BackBtn = nullptr;      // the showroom's back button (scene)
  Object* MainButtons = nullptr;  // the customisation bar (scene)
  Vantor_DashboardDisplay* Display = nullptr;

  void Enter();
};

}  // namespace bl
