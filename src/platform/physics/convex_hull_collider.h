// The convex hull of `points` (object space, offset by `center`, scaled per axis). Fewer than
// four points, or points that span no volume, give no shape: the collider is logged and left out.
#pragma once
#include <vector>

#include "platform/physics/collider.h"

namespace bl {

class ConvexHullCollider final : public Collider {
  BL_COMPONENT(ConvexHullCollider)
 public:
  std::vector<Vec3> points;
  ShapeKind shape_kind() const override { return ShapeKind::ConvexHull; }
};

}  // namespace bl
