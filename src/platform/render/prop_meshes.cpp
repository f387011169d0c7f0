// Everything in a lot that is not a car: walls, kerbs, pillars, barriers, bollards, crates, the
// shelter and stalls, cones, the bay's markings, the guide arrow and the showroom floor.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_generators.h"

namespace bl::meshgen {

namespace {
constexpr float kTau = 6.2831853f;
constexpr glm::vec3 kConcrete{0.62f, 0.61f, 0.58f};
constexpr glm::vec3 kAsphalt{0.085f, 0.09f, 0.1f};
constexpr glm::vec3 kLineWhite{0.92f, 0.92f, 0.9f};
constexpr glm::vec3 kLineYellow{0.96f, 0.74f, 0.1f};
constexpr glm::vec3 kHazardYellow{0.95f, 0.72f, 0.08f};
constexpr glm::vec3 kHazardBlack{0.06f, 0.06f, 0.07f};
constexpr glm::vec3 kConeOrange{0.98f, 0.36f, 0.06f};

Surface concrete(float shade = 1.f) { return {kConcrete * shade, 0.f, 0.1f, 0.f, 0.8f}; }

MeshData flat_on_the_ground(MeshData mesh) {
  mesh.casts_shadow = false;
  return mesh;
}
}  // namespace

MeshData unit_box() {
  MeshBuilder m;
  m.surface = {glm::vec3(1.f), 1.f, 0.2f, 0.f, 0.3f};
  m.box({0.f, 0.f, 0.f}, glm::vec3(0.5f));
  return m.finish();
}

MeshData wall() {
  MeshBuilder m;
  m.surface = concrete();
  m.box({0.f, -0.05f, 0.f}, {0.5f, 0.45f, 0.5f}, false);
  // A slightly wider, lighter cap on top.
  m.surface = concrete(1.15f);
  m.box({0.f, 0.45f, 0.f}, {0.5f, 0.05f, 0.5f}, false);
  return m.finish();
}

MeshData kerb() {
  MeshBuilder m;
  m.surface = concrete(1.1f);
  m.bevel_box({0.f, 0.f, 0.f}, glm::vec3(0.5f), 0.12f);
  return m.finish();
}

MeshData pillar() {
  MeshBuilder m;
  m.surface = concrete();
  m.box({0.f, 0.1f, 0.f}, {0.5f, 0.4f, 0.5f}, false);
  // Hazard bands at the foot, where a bumper would meet it.
  for (int i = 0; i < 4; ++i) {
    m.surface = {i % 2 ? kHazardBlack : kHazardYellow, 0.f, 0.3f, 0.f, 0.2f};
    m.box({0.f, -0.5f + 0.05f + 0.1f * float(i), 0.f}, {0.502f, 0.05f, 0.502f}, i == 0);
  }
  return m.finish();
}

MeshData barrier() {
  MeshBuilder m;
  // Red and white blocks on two feet.
  for (int i = 0; i < 6; ++i) {
    m.surface = {i % 2 ? kLineWhite : glm::vec3(0.82f, 0.1f, 0.08f), 0.f, 0.5f, 0.f, 0.f};
    m.box({-0.5f + (float(i) + 0.5f) / 6.f, 0.15f, 0.f}, {0.5f / 6.f, 0.3f, 0.4f});
  }
  m.surface = {glm::vec3(0.2f), 0.f, 0.2f, 0.f, 0.2f};
  for (float x : {-0.35f, 0.35f}) m.box({x, -0.3f, 0.f}, {0.05f, 0.2f, 0.5f});
  return m.finish();
}

MeshData bollard() {
  MeshBuilder m;
  m.surface = {kHazardYellow, 0.f, 0.6f, 0.f, 0.f};
  m.cone_y({0.f, -0.5f, 0.f}, 0.5f, 0.5f, 0.f, 0.85f, 12, false);
  m.cone_y({0.f, -0.5f, 0.f}, 0.5f, 0.25f, 0.85f, 1.f, 12, true);
  m.surface = {kHazardBlack, 0.f, 0.3f, 0.f, 0.f};
  m.cone_y({0.f, -0.5f, 0.f}, 0.505f, 0.505f, 0.6f, 0.7f, 12, false);
  return m.finish();
}

MeshData crate() {
  MeshBuilder m;
  m.surface = {{0.55f, 0.38f, 0.2f}, 0.f, 0.1f, 0.f, 0.5f};
  m.bevel_box({0.f, 0.f, 0.f}, glm::vec3(0.5f), 0.06f);
  m.surface = {{0.36f, 0.24f, 0.12f}, 0.f, 0.1f, 0.f, 0.5f};
  for (float y : {-0.3f, 0.3f}) m.box({0.f, y, 0.f}, {0.505f, 0.04f, 0.505f});
  return m.finish();
}

MeshData shelter() {
  MeshBuilder m;
  m.surface = {glm::vec3(0.3f, 0.32f, 0.35f), 0.f, 0.5f, 0.f, 0.f};
  for (float x : {-0.47f, 0.47f})
    for (float z : {-0.45f, 0.45f}) m.box({x, -0.05f, z}, {0.03f, 0.45f, 0.03f});
  m.surface = {{0.2f, 0.42f, 0.6f}, 0.f, 0.6f, 0.f, 0.f};
  m.box({0.f, 0.45f, 0.f}, {0.5f, 0.05f, 0.5f});
  m.surface = {{0.3f, 0.4f, 0.45f}, 0.f, 1.f, 0.f, 0.f};
  m.box({0.f, 0.f, -0.47f}, {0.46f, 0.38f, 0.01f});
  return m.finish();
}

MeshData stall() {
  MeshBuilder m;
  m.surface = {{0.7f, 0.55f, 0.36f}, 0.f, 0.1f, 0.f, 0.4f};
  m.box({0.f, -0.2f, 0.f}, {0.5f, 0.3f, 0.5f});
  // A striped awning.
  for (int i = 0; i < 8; ++i) {
    m.surface = {i % 2 ? kLineWhite : glm::vec3(0.1f, 0.55f, 0.4f), 0.f, 0.2f, 0.f, 0.f};
    const float x0 = -0.5f + float(i) / 8.f, x1 = x0 + 1.f / 8.f;
    m.quad({x0, 0.5f, -0.5f}, {x1, 0.5f, -0.5f}, {x1, 0.3f, 0.55f}, {x0, 0.3f, 0.55f}, {0, 1, 0.3f});
  }
  for (float x : {-0.48f, 0.48f}) m.box({x, 0.2f, 0.5f}, {0.02f, 0.12f, 0.02f});
  return m.finish();
}

MeshData cone() {
  MeshBuilder m;
  m.surface = {{0.1f, 0.1f, 0.11f}, 0.f, 0.2f, 0.f, 0.f};
  m.box({0.f, -0.48f, 0.f}, {0.5f, 0.02f, 0.5f});
  // Orange with two reflective white bands (they glow a little, as retroreflectors do).
  const float y0 = -0.46f;
  const float bands[] = {0.f, 0.3f, 0.42f, 0.56f, 0.66f, 0.96f};
  const auto radius = [](float t) { return 0.38f - 0.3f * t; };
  for (int i = 0; i + 1 < 6; ++i) {
    const bool white = i == 1 || i == 3;
    m.surface = white ? Surface{kLineWhite, 0.f, 0.7f, 0.25f, 0.f} : Surface{kConeOrange, 0.f, 0.5f, 0.f, 0.f};
    m.cone_y({0.f, y0, 0.f}, radius(bands[i]), radius(bands[i + 1]), bands[i], bands[i + 1], 14, i == 4);
  }
  return m.finish();
}

MeshData bay_marker() {
  // A plate on top of the marker's box: a bright border and a darker fill, both in the
  // material's colour, lit a little from within so the colour reads in sun and shade alike.
  MeshBuilder m;
  const float y = 0.5f, b = 0.07f;
  m.surface = {glm::vec3(0.42f), 1.f, 0.f, 0.2f, 0.f};
  m.floor_rect(-0.5f + b, -0.5f + b, 0.5f - b, 0.5f - b, y);
  m.surface = {glm::vec3(0.9f), 1.f, 0.f, 0.25f, 0.f};
  m.floor_rect(-0.5f, -0.5f, 0.5f, -0.5f + b, y + 0.01f);
  m.floor_rect(-0.5f, 0.5f - b, 0.5f, 0.5f, y + 0.01f);
  m.floor_rect(-0.5f, -0.5f + b, -0.5f + b, 0.5f - b, y + 0.01f);
  m.floor_rect(0.5f - b, -0.5f + b, 0.5f, 0.5f - b, y + 0.01f);
  return flat_on_the_ground(m.finish());
}

MeshData bay_lines(float w, float l) {
  // White lines framing the bay 0.3 m outside its plate, 12 cm wide; the entry (the back, -z)
  // stays open.
  MeshBuilder m;
  m.surface = {kLineWhite, 0.f, 0.2f, 0.f, 0.3f};
  const float x = w * 0.5f + 0.3f, z = l * 0.5f + 0.3f, t = 0.12f, y = 0.012f;
  m.floor_rect(-x - t, -z, -x, z + t, y);
  m.floor_rect(x, -z, x + t, z + t, y);
  m.floor_rect(-x, z, x, z + t, y);
  return flat_on_the_ground(m.finish());
}

MeshData lot(float w, float l) {
  // Unit box stretched to w x 0.1 x l by the ground object; lines are given in metres and
  // divided back into unit space here, so they come out the right width.
  MeshBuilder m;
  m.surface = {kAsphalt, 0.f, 0.05f, 0.f, 1.f};
  m.box({0.f, 0.f, 0.f}, glm::vec3(0.5f), false);
  const float top = 0.5f + 0.01f;
  const auto rect = [&](float x0, float z0, float x1, float z1) { m.floor_rect(x0 / w, z0 / l, x1 / w, z1 / l, top); };
  const float hw = w * 0.5f, hl = l * 0.5f;
  // A yellow edge line one metre in from the kerb, all round.
  m.surface = {kLineYellow, 0.f, 0.2f, 0.f, 0.4f};
  const float e = 1.f, t = 0.15f;
  rect(-hw + e, -hl + e, hw - e, -hl + e + t);
  rect(-hw + e, hl - e - t, hw - e, hl - e);
  rect(-hw + e, -hl + e, -hw + e + t, hl - e);
  rect(hw - e - t, -hl + e, hw - e, hl - e);
  // A dashed white lane line down the middle, and a kerb of concrete round the edge.
  m.surface = {kLineWhite, 0.f, 0.2f, 0.f, 0.4f};
  for (float z = -hl + e + 2.f; z + 2.f < hl - e; z += 4.f) rect(-0.06f, z, 0.06f, z + 2.f);
  return flat_on_the_ground(m.finish());
}

MeshData guide_arrow() {
  // A chunky arrow pointing down, 1.2 m tall, lit from within; two crossed blades so it reads
  // from every side.
  MeshBuilder m;
  m.surface = {{1.f, 0.8f, 0.12f}, 0.f, 0.6f, 0.85f, 0.f};
  for (int blade = 0; blade < 2; ++blade) {
    const auto at = [&](float a, float y) { return blade ? glm::vec3(0.f, y, a) : glm::vec3(a, y, 0.f); };
    const glm::vec3 out = blade ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
    for (float side : {1.f, -1.f}) {
      const glm::vec3 o = out * side;
      const glm::vec3 off = o * 0.04f;
      m.quad(at(-0.14f, 0.f) + off, at(0.14f, 0.f) + off, at(0.14f, 0.6f) + off, at(-0.14f, 0.6f) + off, o);
      m.triangle(at(-0.4f, 0.f) + off, at(0.4f, 0.f) + off, at(0.f, -0.6f) + off, o);
    }
    m.box(at(0.f, 0.3f), blade ? glm::vec3(0.04f, 0.3f, 0.14f) : glm::vec3(0.14f, 0.3f, 0.04f));
  }
  return m.finish();
}

MeshData showroom_floor() {
  // Unit space stretched to the floor's size (16 m): a dark polished hall floor, and in its middle
  // the turntable the car stands on, 5.8 m across the top, a bevelled rim with a lit ring in the
  // accent colour round its foot.
  MeshBuilder m;
  m.surface = {{0.07f, 0.075f, 0.09f}, 0.f, 0.8f, 0.f, 0.f};
  m.box({0.f, 0.f, 0.f}, {2.5f, 0.5f, 2.5f}, false);
  const float top = 0.5f, lift = 0.2f;  // the turntable's top, 2 cm over the floor (0.1 m is 1 here)
  const float r_top = 2.9f / 16.f, r_foot = 3.f / 16.f, r_glow = 3.12f / 16.f;
  constexpr int kSegments = 48;
  for (int i = 0; i < kSegments; ++i) {
    const float a0 = kTau * float(i) / kSegments, a1 = kTau * float(i + 1) / kSegments;
    const glm::vec3 d0{std::cos(a0), 0.f, std::sin(a0)}, d1{std::cos(a1), 0.f, std::sin(a1)};
    const glm::vec3 y_top{0.f, top + lift, 0.f}, y_floor{0.f, top + 0.01f, 0.f};
    // The top: brushed metal, with rings turned in it.
    for (int ring = 0; ring < 3; ++ring) {
      const float r0 = r_top * float(ring) / 3.f, r1 = r_top * float(ring + 1) / 3.f;
      m.surface = {glm::vec3(ring % 2 ? 0.3f : 0.34f), 0.f, 0.85f, 0.f, 0.f};
      if (ring == 0) m.triangle(y_top, y_top + d0 * r1, y_top + d1 * r1, {0, 1, 0});
      else m.quad(y_top + d0 * r0, y_top + d1 * r0, y_top + d1 * r1, y_top + d0 * r1, {0, 1, 0});
    }
    m.surface = {{0.2f, 0.2f, 0.22f}, 0.f, 0.7f, 0.f, 0.f};
    m.quad(y_top + d0 * r_top, y_top + d1 * r_top, y_floor + d1 * r_foot, y_floor + d0 * r_foot, d0 + d1 + glm::vec3(0, 0.3f, 0));
    m.surface = {{0.96f, 0.76f, 0.09f}, 0.f, 0.5f, 0.7f, 0.f};
    m.quad(y_floor + d0 * r_foot, y_floor + d1 * r_foot, y_floor + d1 * r_glow, y_floor + d0 * r_glow, {0, 1, 0});
  }
  MeshData out = flat_on_the_ground(m.finish());
  out.reflects = true;
  return out;
}

MeshData picture_board() {
  // The picture on the unit square facing +z (its texture runs edge to edge), in a dark frame,
  // on an easel whose feet stand on the ground a metre below the picture's middle.
  MeshBuilder m;
  m.surface = {glm::vec3(1.f), 1.f, 0.2f, 0.f, 0.f};
  m.quad({-0.5f, -0.5f, 0.03f}, {0.5f, -0.5f, 0.03f}, {0.5f, 0.5f, 0.03f}, {-0.5f, 0.5f, 0.03f}, {0, 0, 1});
  m.surface = {{0.1f, 0.09f, 0.085f}, 0.f, 0.5f, 0.f, 0.f};
  m.box({0.f, 0.f, 0.f}, {0.5f, 0.5f, 0.025f});
  const float f = 0.06f;  // the frame's width
  m.bevel_box({0.f, 0.5f + f * 0.5f, 0.02f}, {0.5f + f, f * 0.5f, 0.035f}, 0.012f);
  m.bevel_box({0.f, -0.5f - f * 0.5f, 0.02f}, {0.5f + f, f * 0.5f, 0.035f}, 0.012f);
  m.bevel_box({-0.5f - f * 0.5f, 0.f, 0.02f}, {f * 0.5f, 0.5f, 0.035f}, 0.012f);
  m.bevel_box({0.5f + f * 0.5f, 0.f, 0.02f}, {f * 0.5f, 0.5f, 0.035f}, 0.012f);
  // The easel: two legs under the frame's corners, one behind, and the ledge the frame rests on.
  m.surface = {{0.42f, 0.3f, 0.2f}, 0.f, 0.2f, 0.f, 0.f};
  const float ground = -0.95f;
  for (float x : {-0.44f, 0.44f}) m.box({x * 1.05f, (ground - 0.5f) * 0.5f, -0.01f}, {0.025f, (-0.5f - ground) * 0.5f, 0.025f});
  const glm::vec3 top{0.f, 0.45f, -0.04f}, foot{0.f, ground, -0.45f}, side{0.025f, 0.f, 0.f};
  m.quad(foot - side, foot + side, top + side, top - side, {0.f, -0.7f, -0.7f});
  m.quad(foot + side, foot - side, top - side, top + side, {0.f, 0.7f, 0.7f});
  m.box({0.f, -0.5f - f - 0.03f, 0.02f}, {0.58f, 0.03f, 0.07f});
  MeshData out = m.finish();
  // The picture reads from the front as it does in a texture: our world is left-handed, so the
  // face's own mapping would show it mirrored.
  // The picture is the first quad: its two triangles' corners, each flipped once.
  std::vector<std::uint32_t> corners(out.indices.begin(), out.indices.begin() + 6);
  std::sort(corners.begin(), corners.end());
  corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
  for (const std::uint32_t k : corners) out.vertices[k].uv.x = 1.f - out.vertices[k].uv.x;
  return out;
}

MeshData showroom_backdrop() {
  // In metres about the turntable: a round wall 9 m out, closed all the way round so that no
  // viewpoint (every one stands inside it) and no screen shape, however wide, sees past it; dark
  // blue-grey, with tall light panels set in it and a lit strip along its foot.
  MeshBuilder m;
  constexpr float kRadius = 9.f, kHeight = 7.f;
  constexpr int kSegments = 40;
  const float from = 0.f, to = kTau;
  for (int i = 0; i < kSegments; ++i) {
    const float a0 = from + (to - from) * float(i) / kSegments, a1 = from + (to - from) * float(i + 1) / kSegments;
    const glm::vec3 d0{std::cos(a0), 0.f, std::sin(a0)}, d1{std::cos(a1), 0.f, std::sin(a1)};
    const glm::vec3 in = -(d0 + d1);
    m.surface = {{0.2f, 0.23f, 0.28f}, 0.f, 0.f, 0.f, 0.f};
    m.quad(d0 * kRadius, d1 * kRadius, d1 * kRadius + glm::vec3(0, kHeight, 0), d0 * kRadius + glm::vec3(0, kHeight, 0), in);
    // A cove where the wall meets the floor, lit from within.
    m.surface = {{0.75f, 0.85f, 1.f}, 0.f, 0.f, 0.6f, 0.f};
    m.quad(d0 * (kRadius - 0.05f), d1 * (kRadius - 0.05f), d1 * (kRadius - 0.05f) + glm::vec3(0, 0.08f, 0),
           d0 * (kRadius - 0.05f) + glm::vec3(0, 0.08f, 0), in);
    if (i % 4 == 1) {
      // A light panel: tall and soft white, standing a little off the wall.
      const glm::vec3 c0 = d0 * (kRadius - 0.06f), c1 = d1 * (kRadius - 0.06f);
      m.surface = {{0.85f, 0.9f, 0.98f}, 0.f, 0.f, 0.5f, 0.f};
      const glm::vec3 a2 = c0 + (c1 - c0) * 0.3f, b2 = c0 + (c1 - c0) * 0.7f;
      m.quad(a2 + glm::vec3(0, 1.4f, 0), b2 + glm::vec3(0, 1.4f, 0), b2 + glm::vec3(0, 5.4f, 0), a2 + glm::vec3(0, 5.4f, 0), in);
    }
  }
  MeshData out = m.finish();
  out.casts_shadow = false;
  return out;
}

}  // namespace bl::meshgen
