// Keeps a UI object against an edge of a screen whose shape differs from the reference canvas's
// 16:9. The canvas fits the screen whole (canvas.h): a taller screen (a portrait window or phone)
// by its width, which leaves room above and below the 1280 x 720 layout; a wider one (a phone's
// 19.5:9 to 21:9) by its height, which leaves room beside it. An object kept to the top or the
// bottom (`edge`) moves out into the room above or below by that much, so the top bar and the
// level's clocks sit at the top and the dashboard's pads at the bottom; one kept to a side
// (`side`) moves out into the room beside, so the pads, the lever and the corner buttons stay
// under the thumbs at a wide screen's edges while the middle keeps its layout. `stretch` widens a
// bar laid out across the canvas (the top bar) across the whole screen instead.
//
// An object kept to an edge also stays whole on the screen (a button grown to its touch size,
// touch_size.h, may reach past it), `inset` canvas units clear of the edges it keeps to (a
// button in the top bar keeps the bar's padding above it). The safe margin at both ends of the screen's long side
// (AppServices::safe_margin_px: a phone's cut-out and rounded corners) comes out of the room it
// moves into, so a wide phone's HUD stands that much further in than its edges, all of it alike.
//
// The object's position as built is its place on the reference canvas; its parents up to the
// canvas must be unscaled and centred on it (the layout nodes the scenes hang their parts from).
// An object that hangs from an anchored one moves with it; an edge or side of the opposite sign
// puts it back where it was built (a panel centred on the screen that hangs from the clock box).
// An object kept to a side is drawn and tapped beside the reference canvas too (hit_test.h).
#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace bl {

class EdgeAnchor final : public Component {
  BL_COMPONENT(EdgeAnchor)
 public:
  float edge = 0.f;  // +1 keeps to the top, -1 to the bottom
  float side = 0.f;  // +1 keeps to the right, -1 to the left
  bool stretch = false;
  float inset = 0.f;  // canvas units kept clear of the edges it keeps to, once grown

  // Canvas units free above (and below) the reference canvas on a screen of `width` x `height`.
  static float room_above(int width, int height);
  // Canvas units free beside it, on each side.
  static float room_beside(int width, int height);
  // True for an object that may lie beside the reference canvas: kept to a side or stretched.
  static bool reaches_beside(const Object& o);

 protected:
  void awake() override;
  void on_enable() override;
  void update() override;

 private:
  void place();
  glm::vec3 base_{0.f};
  glm::vec2 base_size_{0.f};
};

}  // namespace bl
