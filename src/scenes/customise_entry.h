// CustomiseEntry: the showroom's Customise button. Leaves the showroom for the garage's
// customisation bar in the state that Flow's Back walks up from: MainButtons open, the showroom
// panel and its back button hidden, the showroom camera at the customisation overview (2) and
// the dashboard display in its customisation mode.
//
// A menu screen may lie beneath the showroom: a car taken on the Impossible page's car-choice
// panel leaves that page under the garage, and Back from there opens the mode panel while the
// garage still shows. The garage covers them and takes their taps; the customisation screen
// does not (the car stays in view), so they close on entry: customisation returns to the
// showroom alone, and no level starts or car-choice panel opens beneath the customisation.
#pragma once
#include <vector>

#include "platform/core/component.h"

namespace bl {

class Vantor_DashboardDisplay;

class CustomiseEntry final : public Component {
  BL_COMPONENT(CustomiseEntry)
 public:
  Object* GaragePanel = nullptr;  // the showroom's panel (scene)
  Object* BackBtn = nullptr;      // the showroom's back button (scene)
  Object* MainButtons = nullptr;  // the customisation bar (scene)
  std::vector<Object*> MenuScreens;  // screens that may lie beneath the showroom (scene)
  Vantor_DashboardDisplay* Display = nullptr;

  void Enter();
};

}  // namespace bl
