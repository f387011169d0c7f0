// A projector: coloured light thrown onto the ground under its object (the car's neon underglow).
// The component's enabled flag switches it; the material's colour is the glow. Data only, like
// MeshRenderer: the window draws it, headless runs keep it.
#pragma once
#include "platform/core/component.h"
#include "platform/render/mesh_renderer.h"

namespace bl {

class Projector final : public Component {
  BL_COMPONENT(Projector)
 public:
  Material material;
  float size = 3.f;  // the lit patch's half extent on the ground, metres
};

}  // namespace bl
