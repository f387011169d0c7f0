/*
 * Recomputes an object's height from its laid-out size and the current screen at each fit, so
 * growth never compounds and is undone when the minimum falls.
 */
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
  // 25.4 mm make an inch: at 254 dpi, 9 mm comes to 90 pixels.
  return dpi > 0.f ? kMinMillimetres * dpi / 25.4f : 0.f;
}

float TouchSize::min_height_units(const AppServices& app) {
  const float scale = Canvas::scale_for(app.screen_width(), app.screen_height());
  // At a scale of 2, 90 pixels become 45 units.
  return scale > 0.f ? min_height_px(app) / scale : 0.f;
}

void TouchSize::awake() {
  // Must be read before fit() first overwrites the height, or grown sizes would count as laid out.
  if (const RectLayout* layout = object().get<RectLayout>()) base_size_ = layout->size;
}

void TouchSize::on_enable() { fit(); }

void TouchSize::update() { fit(); }

void TouchSize::fit() {
  RectLayout* layout = object().get<RectLayout>();
  if (!layout) return;
  const float min_units = min_height_units(engine().app());
  // The width is left as it stands: a bar may be stretched across a wide screen (edge_anchor.h).
  const glm::vec2 size{layout->size.x, std::max(base_size_.y, min_units > 0.f ? min_units + padding : 0.f)};
  if (layout->size != size) layout->size = size;
}

}  // namespace bl
