// SteeringChoice: how a touch player steers, kept in saved progress ("SteeringMode": 0 the arrow
// pads, 1 the steering wheel) and applied every frame: the dashboard shows the arrows or the wheel,
// never both. The pause panel's button switches between them.
#pragma once
#include <vector>

#include "platform/core/component.h"

namespace bl {

class Text;

class SteeringChoice final : public Component {
  BL_COMPONENT(SteeringChoice)
 public:
  std::vector<Object*> Arrows;  // the Left and Right pads
  Object* Wheel = nullptr;
  Text* Label = nullptr;        // the switch's label

  void Toggle();
  bool wheel() const;  // a tampered value reads as the arrows

 protected:
  void update() override;
};

void register_steering_operations();

}  // namespace bl
