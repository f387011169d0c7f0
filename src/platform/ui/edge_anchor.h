// Keeps a UI object against the top or the bottom of a screen taller than the reference canvas
// (a portrait window or phone): the canvas fits such a screen by its width (canvas.h), which
// leaves room above and below the 1280 x 720 layout, and an anchored object moves out into it by
// that much, so the top bar and the level's clocks sit at the top and the dashboard's pads at the
// bottom, under the thumbs. On a 16:9 or wider screen there is no such room and nothing moves.
//
// The object's position as built is its place on the reference canvas; its parents up to the
// canvas must be unscaled and centred on it (the layout nodes the scenes hang their parts from).
// An object that hangs from an anchored one moves with it; an edge of the opposite sign puts it
// back where it was built (a panel centred on the screen that hangs from the clock box).
#pragma once
#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace bl {

class EdgeAnchor final : public Component {
  BL_COMPONENT(EdgeAnchor)
 public:
  float edge = 0.f;  // +1 keeps to the top, -1 to the bottom

  // Canvas units free above (and below) the reference canvas on a screen of `width` x `height`.
  static float room_above(int width, int height);

 protected:
  void awake() override;
  void on_enable() override;
  void update() override;

 private:
  void place();
  glm::vec3 base_{0.f};
};

}  // namespace bl
