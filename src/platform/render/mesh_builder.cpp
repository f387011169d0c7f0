/*
 * Turns solid shapes into one indexed triangle list with flat normals. Boxes, lofts, cylinders,
 * cones and discs all break down into quads and triangles, and every face ends in triangle(),
 * which fixes the winding and hands three corners to push(). The corners take whatever `surface`
 * holds at that moment, so it must be set before the shape it is meant for. While shapes are added
 * each corner is a vertex of its own; finish() merges equal ones, measures the bounds and empties
 * the builder.
 */
#include "platform/render/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include <glm/geometric.hpp>

namespace bl {

namespace {
constexpr float kPi = 3.14159265f;

glm::vec3 centroid(const std::vector<glm::vec3>& ring) {
  glm::vec3 c{0.f};
  for (const glm::vec3& p : ring) c += p;
  // An empty ring gives the origin rather than a division by zero.
  return ring.empty() ? c : c / float(ring.size());
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Faces.
void MeshBuilder::push(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
  MeshVertex v;
  v.position = p;
  v.normal = n;
  v.color = surface.color;
  v.paint = surface.paint;
  v.uv = uv;
  v.gloss = surface.gloss;
  v.emissive = surface.emissive;
  v.grain = surface.grain;
  // The index is the vertex count before the vertex goes in, so it must be taken ahead of the
  // push_back.
  mesh_.indices.push_back(std::uint32_t(mesh_.vertices.size()));
  mesh_.vertices.push_back(v);
}

void MeshBuilder::triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 out) {
  glm::vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  if (len < 1e-9f) return;  // degenerate: nothing to see
  n /= len;
  // Only the sign of the dot product counts, so `out` may have any length and need only lie on the
  // right side of the face. Swapping b and c turns the winding, and n is negated with it so that
  // cross(b - a, c - a) still agrees with the stored normal.
  if (glm::dot(n, out) < 0.f) {
    std::swap(b, c);
    n = -n;
  }
  // Texture coordinates from the face's dominant plane, enough for body finishes and decals. A
  // texture's first row is its top, so v runs down the face.
  const glm::vec3 an = glm::abs(n);
  const auto uv_of = [&](glm::vec3 p) -> glm::vec2 {
    // The half added centres the mapping on a unit shape: on a face along z, the corner x = -0.5,
    // y = 0.5 gets (0, 0) and x = 0.5, y = -0.5 gets (1, 1). Larger shapes run outside 0..1.
    if (an.x >= an.y && an.x >= an.z) return {p.z + 0.5f, 0.5f - p.y};
    if (an.y >= an.z) return {p.x + 0.5f, 0.5f - p.z};
    return {p.x + 0.5f, 0.5f - p.y};
  };
  push(a, n, uv_of(a));
  push(b, n, uv_of(b));
  push(c, n, uv_of(c));
}

// The corners must go round the edge in turn, either way, since both triangles share the diagonal
// a-c. If two neighbouring corners coincide, the triangle without area is dropped and the other
// stays.
void MeshBuilder::quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 out) {
  triangle(a, b, c, out);
  triangle(a, c, d, out);
}

void MeshBuilder::box(glm::vec3 c, glm::vec3 h, bool bottom) {
  const glm::vec3 p[8] = {c + glm::vec3(-h.x, -h.y, -h.z), c + glm::vec3(h.x, -h.y, -h.z),
                          c + glm::vec3(h.x, h.y, -h.z),   c + glm::vec3(-h.x, h.y, -h.z),
                          c + glm::vec3(-h.x, -h.y, h.z),  c + glm::vec3(h.x, -h.y, h.z),
                          c + glm::vec3(h.x, h.y, h.z),    c + glm::vec3(-h.x, h.y, h.z)};
  quad(p[0], p[1], p[2], p[3], {0, 0, -1});
  quad(p[4], p[5], p[6], p[7], {0, 0, 1});
  quad(p[0], p[3], p[7], p[4], {-1, 0, 0});
  quad(p[1], p[2], p[6], p[5], {1, 0, 0});
  quad(p[3], p[2], p[6], p[7], {0, 1, 0});
  if (bottom) quad(p[0], p[1], p[5], p[4], {0, -1, 0});
}

void MeshBuilder::bevel_box(glm::vec3 c, glm::vec3 h, float b) {
  if (sharp_edges) {
    box(c, h);
    return;
  }
  // Keeping b below h.z leaves the two middle rings in order along z.
  b = std::min({b, h.x * 0.9f, h.y * 0.9f, h.z * 0.9f});
  // A loft of four rings along z: the front and back rings are inset by the bevel.
  const auto ring = [&](float z, float inset) {
    const float x = h.x - inset, y = h.y - inset;
    return std::vector<glm::vec3>{c + glm::vec3(-x + b, -y, z), c + glm::vec3(x - b, -y, z),
                                  c + glm::vec3(x, -y + b, z),  c + glm::vec3(x, y - b, z),
                                  c + glm::vec3(x - b, y, z),   c + glm::vec3(-x + b, y, z),
                                  c + glm::vec3(-x, y - b, z),  c + glm::vec3(-x, -y + b, z)};
  };
  // With a half of 0.5 and a bevel of 0.12, the middle rings reach 0.5 at z = -0.38 and 0.38, and
  // the end rings reach 0.38 at z = -0.5 and 0.5; the slope between them is the bevel.
  const std::vector<glm::vec3> rings[] = {ring(-h.z, b), ring(-h.z + b, 0.f), ring(h.z - b, 0.f), ring(h.z, b)};
  loft(rings, true, true);
}

void MeshBuilder::loft(std::span<const std::vector<glm::vec3>> rings, bool cap_first, bool cap_last) {
  for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
    const auto& a = rings[r];
    const auto& b = rings[r + 1];
    const glm::vec3 mid = (centroid(a) + centroid(b)) * 0.5f;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
      // j wraps by the size of `a` but indexes `b` as well, so neighbouring rings need the same
      // number of points, listed from the same starting corner.
      const std::size_t j = (i + 1) % a.size();
      const glm::vec3 face_mid = (a[i] + a[j] + b[i] + b[j]) * 0.25f;
      // Outwards is from the middle of the two rings' centres to the middle of the face, which
      // holds for rings that bulge around their centre.
      quad(a[i], a[j], b[j], b[i], face_mid - mid);
    }
  }
  const auto cap = [&](const std::vector<glm::vec3>& ring, glm::vec3 out) {
    const glm::vec3 c = centroid(ring);
    for (std::size_t i = 0; i < ring.size(); ++i) triangle(c, ring[i], ring[(i + 1) % ring.size()], out);
  };
  if (rings.size() >= 2) {
    // An end cap faces away from the neighbouring ring's centre, so the two centres must differ
    // for the hint to have a direction.
    if (cap_first) cap(rings.front(), centroid(rings.front()) - centroid(rings[1]));
    if (cap_last) cap(rings.back(), centroid(rings.back()) - centroid(rings[rings.size() - 2]));
  }
}

