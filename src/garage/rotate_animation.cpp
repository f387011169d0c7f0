/*
 * Adds one fixed turn per update, without scaling by frame time.
 */
#include "garage/rotate_animation.h"

#include "platform/core/object.h"

namespace bl {

void RotateAnimation::update() { object().rotate_local(kForward, Speed); }

}  // namespace bl
