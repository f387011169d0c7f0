// Rota: circles its object around `target` about the world's up axis at 10 degrees per second of
// game time, clockwise seen from above (forward turns toward +x). Position and orientation turn
// together, so the object keeps its heading relative to the centre. The end-of-level view carries
// one, disabled until the level ends. Without a target it does nothing.
#pragma once
#include "platform/core/component.h"

namespace bl {

class Rota final : public Component {
  BL_COMPONENT(Rota)
 public:
  static constexpr float kDegreesPerSecond = 10.f;

  Object* target = nullptr;  // the centre (scene)

 protected:
  void update() override;
};

}  // namespace bl
