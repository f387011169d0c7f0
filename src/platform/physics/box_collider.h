// A box, `size` metres along the object's own axes before scaling, centred on `center`.
#pragma once
#include "platform/physics/collider.h"

namespace bl {

class BoxCollider final : public Collider {
  BL_COMPONENT(BoxCollider)
 public:
  Vec3 size{1.f};
  ShapeKind shape_kind() const override { return ShapeKind::Box; }
};

}  // namespace bl
