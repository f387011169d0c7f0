/*
 * Drags an object by the gap between the world point stored at the press and the one now under the
 * pointer, measured afresh through the main camera each frame.
 */
#include "garage/panning.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"

namespace bl {

void Panning::update() {
  const Camera* camera = Camera::main(engine());
  if (!camera) return;
  const Input& in = input_of(engine());
  if (in.pointer_went_down()) {
    TouchStart = camera->screen_to_world(in.pointer_position(), 0.f);
    touch_seen_ = true;
  }
  if (!in.pointer_held()) {
    touch_seen_ = false;
    return;
  }
  if (!touch_seen_) return;
  const Vec3 now = camera->screen_to_world(in.pointer_position(), 0.f);
  // A press at x 5 with the pointer now over x 3 moves the object by +2.
  object().set_position(object().position() + TouchStart - now);
}

}  // namespace bl
