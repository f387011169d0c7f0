/*
 * Converts points between the reference canvas and screen pixels, with y flipped, and finds the
 * scale and centre for it from a live canvas or from the screen size.
 */
#include "platform/ui/reference_frame.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/canvas.h"

namespace bl {

namespace {
constexpr glm::vec2 kHalf{Canvas::kReferenceWidth * 0.5f, Canvas::kReferenceHeight * 0.5f};
}  // namespace

glm::vec2 ReferenceFrame::to_pixels(glm::vec2 ref) const {
  // With the default frame, (0, 0) gives (640 - 640, 360 + 360) = (0, 720), the top left corner.
  return {centre.x + (ref.x - kHalf.x) * scale, centre.y - (ref.y - kHalf.y) * scale};
}

glm::vec2 ReferenceFrame::to_reference(glm::vec2 pixels) const {
  // A scale of 0 would divide by zero, so 1 stands in.
  const float s = scale > 0.f ? scale : 1.f;
  return {kHalf.x + (pixels.x - centre.x) / s, kHalf.y - (pixels.y - centre.y) / s};
}

ReferenceFrame reference_frame(const Engine& engine, int width, int height) {
  for (const Object* root : engine.roots()) {
    const Canvas* canvas = root->get<Canvas>();
    if (!canvas || !root->active_in_hierarchy() || canvas->scale() <= 0.f) continue;
    const auto p = root->position();
    return {canvas->scale(), {p.x, p.y}};
  }
  ReferenceFrame f;
  f.scale = Canvas::scale_for(width, height);
  f.centre = {float(width) * 0.5f, float(height) * 0.5f};
  return f;
}

}  // namespace bl
