/*
 * Switches a mesh on or off each late update by its squared distance from the main camera.
 */
#include "level/near_camera_hide.h"

#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace bl {

void NearCameraHide::late_update() {
  MeshRenderer* look = object().get<MeshRenderer>();
  if (!look) return;
  const Camera* camera = Camera::main(engine());
  // With no main camera, the huge gap keeps the mesh drawn.
  const Vec3 apart = camera ? camera->object().position() - object().position() : Vec3(1e6f);
  look->set_enabled(glm::dot(apart, apart) > distance * distance);
}

}  // namespace bl
