/*
 * Turns an object toward the player's car in the late step.
 */
#include "level/face_target.h"

#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace bl {

void FaceTarget::late_update() {
  Target = engine().find_with_tag("Player");
  if (!Target) return;
  const Vec3 to = Target->position() - object().position();
  // Compares squared length, so the limit is 1e-6 units; normalizing a zero vector would give NaN.
  if (glm::dot(to, to) < 1e-12f) return;  // no direction to face
  object().set_rotation(look_rotation(glm::normalize(to), kUp));
}

}  // namespace bl
