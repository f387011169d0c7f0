// Where the 1280 x 720 reference canvas lies on the screen: its scale (pixels per canvas unit) and
// its centre. The game's canvases are fitted to the screen by Canvas::fit_to_screen; what is drawn
// or tapped outside any canvas (the adverts, in reference units with y down) goes through the same
// frame, read from a canvas of the running scene, so the two never drift apart.
#pragma once
#include <glm/vec2.hpp>

namespace bl {

class Engine;

struct ReferenceFrame {
  float scale = 1.f;
  glm::vec2 centre{640.f, 360.f};  // pixels, origin bottom left

  // Reference units (origin top left, y down) to pixels (origin bottom left), and back.
  glm::vec2 to_pixels(glm::vec2 ref) const;
  glm::vec2 to_reference(glm::vec2 pixels) const;
};

// The frame of the first active canvas of `engine`; with none, the canvases' fit to a screen of
// `width` x `height` pixels (Canvas::scale_for, centred).
ReferenceFrame reference_frame(const Engine& engine, int width, int height);

}  // namespace bl
