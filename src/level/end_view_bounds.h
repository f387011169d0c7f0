// EndViewBounds: keeps the end-of-level view (LoseTransform, which circles the lot once a level
// ends) over the running level's lot and the street round it, never out among the town's houses
// and trees beyond: after its circling step it is drawn in toward the lot until it lies within the
// lot's ground grown by `reach` on every side, keeping its height, and turned to the car again.
// The lot is the ground (child "Ground", its scale the lot's size) of the active child of
// "Levels". With no level running it does nothing.
#pragma once
#include "platform/core/component.h"

namespace bl {

class EndViewBounds final : public Component {
  BL_COMPONENT(EndViewBounds)
 public:
  float reach = 1.5f;  // metres beyond the lot's edge: over its wall and the pavement by it

 protected:
  void late_update() override;
};

}  // namespace bl
