#include "platform/ui/edge_anchor.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/rect_layout.h"

namespace bl {

float EdgeAnchor::room_above(int width, int height) {
  if (width <= 0 || height <= 0) return 0.f;
  // At 1024 x 768 the scale is 0.8, so the screen is 960 units high and (960 - 720) / 2 = 120 are
  // free.
  const float canvas_height = float(height) / Canvas::scale_for(width, height);
  return std::max(0.f, (canvas_height - Canvas::kReferenceHeight) * 0.5f);
}

float EdgeAnchor::room_beside(int width, int height) {
  if (width <= 0 || height <= 0) return 0.f;
  const float canvas_width = float(width) / Canvas::scale_for(width, height);
  return std::max(0.f, (canvas_width - Canvas::kReferenceWidth) * 0.5f);
}

bool EdgeAnchor::reaches_beside(const Object& o) {
  const EdgeAnchor* a = o.get<EdgeAnchor>();
  return a && a->enabled() && (a->side != 0.f || a->stretch);
}

void EdgeAnchor::awake() {
  base_ = object().local_position();
  if (const RectLayout* layout = object().get<RectLayout>()) base_size_ = layout->size;
}

void EdgeAnchor::on_enable() { place(); }

void EdgeAnchor::update() { place(); }

void EdgeAnchor::place() {
  const AppServices& app = engine().app();
  const int w = app.screen_width(), h = app.screen_height();
  const float scale = Canvas::scale_for(w, h);
  // The safe margin comes out of the room at the ends of the long side, the same for every object
  // kept there, so what stands side by side (the pads, the pause and view buttons) stays apart.
  const float margin = scale > 0.f ? app.safe_margin_px() / scale : 0.f;
  const float beside = room_beside(w, h), above = room_above(w, h);
  const float out_beside = std::max(0.f, beside - (w >= h ? margin : 0.f));
  const float out_above = std::max(0.f, above - (w >= h ? 0.f : margin));
  if (stretch) {
    if (RectLayout* layout = object().get<RectLayout>()) {
      // The height is left as it stands: a bar may grow to hold touch-sized buttons (touch_size.h).
      const glm::vec2 size{base_size_.x + 2.f * beside, layout->size.y};
      if (layout->size != size) layout->size = size;
    }
  }
  glm::vec3 at{base_.x + side * out_beside, base_.y + edge * out_above, base_.z};
  if (object().local_position() != at) object().set_local_position(at);
  if (edge == 0.f && side == 0.f) return;

  // Whole on the screen: a button grown to its touch size may reach past the edge it keeps to.
  const auto rect = screen_rect(object());
  if (!rect || scale <= 0.f) return;
  const float clear = inset * scale;
  glm::vec2 push{0.f};
  if (side > 0.f && rect->max.x > float(w) - clear) push.x = float(w) - clear - rect->max.x;
  if (side < 0.f && rect->min.x < clear) push.x = clear - rect->min.x;
  if (edge > 0.f && rect->max.y > float(h) - clear) push.y = float(h) - clear - rect->max.y;
  if (edge < 0.f && rect->min.y < clear) push.y = clear - rect->min.y;
  if (push == glm::vec2(0.f)) return;
  at += glm::vec3(push / scale, 0.f);
  object().set_local_position(at);
}

}  // namespace bl
