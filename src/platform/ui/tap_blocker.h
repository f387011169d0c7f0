// Takes a tap that lands on its object and stops it there, so that a button under or above it in
// the tree is not pressed: a lock icon over a level button is one.
//
// `whole_screen`: it takes every tap on the screen, wherever it lands, in the room above, below
// and beside the reference canvas too, beneath only what lies over it in drawing order. A panel
// that is modal (a level's pause and end panels, a notice) makes one its first child, so its own
// buttons lie over it and everything drawn before it (the HUD) is out of reach until it goes.
#pragma once
#include "platform/core/component.h"

namespace bl {

class TapBlocker final : public Component {
  BL_COMPONENT(TapBlocker)
 public:
  bool whole_screen = false;
};

}  // namespace bl
