#include "platform/ui/under_bar.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/touch_size.h"

namespace bl {

namespace {

// Canvas units `o` stands taller than laid out, from its TouchSize.
float growth(const Object& o) {
  const TouchSize* touch = o.get<TouchSize>();
  const RectLayout* layout = o.get<RectLayout>();
  return touch && layout ? std::max(0.f, layout->size.y - touch->base_size().y) : 0.f;
}

}  // namespace

void UnderBar::awake() { base_ = object().local_position(); }

void UnderBar::on_enable() { place(); }

void UnderBar::update() { place(); }

void UnderBar::place() {
  if (!Bar) return;
  // A row of buttons grows about its middle: the tallest growth, halved, is how far its tops rose.
  float own = growth(object());
  for (const Object* child : object().children()) own = std::max(own, growth(*child));
  const glm::vec3 at{base_.x, base_.y - growth(*Bar) - own * 0.5f, base_.z};
  if (object().local_position() != at) object().set_local_position(at);
}

}  // namespace bl
