/*
 * Each frame the mesh is enabled if a listed panel is active in the hierarchy; null entries count
 * as closed.
 */
#include "scenes/show_with_panels.h"

#include "platform/core/object.h"
#include "platform/render/mesh_renderer.h"

namespace bl {

void ShowWithPanels::update() {
  MeshRenderer* mesh = object().get<MeshRenderer>();
  if (!mesh) return;
  bool open = false;
  for (const Object* panel : Panels) open = open || (panel && panel->active_in_hierarchy());
  if (mesh->enabled() != open) mesh->set_enabled(open);
}

}  // namespace bl
