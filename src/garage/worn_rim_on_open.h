// WornRimOnOpen: the rim panel opens on the rim the car wears. Without it the panel would show
// the slider, the name and the price of whatever rim was last previewed (and given up with Back)
// while the car on show wears its saved one. Put it on the rim panel; each time the panel opens
// the slider moves to the saved rim, which previews it (so the customiser's RimIndex, the shop's
// price and the readout all follow).
#pragma once
#include "platform/core/component.h"

namespace bl {

class Slider;

class WornRimOnOpen final : public Component {
  BL_COMPONENT(WornRimOnOpen)
 public:
  Slider* RimSlider = nullptr;

 protected:
  void on_enable() override;
};

}  // namespace bl
