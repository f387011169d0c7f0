// The root of a UI tree. Children are laid out on a 1280 x 720 reference canvas; each frame the
// canvas scales itself to the screen's width, so one canvas unit is screen_width / 1280 pixels and
// world positions under it are screen pixels (origin bottom-left, canvas centre mid-screen).
#pragma once
#include <glm/vec2.hpp>

#include "platform/core/component.h"

namespace bl {

class Canvas final : public Component {
  BL_COMPONENT(Canvas)
 public:
  static constexpr float kReferenceWidth = 1280.f;
  static constexpr float kReferenceHeight = 720.f;

  int sort_order = 0;  // higher draws on top

  // Scale and place the canvas for a screen of `width` x `height` pixels.
  void fit_to_screen(int width, int height);
  float scale() const { return scale_; }

 protected:
  void awake() override;
  void update() override;

 private:
  float scale_ = 1.f;
};

}  // namespace bl