void MeshBuilder::cylinder_x(glm::vec3 c, float r, float x0, float x1, int segments, bool smooth, bool caps) {
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2.f * kPi * float(i) / float(segments), a1 = 2.f * kPi * float(i + 1) / float(segments);
    const glm::vec3 d0{0.f, std::cos(a0), std::sin(a0)}, d1{0.f, std::cos(a1), std::sin(a1)};
    const glm::vec3 p00 = c + glm::vec3(x0, 0, 0) + d0 * r, p01 = c + glm::vec3(x0, 0, 0) + d1 * r;
    const glm::vec3 p10 = c + glm::vec3(x1, 0, 0) + d0 * r, p11 = c + glm::vec3(x1, 0, 0) + d1 * r;
    if (smooth) {
      // Radial normals: a round tyre with a few faces.
      const std::size_t first = mesh_.vertices.size();
      quad(p00, p01, p11, p10, d0 + d1);
      // Only the vertices this quad just added are changed. Winding was already settled from the
      // flat normal; dropping x leaves the direction straight out from the axis, so neighbouring
      // faces get the same normal at a shared edge.
      for (std::size_t k = first; k < mesh_.vertices.size(); ++k) {
        glm::vec3 rel = mesh_.vertices[k].position - c;
        rel.x = 0.f;
        mesh_.vertices[k].normal = glm::normalize(rel);
      }
    } else {
      quad(p00, p01, p11, p10, d0 + d1);
    }
  }
  if (caps) {
    // x0 and x1 may come in either order; min and max make each cap face away from the cylinder.
    disc_x(c + glm::vec3(std::min(x0, x1), 0, 0), r, -1.f, segments);
    disc_x(c + glm::vec3(std::max(x0, x1), 0, 0), r, 1.f, segments);
  }
}

