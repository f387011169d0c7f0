/*
 * Shifts an object from its built position by the free room, recomputed at every update.
 */
#include "platform/ui/edge_anchor.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/canvas.h"

namespace bl {

float EdgeAnchor::room_above(int width, int height) {
  if (width <= 0 || height <= 0) return 0.f;
  // At 1024 x 768 the scale is 0.8, so the screen is 960 units high and (960 - 720) / 2 = 120 are
  // free.
  const float canvas_height = float(height) / Canvas::scale_for(width, height);
  return std::max(0.f, (canvas_height - Canvas::kReferenceHeight) * 0.5f);
}

void EdgeAnchor::awake() { base_ = object().local_position(); }

void EdgeAnchor::on_enable() { place(); }

void EdgeAnchor::update() { place(); }

void EdgeAnchor::place() {
  const float lift = edge * room_above(engine().app().screen_width(), engine().app().screen_height());
  // Measured from the built position, so repeated calls do not add up.
  const glm::vec3 at{base_.x, base_.y + lift, base_.z};
  if (object().local_position() != at) object().set_local_position(at);
}

}  // namespace bl
