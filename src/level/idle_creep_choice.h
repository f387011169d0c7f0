// IdleCreepChoice: whether the player's car creeps in D and R with no pedal down, as an
// automatic car does, kept in saved progress ("IdleCreep": 1 on, 0 off; on when absent) and
// applied every frame to the active player car, so a relaunched level, a reload and a car
// bought since all drive the way the player chose. The pause panel's switch toggles it.
#pragma once
#include "platform/core/component.h"

namespace bl {

class Text;

class IdleCreepChoice final : public Component {
  BL_COMPONENT(IdleCreepChoice)
 public:
  Text* Label = nullptr;  // the switch's label

  void Toggle();
  bool on() const;  // anything but 0 reads as on

 protected:
  void update() override;
};

void register_idle_creep_operations();

}  // namespace bl
