// A sprite: a rectangle of a texture (by name in the TextureTable) with its pivot, in pixels.
#pragma once
#include <string>

namespace bl {

struct Sprite {
  std::string texture;
  float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
  float pivot_x = 0.f, pivot_y = 0.f;
};

}  // namespace bl
