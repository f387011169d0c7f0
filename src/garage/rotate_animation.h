// RotateAnimation: spins its object about its own z axis by `Speed` degrees every frame. The rate
// is per frame, not per second, so it turns faster at a higher frame rate.
#pragma once
#include "platform/core/component.h"

namespace bl {

class RotateAnimation final : public Component {
  BL_COMPONENT(RotateAnimation)
 public:
  float Speed = 0.f;  // degrees per frame (scene)

 protected:
  void update() override;
};

}  // namespace bl
