// Pan: moves its object in its own axes every frame by the drag input: "MouseX" along its right,
// "MouseY" along its forward. The drag axes already carry this frame's movement, so the object
// follows the finger at whatever frame rate.
#pragma once
#include "platform/core/component.h"

namespace bl {

class Pan final : public Component {
  BL_COMPONENT(Pan)

 protected:
  void update() override;
};

}  // namespace bl
