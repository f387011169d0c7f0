// A camera: what the renderer looks through, as data and math only (no GL here, so headless code
// and tests can use it). Looks along its object's forward (+z) with the object's up as up; the
// aspect ratio follows the screen.
//
// Screen points are pixels with the origin at the bottom left, as the input layer reports the
// pointer. A depth is a distance along the camera's forward axis, not along the ray: depth 0 is
// the camera's own plane, so a perspective camera maps every screen point at depth 0 to its own
// position, while an orthographic one maps it onto that plane.
//
// The main camera is the enabled Camera on an active object whose `is_main` is set; without one,
// the first enabled Camera (in the order they were enabled). The level launch switches camera
// components on and off, and the main camera follows.
#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bl {

class Camera final : public Component {
  BL_COMPONENT(Camera)
 public:
  float field_of_view = 60.f;  // vertical, degrees (perspective)
  float near_clip_plane = 0.3f;
  float far_clip_plane = 1000.f;
  bool orthographic = false;
  float orthographic_size = 5.f;  // half the view height in world units (orthographic)
  bool is_main = false;

  // Screen width / height; 1 for a screen with no height.
  float aspect() const;
  // World to camera space, in GL's convention (camera looks down -z).
  glm::mat4 view_matrix() const;
  // Camera space to clip space (GL's -1..1 depth range).
  glm::mat4 projection_matrix() const;

  // The world point at `depth` along forward under `screen_point`.
  Vec3 screen_to_world(glm::vec2 screen_point, float depth) const;
  // Pixels in x and y, depth along forward in z: the inverse of screen_to_world.
  Vec3 world_to_screen(const Vec3& world) const;

  // The engine's main camera (see above), or null when no Camera is enabled.
  static Camera* main(const Engine& engine);

 protected:
  void on_enable() override;
  void on_disable() override;

 private:
  // Half extents of the view at depth 1 (perspective) or at any depth (orthographic).
  glm::vec2 half_extent() const;
};

}  // namespace bl
