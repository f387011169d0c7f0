// Builds meshes from flat-shaded faces, the stylised low-poly look of the game. Every face is
// given with a hint of which way is out, so the builder orders its corners itself and no
// caller has to think about winding.
#pragma once
#include <span>
#include <vector>

#include "platform/render/mesh_data.h"

namespace bl {

// How the next faces look (see mesh_data.h).
struct Surface {
  glm::vec3 color{1.f};
  float paint = 0.f;
  float gloss = 0.f;
  float emissive = 0.f;
  float grain = 0.f;
};

class MeshBuilder {
 public:
  Surface surface;
  // Bevelled boxes come out as plain boxes: for a stand-in whose bevels would be under a pixel.
  bool sharp_edges = false;

  void triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 out);
  void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 out);
  // An axis-aligned box; `faces` leaves out the bottom when false for bottom.
  void box(glm::vec3 center, glm::vec3 half, bool bottom = true);
  // A box with its edges cut at 45 degrees by `bevel` (absolute units, less than every half).
  void bevel_box(glm::vec3 center, glm::vec3 half, float bevel);
  // Rings of equal size joined face to face; each ring's own centre tells which way is out.
  void loft(std::span<const std::vector<glm::vec3>> rings, bool cap_first, bool cap_last);
  // A cylinder along x from x0 to x1; smooth sides when `smooth`.
  void cylinder_x(glm::vec3 center, float radius, float x0, float x1, int segments, bool smooth, bool caps);
  // A cylinder or cone along y from y0 (radius r0) to y1 (radius r1).
  void cone_y(glm::vec3 base, float r0, float r1, float y0, float y1, int segments, bool cap_top);
  // A flat disc facing +x or -x (`facing` the sign).
  void disc_x(glm::vec3 center, float radius, float facing, int segments);
  // A flat quad on the plane y = `y`, facing up.
  void floor_rect(float x0, float z0, float x1, float z1, float y);

  // The indices given so far: where the faces that come next begin.
  std::size_t index_count() const { return mesh_.indices.size(); }

  MeshData finish();

 private:
  void push(glm::vec3 p, glm::vec3 n, glm::vec2 uv);
  void share_corners();
  MeshData mesh_;
};

}  // namespace bl
