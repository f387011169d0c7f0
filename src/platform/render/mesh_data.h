// A mesh as the CPU holds it: triangles of vertices that carry their own colour and surface, so
// one mesh can hold a painted body, tinted glass and lit lamps and still be one draw.
//
// Colour: the drawn colour is rgb x (the material's colour where `paint` is 1, white where it is
// 0), so painted parts take the material and the rest keeps its own colour.
// Surface: gloss 0 (matte) .. 1 (clear coat), emissive 0 .. 1 (a lamp), grain 0 .. 1 (how much of
// the world-space noise of asphalt or concrete shows).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace bl {

struct MeshVertex {
  glm::vec3 position{0.f};
  glm::vec3 normal{0.f, 1.f, 0.f};
  glm::vec3 color{1.f};
  float paint = 0.f;
  glm::vec2 uv{0.f};
  float gloss = 0.f;
  float emissive = 0.f;
  float grain = 0.f;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles; cross(b - a, c - a) points outwards
  glm::vec3 min{0.f};                  // bounds, for culling and the shadow's reach
  glm::vec3 max{0.f};
  // False for what lies flat on the ground (the lot, the showroom floor, painted markings): with
  // nothing beneath it there is nothing for it to shade, and left out of the shadow map it spares
  // the pass its largest surfaces.
  bool casts_shadow = true;
  // True for a polished floor: what stands on it is drawn mirrored beneath it first, and the
  // floor laid over that mirror image partly see-through, a soft reflection.
  bool reflects = false;
  // The library's name for a simpler stand-in of the same shape (its bevels cut square), drawn
  // where this mesh is too small on screen for its bevels to show; empty for none.
  std::string stand_in;
  // Decoration far enough out that no shadow can reach it: the triangles from index
  // `sunlit_from` on (none where it is the index count) lie wholly outside the rectangle of half
  // sizes `shade_reach` (x, z) round the mesh's origin, so while every shadow cast falls within
  // that rectangle they are lit without reading the shadow map.
  std::size_t sunlit_from = ~std::size_t(0);
  glm::vec2 shade_reach{0.f};
};

}  // namespace bl
