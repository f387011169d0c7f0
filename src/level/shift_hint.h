// ShiftHint: on the dashboard's driving panel, the short hint to shift the gear lever to D. A car
// starts a level held in park, so a new player who only presses the gas goes nowhere; the hint
// shows from the start of the level until the lever first leaves park, and then stays hidden for
// the rest of the level. It is also hidden while the game stands still or a panel (pause, an end) covers the level.
//
// From the bumper the bay lies ahead on the horizon at the start, just where the hint stands by
// the lever (the follow view has the car lower down there): in that view BumperHint, placed
// lower, shows instead.
#pragma once
#include "platform/core/component.h"

namespace bl {

class Vantor_UIDashboardButton;

class ShiftHint final : public Component {
  BL_COMPONENT(ShiftHint)
 public:
  Vantor_UIDashboardButton* lever = nullptr;  // the gear control
  Object* Hint = nullptr;                     // the hint's label
  Object* BumperHint = nullptr;               // the same, where it shows from the bumper

 protected:
  void update() override;

 private:
  bool left_park_ = false;
};

}  // namespace bl
