/*
 * Shifts the object along its own x and z by the drag, leaving y alone.
 */
#include "garage/pan.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input.h"

namespace bl {

void Pan::update() {
  const Input& in = input_of(engine());
  object().translate_local({in.axis("MouseX"), 0.f, in.axis("MouseY")});
}

}  // namespace bl
