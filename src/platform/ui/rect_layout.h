// Layout of a UI object inside its parent: where it hangs (anchor, as a fraction of the parent's
// rectangle), its size in canvas units, and its pivot. The object's local position is the offset
// of its pivot from that anchor point, so moving a UI object is moving its transform.
#pragma once
#include <glm/vec2.hpp>

#include "platform/core/component.h"

namespace bl {

class RectLayout final : public Component {
  BL_COMPONENT(RectLayout)
 public:
  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 size{100.f, 100.f};
};

}  // namespace bl
