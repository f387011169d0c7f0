#include "platform/ui/touch_size.h"

#include <algorithm>

#include "platform/core/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_layout.h"

namespace bl {

float TouchSize::min_height_px(const AppServices& app) {
  const float dpi = app.screen_dpi();
  return dpi > 0.f ? kMinMillimetres * dpi / 25.4f : 0.f;
}

void TouchSize::awake() {
  if (const RectLayout* layout = object().get<RectLayout>()) base_size_ = layout->size;
}

void TouchSize::on_enable() { fit(); }

void TouchSize::update() { fit(); }

void TouchSize::fit() {
  RectLayout* layout = object().get<RectLayout>();
  if (!layout) return;
  const AppServices& app = engine().app();
  const float scale = Canvas::scale_for(app.screen_width(), app.screen_height());
  const float min_units = scale > 0.f ? min_height_px(app) / scale : 0.f;
  const glm::vec2 size{base_size_.x, std::max(base_size_.y, min_units)};
  if (layout->size != size) layout->size = size;
}

}  // namespace bl