// y0 and y1 count from `base`: with base.y = -0.5, a y0 of 0.85 puts the lower ring at 0.35. The
// lower end is never capped.
void MeshBuilder::cone_y(glm::vec3 base, float r0, float r1, float y0, float y1, int segments, bool cap_top) {
  const glm::vec3 axis_mid = base + glm::vec3(0.f, (y0 + y1) * 0.5f, 0.f);
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2.f * kPi * float(i) / float(segments), a1 = 2.f * kPi * float(i + 1) / float(segments);
    const glm::vec3 d0{std::cos(a0), 0.f, std::sin(a0)}, d1{std::cos(a1), 0.f, std::sin(a1)};
    const glm::vec3 p00 = base + glm::vec3(0, y0, 0) + d0 * r0, p01 = base + glm::vec3(0, y0, 0) + d1 * r0;
    const glm::vec3 p10 = base + glm::vec3(0, y1, 0) + d0 * r1, p11 = base + glm::vec3(0, y1, 0) + d1 * r1;
    const glm::vec3 out = (p00 + p01 + p10 + p11) * 0.25f - axis_mid;
    // At a radius of about zero the upper ring is a single point, so one triangle per segment
    // closes the side and there is no top to cap.
    if (r1 > 1e-5f) quad(p00, p01, p11, p10, out);
    else triangle(p00, p01, p10, out);
    if (cap_top && r1 > 1e-5f) triangle(base + glm::vec3(0, y1, 0), p10, p11, {0, 1, 0});
  }
}

void MeshBuilder::disc_x(glm::vec3 c, float r, float facing, int segments) {
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2.f * kPi * float(i) / float(segments), a1 = 2.f * kPi * float(i + 1) / float(segments);
    triangle(c, c + glm::vec3(0.f, std::cos(a0), std::sin(a0)) * r, c + glm::vec3(0.f, std::cos(a1), std::sin(a1)) * r,
             {facing, 0.f, 0.f});
  }
}

// Opposite corners may be given in any order, because the upward hint settles the winding.
void MeshBuilder::floor_rect(float x0, float z0, float x1, float z1, float y) {
  quad({x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, {0.f, 1.f, 0.f});
}

// Corners that faces share with the same normal, colour and surface become one vertex (the two
// triangles of a quad, a smooth tyre's sides): the same triangles from fewer vertices, so a GL
// shades each corner once and holds a third less.
void MeshBuilder::share_corners() {
  std::unordered_map<std::string_view, std::uint32_t> seen;
  seen.reserve(mesh_.vertices.size());
  std::vector<MeshVertex> kept;
  kept.reserve(mesh_.vertices.size());
  for (std::uint32_t& index : mesh_.indices) {
    const MeshVertex& v = mesh_.vertices[index];
    // The key is the vertex's raw bytes, so corners merge only when every field, uv included, is
    // the same bit for bit. MeshVertex is all floats without padding; padding bytes could keep
    // equal corners apart. The views point into mesh_.vertices, which must stay unchanged until
    // the loop is done.
    const std::string_view key(reinterpret_cast<const char*>(&v), sizeof(MeshVertex));
    const auto [it, added] = seen.try_emplace(key, std::uint32_t(kept.size()));
    if (added) kept.push_back(v);
    index = it->second;
  }
  mesh_.vertices = std::move(kept);
}

MeshData MeshBuilder::finish() {
  // Merging works on mesh_, so it comes before the move. Resetting mesh_ afterwards lets the
  // builder start another mesh, though `surface` and `sharp_edges` keep their values.
  share_corners();
  MeshData out = std::move(mesh_);
  mesh_ = {};
  if (!out.vertices.empty()) {
    // Starting from a real vertex keeps the origin out of the bounds of a mesh that lies away from
    // it; an empty mesh keeps zero bounds.
    out.min = out.max = out.vertices.front().position;
    for (const MeshVertex& v : out.vertices) {
      out.min = glm::min(out.min, v.position);
      out.max = glm::max(out.max, v.position);
    }
  }
  return out;
}

}  // namespace bl
