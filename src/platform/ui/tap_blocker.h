// Takes a tap that lands on its object and stops it there, so that a button under or above it in
// the tree is not pressed: a lock icon over a level button is one.
#pragma once
#include "platform/core/component.h"

namespace bl {

class TapBlocker final : public Component {
  BL_COMPONENT(TapBlocker)
};

}  // namespace bl
