// A sphere of `radius` metres around `center`; scaled by the largest axis of the object's scale.
#pragma once
#include "platform/physics/collider.h"

namespace bl {

class SphereCollider final : public Collider {
  BL_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;
  ShapeKind shape_kind() const override { return ShapeKind::Sphere; }
};

}  // namespace bl
