#include "platform/ui/keep_clear.h"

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

void KeepClear::awake() { base_ = object().local_position(); }

void KeepClear::on_enable() { place(); }

void KeepClear::update() { place(); }

void KeepClear::place() {
  if (!Of) return;
  // A row of buttons grows about its middle: the tallest growth, halved, is how far its edges moved.
  float own = growth(object());
  for (const Object* child : object().children()) own = std::max(own, growth(*child));
  const glm::vec3 at{base_.x, base_.y + side * (growth(*Of) * reach + own * 0.5f), base_.z};
  if (object().local_position() != at) object().set_local_position(at);
}

}  // namespace bl
