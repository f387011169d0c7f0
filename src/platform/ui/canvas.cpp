/*
 * Refits the canvas to the screen on waking and at every update, so a resized window needs no
 * event.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace bl {

float Canvas::scale_for(int width, int height) {
  if (width <= 0 || height <= 0) return 1.f;
  // The smaller ratio wins: 1024 x 768 gives min(0.8, 1.07) = 0.8, so the width fills and height
  // is left over.
  return std::min(float(width) / kReferenceWidth, float(height) / kReferenceHeight);
}

void Canvas::fit_to_screen(int width, int height) {
  scale_ = scale_for(width, height);
  object().set_local_scale({scale_, scale_, 1.f});
  object().set_local_position({width * 0.5f, height * 0.5f, 0.f});
}

void Canvas::awake() { fit_to_screen(engine().app().screen_width(), engine().app().screen_height()); }

void Canvas::update() { fit_to_screen(engine().app().screen_width(), engine().app().screen_height()); }

}  // namespace bl
