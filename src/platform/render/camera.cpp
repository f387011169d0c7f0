#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace bl {

namespace {
// Every enabled camera of every engine, in enable order. Main thread only, like the engine.
// A camera leaves it in on_disable, which the engine also delivers on deactivation and destroy,
// so no entry outlives its component.
std::vector<Camera*>& enabled_cameras() {
  static std::vector<Camera*> list;
  return list;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Registry of enabled cameras.
void Camera::on_enable() { enabled_cameras().push_back(this); }

void Camera::on_disable() {
  auto& list = enabled_cameras();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Camera* Camera::main(const Engine& engine) {
  Camera* first = nullptr;
  for (Camera* c : enabled_cameras()) {
    if (&c->engine() != &engine) continue;
    if (c->is_main) return c;
    if (!first) first = c;
  }
  return first;
}

// ---------------------------------------------------------------------------------------------
// Projection.
float Camera::aspect() const {
  const AppServices& app = engine().app();
  return app.screen_height() > 0 ? float(app.screen_width()) / float(app.screen_height()) : 1.f;
}

glm::vec2 Camera::half_extent() const {
  const float half_h = orthographic ? orthographic_size : std::tan(glm::radians(field_of_view) * 0.5f);
  return {half_h * aspect(), half_h};
}

glm::mat4 Camera::view_matrix() const {
  // The game's camera looks along +z; GL's along -z. Flipping z turns one into the other.
  const glm::mat4 world = glm::translate(glm::mat4(1.f), object().position()) * glm::mat4_cast(object().rotation());
  return glm::scale(glm::mat4(1.f), Vec3(1.f, 1.f, -1.f)) * glm::inverse(world);
}

glm::mat4 Camera::projection_matrix() const {
  if (orthographic) {
    const glm::vec2 h = half_extent();
    return glm::ortho(-h.x, h.x, -h.y, h.y, near_clip_plane, far_clip_plane);
  }
  return glm::perspective(glm::radians(field_of_view), aspect(), near_clip_plane, far_clip_plane);
}

// ---------------------------------------------------------------------------------------------
// Screen and world.
Vec3 Camera::screen_to_world(glm::vec2 screen_point, float depth) const {
  const AppServices& app = engine().app();
  const float w = float(std::max(app.screen_width(), 1));
  const float h = float(std::max(app.screen_height(), 1));
  const glm::vec2 ndc{screen_point.x / w * 2.f - 1.f, screen_point.y / h * 2.f - 1.f};
  const glm::vec2 half = half_extent();
  const float spread = orthographic ? 1.f : depth;  // perspective: the view widens with depth
  const Vec3 local{ndc.x * half.x * spread, ndc.y * half.y * spread, depth};
  return object().position() + object().rotation() * local;
}

Vec3 Camera::world_to_screen(const Vec3& world) const {
  const AppServices& app = engine().app();
  const glm::vec4 clip = projection_matrix() * view_matrix() * glm::vec4(world, 1.f);
  const float depth = glm::dot(world - object().position(), object().forward());
  if (std::abs(clip.w) < 1e-12f) return {0.f, 0.f, depth};  // on the camera's own plane
  const glm::vec2 ndc{clip.x / clip.w, clip.y / clip.w};
  return {(ndc.x + 1.f) * 0.5f * float(app.screen_width()), (ndc.y + 1.f) * 0.5f * float(app.screen_height()),
          depth};
}

}  // namespace bl
