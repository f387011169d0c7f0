// Tyres and rims, in metres around the wheel's centre, axle along x. A rim's face is on the
// outer side: +x for the right-hand wheels, -x for the left.
#include <cmath>

#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_generators.h"

namespace bl::meshgen {

namespace {
constexpr float kTau = 6.2831853f;
constexpr glm::vec3 kRubber{0.045f, 0.045f, 0.05f};
constexpr glm::vec3 kAlloy{0.72f, 0.73f, 0.76f};
constexpr glm::vec3 kSteel{0.32f, 0.33f, 0.35f};
}  // namespace

MeshData tyre(float radius, float width) {
  MeshBuilder m;
  m.surface = {kRubber, 0.f, 0.15f, 0.f, 0.f};
  const float hw = width * 0.5f;
  m.cylinder_x({0.f, 0.f, 0.f}, radius, -hw, hw, 20, true, false);
  // Sidewalls: rings from the tread in to the rim's lip.
  const float lip = radius * 0.68f;
  for (float side : {-1.f, 1.f}) {
    for (int i = 0; i < 20; ++i) {
      const float a0 = kTau * float(i) / 20.f, a1 = kTau * float(i + 1) / 20.f;
      const glm::vec3 d0{0.f, std::cos(a0), std::sin(a0)}, d1{0.f, std::cos(a1), std::sin(a1)};
      const glm::vec3 x_out{side * hw, 0.f, 0.f}, x_in{side * hw * 0.85f, 0.f, 0.f};
      m.quad(x_out + d0 * radius * 0.96f, x_out + d1 * radius * 0.96f, x_in + d1 * lip, x_in + d0 * lip, {side, 0.f, 0.f});
    }
  }
  return m.finish();
}

MeshData rim(int spokes, float radius, float width, bool right_side) {
  MeshBuilder m;
  const float s = right_side ? 1.f : -1.f;
  const float face = s * width * 0.42f;
  const float r = radius * 0.68f;
  // The barrel, seen through the spokes.
  m.surface = {kSteel * 0.6f, 0.f, 0.4f, 0.f, 0.f};
  m.disc_x({face - s * width * 0.3f, 0.f, 0.f}, r, s, 16);
  if (spokes <= 0) {
    // A plain steel wheel: a dished disc with holes suggested by dark spots.
    m.surface = {kSteel, 0.f, 0.5f, 0.f, 0.f};
    m.disc_x({face, 0.f, 0.f}, r, s, 20);
    m.surface = {glm::vec3(0.05f), 0.f, 0.f, 0.f, 0.f};
    for (int i = 0; i < 6; ++i) {
      const float a = kTau * float(i) / 6.f;
      m.disc_x({face + s * 0.002f, std::cos(a) * r * 0.55f, std::sin(a) * r * 0.55f}, r * 0.1f, s, 8);
    }
  } else {
    // Spokes from the hub to the lip; many spokes are thinner, as a mesh or twin design is.
    m.surface = {kAlloy, 0.f, 0.9f, 0.f, 0.f};
    const float thick = std::max(0.012f, r * (spokes >= 12 ? 0.9f : 1.6f) / float(spokes + 2));
    for (int i = 0; i < spokes; ++i) {
      const float a = kTau * float(i) / float(spokes);
      const glm::vec3 dir{0.f, std::cos(a), std::sin(a)}, across{0.f, -std::sin(a), std::cos(a)};
      const glm::vec3 in = glm::vec3(face, 0.f, 0.f) + dir * (r * 0.22f);
      const glm::vec3 out = glm::vec3(face - s * width * 0.12f, 0.f, 0.f) + dir * (r * 0.96f);
      const glm::vec3 lift{s * 0.01f, 0.f, 0.f};
      m.quad(in - across * thick, in + across * thick, out + across * thick * 1.4f, out - across * thick * 1.4f, {s, 0, 0});
      m.quad(in - across * thick + lift, in + across * thick + lift, in + across * thick, in - across * thick, dir);
    }
    // The lip.
    for (int i = 0; i < 20; ++i) {
      const float a0 = kTau * float(i) / 20.f, a1 = kTau * float(i + 1) / 20.f;
      const glm::vec3 d0{0.f, std::cos(a0), std::sin(a0)}, d1{0.f, std::cos(a1), std::sin(a1)};
      const glm::vec3 x{face - s * width * 0.12f, 0.f, 0.f};
      m.quad(x + d0 * r, x + d1 * r, x + d1 * (r * 0.92f), x + d0 * (r * 0.92f), {s, 0, 0});
    }
  }
  // The hub and its cap.
  m.surface = {kAlloy * 0.8f, 0.f, 1.f, 0.f, 0.f};
  m.cylinder_x({0.f, 0.f, 0.f}, r * 0.22f, face - s * 0.02f, face + s * 0.012f, 10, false, false);
  m.disc_x({face + s * 0.012f, 0.f, 0.f}, r * 0.22f, s, 10);
  return m.finish();
}

}  // namespace bl::meshgen
