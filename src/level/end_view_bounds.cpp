#include "level/end_view_bounds.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace bl {

void EndViewBounds::late_update() {
  const Object* levels = engine().find_path("Levels");
  const Object* ground = nullptr;
  if (levels)
    for (const Object* level : levels->children())
      if (level->active_in_hierarchy()) {
        ground = level->find_child("Ground");
        break;
      }
  if (!ground) return;
  // The lot's rectangle in its own axes (the ground is level, perhaps turned).
  const glm::mat4 m = ground->world_matrix();
  const Vec3 centre{m[3]};
  const Vec3 ax = Vec3(m[0]), az = Vec3(m[2]);
  const float half_x = glm::length(ax) * 0.5f + reach, half_z = glm::length(az) * 0.5f + reach;
  if (half_x <= 0.f || half_z <= 0.f) return;
  const Vec3 ux = glm::normalize(Vec3(ax.x, 0.f, ax.z)), uz = glm::normalize(Vec3(az.x, 0.f, az.z));
  const Vec3 at = object().position();
  const Vec3 off{at.x - centre.x, 0.f, at.z - centre.z};
  const float x = glm::dot(off, ux), z = glm::dot(off, uz);
  // Drawn straight in toward the middle, so the circling keeps its course at the new radius.
  const float scale = std::min({1.f, half_x / std::max(std::abs(x), 1e-4f), half_z / std::max(std::abs(z), 1e-4f)});
  if (scale >= 1.f) return;
  object().set_position({centre.x + off.x * scale, at.y, centre.z + off.z * scale});
  if (const Object* car = engine().find_with_tag("Player")) {
    const Vec3 to = car->position() - object().position();
    if (glm::dot(to, to) > 1e-12f) object().set_rotation(look_rotation(glm::normalize(to), kUp));
  }
}

}  // namespace bl
