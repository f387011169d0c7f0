/*
 * Follows the primary pointer from landing through the slop wait to dragging, and writes its
 * motion to the axes of the pads that took the press.
 */
#include "platform/input/touch_drag.h"

#include <glm/geometric.hpp>

#include "platform/input/input.h"

namespace bl {

TouchDrag::TouchDrag()
    : TouchDrag({DragPad{"Mouse X", "Mouse Y", {0.f, 0.f}, {1.f, 1.f}},
                 DragPad{"MouseX", "MouseY", {0.f, 0.f}, {1.f, 1.f}}}) {}

// `owns_` must be declared after `pads_`: its size is read from the member, since the parameter
// has already been moved from.
TouchDrag::TouchDrag(std::vector<DragPad> pads) : pads_(std::move(pads)), owns_(pads_.size(), false) {}

// ---------------------------------------------------------------------------------------------
// update: one frame of the primary pointer.
void TouchDrag::update(Input& input, int screen_width, int screen_height) {
  if (screen_width <= 0 || screen_height <= 0) return;
  const glm::vec2 screen{float(screen_width), float(screen_height)};
  const glm::vec2 pos = input.pointer_position();

  // A press already held when first noticed, say after updates skipped for an empty screen size,
  // also counts as landing.
  if (input.pointer_went_down() || (input.pointer_held() && !pressed_)) {
    pressed_ = true;
    dragging_ = false;
    landed_ = last_ = pos;
    const glm::vec2 at = pos / screen;
    for (std::size_t i = 0; i < pads_.size(); ++i)
      owns_[i] = at.x >= pads_[i].min.x && at.x <= pads_[i].max.x && at.y >= pads_[i].min.y && at.y <= pads_[i].max.y;
  }
  if (!input.pointer_held()) {
    pressed_ = dragging_ = false;
    return;
  }
  if (!dragging_) {
    // `last_` stays at the landing point during this wait, so the first delta covers the whole
    // travel.
    if (glm::length(pos - landed_) < slop * screen.y) return;
    dragging_ = true;
  }
  // With the default scale and a height of 1000, 25 pixels give 25 * 40 / 1000 = 1 unit.
  const glm::vec2 delta = (pos - last_) * (units_per_screen_height / screen.y);
  last_ = pos;
  if (delta.x == 0.f && delta.y == 0.f) return;
  for (std::size_t i = 0; i < pads_.size(); ++i) {
    if (!owns_[i]) continue;
    input.add_axis_delta(pads_[i].x_axis, delta.x);
    input.add_axis_delta(pads_[i].y_axis, delta.y);
  }
}

}  // namespace bl
