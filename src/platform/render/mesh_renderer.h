// What the scene holds for drawing: a mesh from the mesh library by name, drawn with a material.
// Data only, so headless runs keep the look of the game (and `dump` can show it) without any GL;
// the window's renderer draws every active MeshRenderer. Game code changes only the material:
// the bay marker's colour, the car body's paint and texture.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/ui/color.h"

namespace bl {

struct Material {
  Color color = kWhite;
  std::string main_texture;  // a name in the TextureTable; empty draws the colour alone
  friend bool operator==(const Material&, const Material&) = default;
};

class MeshRenderer final : public Component {
  BL_COMPONENT(MeshRenderer)
 public:
  std::string mesh;  // a name in the mesh library ("car_body:3", "cone", "bay_marker", ...)
  Material material;
};

}  // namespace bl
