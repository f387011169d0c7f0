// Size and pivot of a UI object, in canvas units. The pivot (a fraction of the rectangle, (0.5, 0.5)
// its centre) sits at the object's position, which is relative to its parent's pivot: moving a UI
// object is moving its transform.
#pragma once
#include <glm/vec2.hpp>

#include "platform/core/component.h"

namespace bl {

class RectLayout final : public Component {
  BL_COMPONENT(RectLayout)
 public:
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 size{100.f, 100.f};
};

}  // namespace bl
