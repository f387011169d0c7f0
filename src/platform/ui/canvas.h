// The root of a UI tree. Children are laid out on a 1280 x 720 reference canvas; each frame the
// canvas scales itself so that the whole reference canvas fits the screen, centred: by the width
// on a screen narrower than 16:9 (4:3, a tall phone), by the height on a wider one (21:9, a
// letterbox-shaped window), so nothing laid out on it is ever cut off. World positions under it
// are screen pixels (origin bottom-left, canvas centre mid-screen).
//
// A canvas with a RectLayout of the reference size covers the reference canvas's width on screen,
// and the screen's whole height (canvas_area, hit_test.h): what its children place beside it (the
// level strip's other pages) is neither drawn nor tapped, though a backdrop the size of the
// reference canvas is stretched over the whole screen. On a tall screen, objects with an
// EdgeAnchor move into the room above and below (edge_anchor.h).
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

  // Pixels per canvas unit on a screen of `width` x `height` pixels.
  static float scale_for(int width, int height);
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
