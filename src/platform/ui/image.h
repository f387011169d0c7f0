// An image: a sprite or texture by name, tinted, optionally filled only in part (a progress bar).
#pragma once
#include <algorithm>
#include <string>

#include "platform/core/component.h"
#include "platform/ui/color.h"
#include "platform/ui/star_gauge.h"

namespace bl {

enum class FillMethod { None, Horizontal, Vertical, Radial };

class Image final : public Component {
  BL_COMPONENT(Image)
 public:
  std::string sprite;  // content name; empty draws a plain rectangle in `color`
  Color color = kWhite;
  FillMethod fill_method = FillMethod::None;
  bool raycast_target = true;  // blocks taps to what lies under it (lock icons over level buttons)
  // A two-tone rim, dark outside and light inside, so a see-through plain rectangle (a HUD pad)
  // keeps its shape over light pavement and dark asphalt alike.
  bool rim = false;
  StarMarks star_marks;        // the "stars" sprite: where its stars are earned (star_gauge.h)

  float fill_amount() const { return fill_amount_; }
  // Kept within 0..1 whatever the caller passes (NaN counts as 0).
  void set_fill_amount(float f) { fill_amount_ = f >= 0.f ? std::min(f, 1.f) : 0.f; }

 private:
  float fill_amount_ = 1.f;
};

}  // namespace bl
