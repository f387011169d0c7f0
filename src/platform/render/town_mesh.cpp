// The harbour town round a lot, in metres about the lot's middle (the lot W x L on the ground,
// its long side along z): a raised pavement and a street all round, low houses along three sides
// with trees and street lamps before them, a quay with railings on the fourth (+z) side and the
// sea beyond it to the horizon, and a skyline far off that the haze all but swallows.
//
// Decoration only: nothing here is hit, so it is drawn from few, large faces, matte (the cheapest
// lit pixels), and casts no shadow. Its variety comes from a hash of each place, so a lot of one
// size always stands in the same town.
#include <cmath>
#include <algorithm>
#include <cstdint>

#include <glm/common.hpp>

#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_generators.h"

namespace bl::meshgen {

namespace {

constexpr glm::vec3 kPavement{0.66f, 0.64f, 0.6f};
constexpr glm::vec3 kStreet{0.16f, 0.165f, 0.18f};
constexpr glm::vec3 kLine{0.9f, 0.9f, 0.86f};
constexpr glm::vec3 kWindow{0.12f, 0.16f, 0.22f};
constexpr glm::vec3 kRoofTiles{0.56f, 0.27f, 0.2f};
constexpr glm::vec3 kRoofFlat{0.4f, 0.4f, 0.42f};
constexpr glm::vec3 kFacades[] = {
    {0.93f, 0.88f, 0.76f}, {0.86f, 0.55f, 0.42f}, {0.62f, 0.76f, 0.86f}, {0.7f, 0.84f, 0.74f},
    {0.95f, 0.94f, 0.9f},  {0.9f, 0.74f, 0.42f},  {0.8f, 0.68f, 0.78f},  {0.74f, 0.72f, 0.68f},
};
constexpr glm::vec3 kSkyline{0.5f, 0.56f, 0.64f};

constexpr float kKerb = 0.12f;      // the pavement stands this high over the street
constexpr float kPavementW = 3.f;
constexpr float kStreetW = 7.f;

// A number in 0..1 from a place and a salt: the same place always gives the same number.
float hash01(float x, float z, std::uint32_t salt) {
  std::uint32_t h = std::uint32_t(int(std::floor(x * 7.f))) * 73856093u ^ std::uint32_t(int(std::floor(z * 7.f))) * 19349663u ^
                    salt * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return float(h & 0xffffu) / 65535.f;
}

Surface matte(glm::vec3 c) { return {c, 0.f, 0.f, 0.f, 0.f}; }

// A house with its front facing `facing` (a unit vector along x or z), windows on the front, and
// a roof of tiles or a flat one with a parapet.
void house(MeshBuilder& m, glm::vec3 centre, float front_w, float depth, float height, glm::vec3 facing) {
  const bool along_x = std::abs(facing.z) > 0.5f;  // the front runs along x
  const glm::vec3 half = along_x ? glm::vec3(front_w * 0.5f, height * 0.5f, depth * 0.5f)
                                 : glm::vec3(depth * 0.5f, height * 0.5f, front_w * 0.5f);
  const float pick = hash01(centre.x, centre.z, 1);
  m.surface = matte(kFacades[int(pick * 7.99f)]);
  m.box(centre + glm::vec3(0.f, height * 0.5f, 0.f), half, false);
  // Windows: a row per floor, three metres apart, on the front only.
  m.surface = matte(kWindow);
  const glm::vec3 across = along_x ? glm::vec3(1.f, 0.f, 0.f) : glm::vec3(0.f, 0.f, 1.f);
  const glm::vec3 front = centre + facing * (depth * 0.5f + 0.02f);
  const int floors = std::max(1, int(height / 3.f));
  const int columns = std::max(1, int(front_w / 3.2f));
  for (int f = 0; f < floors; ++f) {
    const float y0 = 1.f + 3.f * float(f), y1 = y0 + 1.5f;
    for (int c = 0; c < columns; ++c) {
      const float u = (float(c) + 0.5f) / float(columns) - 0.5f;
      const glm::vec3 mid = front + across * (u * front_w);
      const glm::vec3 a = mid - across * 0.6f, b = mid + across * 0.6f;
      m.quad(a + glm::vec3(0, y0, 0), b + glm::vec3(0, y0, 0), b + glm::vec3(0, y1, 0), a + glm::vec3(0, y1, 0), facing);
    }
  }
  const glm::vec3 top = centre + glm::vec3(0.f, height, 0.f);
  if (hash01(centre.x, centre.z, 2) < 0.55f) {
    // Tiles: a ridge along the front, two slopes and two gables.
    m.surface = matte(kRoofTiles);
    const float rise = std::min(2.6f, depth * 0.35f);
    const glm::vec3 ridge_a = top - across * (front_w * 0.5f) + glm::vec3(0, rise, 0);
    const glm::vec3 ridge_b = top + across * (front_w * 0.5f) + glm::vec3(0, rise, 0);
    const glm::vec3 out = facing * (depth * 0.5f + 0.3f);
    const glm::vec3 ea = top - across * (front_w * 0.5f + 0.2f), eb = top + across * (front_w * 0.5f + 0.2f);
    m.quad(ea + out, eb + out, ridge_b, ridge_a, facing + glm::vec3(0, 1, 0));
    m.quad(ea - out, eb - out, ridge_b, ridge_a, -facing + glm::vec3(0, 1, 0));
    m.surface = matte(kFacades[int(pick * 7.99f)] * 0.92f);
    m.triangle(top - across * (front_w * 0.5f) + facing * (depth * 0.5f), top - across * (front_w * 0.5f) - facing * (depth * 0.5f),
               ridge_a, -across);
    m.triangle(top + across * (front_w * 0.5f) + facing * (depth * 0.5f), top + across * (front_w * 0.5f) - facing * (depth * 0.5f),
               ridge_b, across);
  } else {
    m.surface = matte(kRoofFlat);
    m.box(top + glm::vec3(0.f, 0.3f, 0.f), half * glm::vec3(1.f, 0.f, 1.f) + glm::vec3(0.f, 0.3f, 0.f), false);
  }
}

// A tree: a trunk and a canopy of two cones back to back.
void tree(MeshBuilder& m, glm::vec3 at) {
  const float size = 0.8f + 0.5f * hash01(at.x, at.z, 3);
  m.surface = matte({0.36f, 0.26f, 0.18f});
  m.box(at + glm::vec3(0.f, 1.2f * size, 0.f), {0.15f, 1.2f * size, 0.15f}, false);
  m.surface = matte(glm::mix(glm::vec3(0.2f, 0.42f, 0.18f), glm::vec3(0.34f, 0.5f, 0.2f), hash01(at.x, at.z, 4)));
  const float r = 1.7f * size, mid = 3.2f * size;
  m.cone_y(at, r, 0.f, mid, mid + 2.4f * size, 7, false);
  m.cone_y(at, r, 0.f, mid, mid - 1.3f * size, 7, false);
}

// A street lamp: a post, an arm reaching over the street, and a lit head.
void street_lamp(MeshBuilder& m, glm::vec3 at, glm::vec3 toward) {
  m.surface = matte({0.2f, 0.22f, 0.24f});
  m.box(at + glm::vec3(0.f, 2.9f, 0.f), {0.07f, 2.9f, 0.07f}, false);
  m.box(at + glm::vec3(0.f, 5.75f, 0.f) + toward * 0.6f, glm::abs(toward) * 0.6f + glm::vec3(0.05f), false);
  m.surface = {{1.f, 0.92f, 0.7f}, 0.f, 0.f, 0.9f, 0.f};
  m.box(at + glm::vec3(0.f, 5.62f, 0.f) + toward * 1.15f, {0.22f, 0.08f, 0.22f});
}

// The ground of one side: pavement by the lot, the street, pavement by the houses.
void street(MeshBuilder& m, float x0, float z0, float x1, float z1, bool along_z) {
  m.surface = matte(kStreet);
  m.floor_rect(x0, z0, x1, z1, -0.01f);
  // Its lines: a dashed middle, 10 cm wide, 3 m dashes.
  m.surface = matte(kLine);
  const float mid = along_z ? (x0 + x1) * 0.5f : (z0 + z1) * 0.5f;
  const float from = along_z ? z0 : x0, to = along_z ? z1 : x1;
  for (float t = from + 1.f; t + 3.f < to; t += 6.f) {
    if (along_z) m.floor_rect(mid - 0.05f, t, mid + 0.05f, t + 3.f, -0.005f);
    else m.floor_rect(t, mid - 0.05f, t + 3.f, mid + 0.05f, -0.005f);
  }
}

void pavement(MeshBuilder& m, float x0, float z0, float x1, float z1) {
  m.surface = matte(kPavement);
  m.box({(x0 + x1) * 0.5f, kKerb * 0.5f - 0.01f, (z0 + z1) * 0.5f}, {(x1 - x0) * 0.5f, kKerb * 0.5f, (z1 - z0) * 0.5f}, false);
}

}  // namespace

MeshData town(float w, float l) {
  MeshBuilder m;
  const float hw = w * 0.5f + 0.35f, hl = l * 0.5f + 0.35f;  // the lot's walls' outer faces
  const float p1 = kPavementW, s1 = p1 + kStreetW, p2 = s1 + kPavementW;  // distances from the walls
  const float quay = hl + p1 + 2.f;

  // Pavement right round the lot, and the trees and street lamps on it: all of it within reach
  // of the lot's shadows.
  pavement(m, -hw - p1, -hl - p1, hw + p1, -hl);
  pavement(m, -hw - p1, hl, hw + p1, quay);
  pavement(m, -hw - p1, -hl, -hw, hl);
  pavement(m, hw, -hl, hw + p1, hl);
  // Trees and street lamps taking turns every 8 m.
  int k = 0;
  for (float z = -hl + 3.f; z < hl; z += 8.f, ++k)
    for (float side : {-1.f, 1.f}) {
      const glm::vec3 at{side * (hw + p1 - 0.8f), kKerb, z};
      if (k % 2) tree(m, at);
      else street_lamp(m, at, {side, 0.f, 0.f});
    }
  for (float x = -hw + 4.f; x < hw; x += 8.f, ++k) {
    const glm::vec3 at{x, kKerb, -hl - p1 + 0.8f};
    if (k % 2) tree(m, at);
    else street_lamp(m, at, {0.f, 0.f, -1.f});
  }
  for (float x = -hw + 6.f; x < hw; x += 12.f) street_lamp(m, {x, kKerb, quay - 1.f}, {0.f, 0.f, -1.f});

  // The rest lies beyond the first pavement, where no shadow from the lot reaches (the sun
  // stands 51 degrees high: a 3 m wall's shadow ends 2.4 m out).
  const std::size_t sunlit_from = m.index_count();
  // The street on the two long sides and behind.
  street(m, -hw - s1, -hl - s1, -hw - p1, quay, true);
  street(m, hw + p1, -hl - s1, hw + s1, quay, true);
  street(m, -hw - p1, -hl - s1, hw + p1, -hl - p1, false);
  pavement(m, -hw - p2, -hl - p2, -hw - s1, quay);
  pavement(m, hw + s1, -hl - p2, hw + p2, quay);
  pavement(m, -hw - s1, -hl - p2, hw + s1, -hl - s1);
  // The quay's edge, a step down to the water. Beyond the houses the haze is the land: a floor out
  // there would only cost pixels.
  m.surface = matte(kPavement * 0.8f);
  m.quad({-hw - p2 - 300.f, -1.2f, quay}, {hw + p2 + 300.f, -1.2f, quay}, {hw + p2 + 300.f, kKerb - 0.01f, quay},
         {-hw - p2 - 300.f, kKerb - 0.01f, quay}, {0, 0, 1});
  // Railings along the quay: posts and two rails.
  m.surface = matte({0.85f, 0.86f, 0.88f});
  const float rail_z = quay - 0.3f;
  // Each post a single face toward the lot, where every view stands: 8 cm across, a box's other
  // faces would be slivers of a pixel.
  for (float x = -hw - p2; x <= hw + p2; x += 2.5f)
    m.quad({x - 0.04f, kKerb, rail_z - 0.04f}, {x + 0.04f, kKerb, rail_z - 0.04f}, {x + 0.04f, kKerb + 1.f, rail_z - 0.04f},
           {x - 0.04f, kKerb + 1.f, rail_z - 0.04f}, {0.f, 0.f, -1.f});
  for (float y : {0.55f, 1.0f}) m.box({0.f, kKerb + y, rail_z}, {hw + p2, 0.03f, 0.03f}, false);

  // Houses along the two long sides and behind, fronts to the lot.
  const float depth = 9.f;
  for (float side : {-1.f, 1.f}) {
    for (float z = -hl - p2 - 4.f; z < quay - 6.f;) {
      const float front = 8.f + 5.f * hash01(side, z, 5);
      const float height = 5.5f + 8.f * hash01(side, z, 6);
      house(m, {side * (hw + p2 + depth * 0.5f), kKerb, z + front * 0.5f}, front - 0.4f, depth, height, {-side, 0.f, 0.f});
      z += front;
    }
  }
  for (float x = -hw - p2; x < hw + p2;) {
    const float front = 8.f + 5.f * hash01(x, 0.f, 7);
    house(m, {x + front * 0.5f, kKerb, -hl - p2 - depth * 0.5f}, front - 0.4f, depth, 5.5f + 8.f * hash01(x, 0.f, 8),
          {0.f, 0.f, 1.f});
    x += front;
  }

  // The skyline: tall blocks far off on the land sides, and the far shore's hills across the water.
  m.surface = matte(kSkyline);
  for (int i = 0; i < 28; ++i) {
    const float a = 3.14159265f * (0.05f + 0.9f * float(i) / 27.f);  // from the quay's left round to its right
    const float r = 95.f + 40.f * hash01(float(i), 0.f, 9);
    const glm::vec3 at{-std::cos(a) * (r + hw), 0.f, -std::sin(a) * (r + hl) + hl * 0.3f};
    const float bw = 10.f + 14.f * hash01(float(i), 1.f, 10), bh = 14.f + 34.f * hash01(float(i), 2.f, 11);
    m.box(at + glm::vec3(0.f, bh * 0.5f, 0.f), {bw * 0.5f, bh * 0.5f, bw * 0.5f}, false);
  }
  m.surface = matte(kSkyline * 0.95f);
  for (int i = 0; i < 6; ++i) {
    const float x = -520.f + 210.f * float(i), top = 18.f + 22.f * hash01(float(i), 3.f, 12);
    m.quad({x - 170.f, -1.2f, quay + 520.f}, {x + 170.f, -1.2f, quay + 520.f}, {x + 40.f, top, quay + 540.f},
           {x - 60.f, top, quay + 540.f}, {0.f, 0.3f, -1.f});
  }
  MeshData out = m.finish();
  out.casts_shadow = false;
  out.sunlit_from = sunlit_from;
  out.shade_reach = {hw + p1, hl + p1};
  return out;
}

MeshData sea(float w, float l) {
  // The water beyond the quay, out past the far shore: matte, as the haze takes most of it.
  MeshBuilder m;
  const float hw = w * 0.5f + 0.35f, quay = l * 0.5f + 0.35f + kPavementW + 2.f;
  m.surface = {{0.08f, 0.26f, 0.36f}, 0.f, 0.f, 0.f, 0.f};
  m.floor_rect(-hw - 700.f, quay, hw + 700.f, quay + 700.f, -1.2f);
  MeshData out = m.finish();
  out.casts_shadow = false;
  out.sunlit_from = 0;  // all of it beyond the quay
  out.shade_reach = {hw + kPavementW, l * 0.5f + 0.35f + kPavementW};
  return out;
}

}  // namespace bl::meshgen
