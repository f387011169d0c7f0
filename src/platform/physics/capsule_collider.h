// A capsule along one of the object's axes (0 x, 1 y, 2 z). `height` is end to end, caps
// included; a height below two radii gives a sphere.
#pragma once
#include "platform/physics/collider.h"

namespace bl {

class CapsuleCollider final : public Collider {
  BL_COMPONENT(CapsuleCollider)
 public:
  float radius = 0.5f;
  float height = 2.f;
  int direction = 1;
  ShapeKind shape_kind() const override { return ShapeKind::Capsule; }
};

}  // namespace bl
