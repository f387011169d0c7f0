// Car bodies, generated in the unit box (x across, y up from the ground at -0.5, z forward) and
// stretched to each car's size by its Body object's scale. The shape comes from the class: a
// lower body lofted along z (bumper, bonnet, flanks, boot) and a cabin lofted on top of it with
// glass on its sides and slopes and paint on its roof.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_generators.h"

namespace bl::meshgen {

namespace {

// Heights are fractions of the car's height above the ground (0 ground, 1 roof); lengths are z
// in the unit box, -0.5 the tail and +0.5 the nose.
struct BodyShape {
  float bottom;       // underside of the body
  float belt;         // the waist line, top of the doors
  float nose;         // top of the front bumper
  float tail;         // top of the rear end
  float screen_base;  // z where the windscreen meets the bonnet
  float roof_front;   // z where the roof begins
  float roof_rear;    // z where the roof ends
  float rear_base;    // z where the rear window meets the boot or the tail
  float roof_width;   // the roof's half width (the unit box's is 0.5)
};

constexpr BodyShape kShapes[5] = {
    // hatch: short bonnet, steep hatch at the back
    {0.17f, 0.56f, 0.40f, 0.52f, 0.24f, 0.04f, -0.36f, -0.47f, 0.40f},
    // saloon: three boxes, a boot deck behind the rear window
    {0.16f, 0.54f, 0.38f, 0.52f, 0.20f, 0.02f, -0.20f, -0.32f, 0.40f},
    // coupe: long bonnet, short roof, fastback
    {0.15f, 0.54f, 0.36f, 0.50f, 0.14f, -0.04f, -0.16f, -0.40f, 0.38f},
    // off-road: high, square, upright screen
    {0.26f, 0.60f, 0.46f, 0.58f, 0.26f, 0.17f, -0.44f, -0.48f, 0.44f},
    // super: low, a cabin pushed forward, a long tail
    {0.14f, 0.46f, 0.30f, 0.46f, 0.10f, -0.08f, -0.18f, -0.40f, 0.36f},
};

constexpr glm::vec3 kGlass{0.08f, 0.12f, 0.16f};
constexpr glm::vec3 kTrim{0.07f, 0.07f, 0.08f};
constexpr glm::vec3 kChrome{0.75f, 0.76f, 0.78f};

float y_of(float fraction) { return fraction - 0.5f; }

// The top of the lower body along z: tail, belt from tail to the bonnet, down to the nose.
float lower_top(const BodyShape& s, float z) {
  if (z <= -0.46f) return s.tail + (s.belt - s.tail) * (z + 0.5f) / 0.04f * 0.5f;
  if (z <= s.screen_base) return s.belt;
  if (z >= 0.46f) return s.nose;
  const float t = (z - s.screen_base) / (0.46f - s.screen_base);
  return s.belt + (s.nose - s.belt) * t * t * 0.6f + (s.nose - s.belt) * t * 0.4f;
}

// One ring of the lower body at z: a chamfered octagon from the underside to the top.
std::vector<glm::vec3> lower_ring(const BodyShape& s, float z, float half) {
  const float b = y_of(s.bottom), t = y_of(lower_top(s, z));
  const float chamfer = std::min(0.06f, (t - b) * 0.3f);
  return {{-half * 0.9f, b, z}, {half * 0.9f, b, z},          {half, b + chamfer, z},  {half, t - chamfer, z},
          {half * 0.88f, t, z}, {-half * 0.88f, t, z},        {-half, t - chamfer, z}, {-half, b + chamfer, z}};
}

// The cabin's height (as a fraction) along z between rear_base and screen_base.
float cabin_height(const BodyShape& s, float z) {
  if (z >= s.roof_front) return 1.f - (1.f - s.belt) * (z - s.roof_front) / (s.screen_base - s.roof_front);
  if (z <= s.roof_rear) {
    const float base = s.rear_base <= -0.46f ? s.tail : s.belt;
    return 1.f - (1.f - base) * (s.roof_rear - z) / (s.roof_rear - s.rear_base);
  }
  return 1.f;
}

void build_lower_body(MeshBuilder& m, const BodyShape& s) {
  static constexpr float kStations[] = {-0.5f, -0.47f, -0.44f, -0.3f, -0.1f, 0.1f, 0.2f, 0.3f, 0.38f, 0.44f, 0.48f, 0.5f};
  std::vector<std::vector<glm::vec3>> rings;
  for (float z : kStations) {
    // The ends are pulled in a little, so the car has rounded corners seen from above.
    const float end = std::max(0.f, std::abs(z) - 0.44f) / 0.06f;
    rings.push_back(lower_ring(s, z, 0.47f - 0.05f * end * end));
  }
  m.surface = {glm::vec3(1.f), 1.f, 0.9f, 0.f, 0.f};
  m.loft(rings, true, true);
}

void build_cabin(MeshBuilder& m, const BodyShape& s) {
  const float belt = y_of(s.belt) - 0.01f;
  const float zs[] = {s.rear_base, (s.rear_base + s.roof_rear) * 0.5f, s.roof_rear, s.roof_front,
                      (s.roof_front + s.screen_base) * 0.5f, s.screen_base};
  for (int i = 0; i + 1 < 6; ++i) {
    const float z0 = zs[i], z1 = zs[i + 1];
    const float h0 = y_of(cabin_height(s, z0)), h1 = y_of(cabin_height(s, z1));
    const float w_belt = 0.44f;
    const float w0 = s.roof_width + (w_belt - s.roof_width) * (1.f - (h0 - belt) / (0.5f - belt)) * 0.5f;
    const float w1 = s.roof_width + (w_belt - s.roof_width) * (1.f - (h1 - belt) / (0.5f - belt)) * 0.5f;
    const bool roof = i == 2;
    // Top (roof or a window slope) and the two side windows.
    m.surface = roof ? Surface{glm::vec3(1.f), 1.f, 0.9f, 0.f, 0.f} : Surface{kGlass, 0.f, 1.f, 0.f, 0.f};
    m.quad({-w0, h0, z0}, {w0, h0, z0}, {w1, h1, z1}, {-w1, h1, z1}, {0.f, 1.f, (z0 + z1) * 0.5f > 0 ? 0.3f : -0.3f});
    m.surface = Surface{kGlass, 0.f, 1.f, 0.f, 0.f};
    for (float side : {-1.f, 1.f}) {
      m.quad({side * w_belt, belt, z0}, {side * w_belt, belt, z1}, {side * w1, h1, z1}, {side * w0, h0, z0},
             {side, 0.2f, 0.f});
    }
  }
  // Pillars: painted posts between the windows, so the glass reads as windows, not a bubble.
  m.surface = {glm::vec3(1.f), 1.f, 0.9f, 0.f, 0.f};
  const float pillar_z[] = {s.roof_rear, (s.roof_front + s.roof_rear) * 0.5f, s.roof_front};
  for (float z : pillar_z) {
    for (float side : {-1.f, 1.f}) {
      const float top = y_of(cabin_height(s, z));
      m.quad({side * 0.442f, belt, z - 0.012f}, {side * 0.442f, belt, z + 0.012f},
             {side * (s.roof_width + 0.002f), top, z + 0.012f}, {side * (s.roof_width + 0.002f), top, z - 0.012f},
             {side, 0.2f, 0.f});
    }
  }
}

void build_lights_and_bumpers(MeshBuilder& m, const BodyShape& s, int car_class) {
  const float nose = y_of(s.nose), tail = y_of(s.tail), bottom = y_of(s.bottom);
  // Headlights: warm white, lit.
  m.surface = {{1.f, 0.96f, 0.86f}, 0.f, 1.f, 0.9f, 0.f};
  const float lamp_h = car_class == 3 ? 0.07f : 0.045f;
  for (float side : {-1.f, 1.f}) {
    const float x0 = side * 0.40f, x1 = side * (car_class == 4 ? 0.22f : 0.26f);
    m.quad({x0, nose - 0.02f - lamp_h, 0.502f}, {x1, nose - 0.02f - lamp_h, 0.502f}, {x1, nose - 0.02f, 0.502f},
           {x0, nose - 0.02f, 0.502f}, {0, 0, 1});
  }
  // Tail lights: red, lit.
  m.surface = {{0.95f, 0.08f, 0.06f}, 0.f, 1.f, 0.75f, 0.f};
  for (float side : {-1.f, 1.f}) {
    const float x0 = side * 0.42f, x1 = side * (car_class == 4 ? 0.1f : 0.28f);
    m.quad({x0, tail - 0.09f, -0.502f}, {x1, tail - 0.09f, -0.502f}, {x1, tail - 0.04f, -0.502f},
           {x0, tail - 0.04f, -0.502f}, {0, 0, -1});
  }
  // Grille and number plates.
  m.surface = {kTrim, 0.f, 0.3f, 0.f, 0.f};
  m.quad({-0.2f, nose - 0.16f, 0.503f}, {0.2f, nose - 0.16f, 0.503f}, {0.2f, nose - 0.05f, 0.503f},
         {-0.2f, nose - 0.05f, 0.503f}, {0, 0, 1});
  m.surface = {{0.92f, 0.92f, 0.88f}, 0.f, 0.2f, 0.f, 0.f};
  m.quad({-0.11f, tail - 0.2f, -0.503f}, {0.11f, tail - 0.2f, -0.503f}, {0.11f, tail - 0.13f, -0.503f},
         {-0.11f, tail - 0.13f, -0.503f}, {0, 0, -1});
  // Bumpers: dark bars, wider than the body and standing a little proud of it.
  m.surface = {car_class == 3 ? glm::vec3(0.12f) : glm::vec3(0.16f, 0.16f, 0.17f), 0.f, 0.35f, 0.f, 0.f};
  const float bh = car_class == 3 ? 0.06f : 0.04f;
  m.bevel_box({0.f, bottom + 0.06f, 0.49f}, {0.46f, bh, 0.025f}, 0.015f);
  m.bevel_box({0.f, bottom + 0.06f, -0.49f}, {0.46f, bh, 0.025f}, 0.015f);
  // Side skirts and mirrors.
  m.bevel_box({0.f, bottom + 0.01f, 0.f}, {0.475f, 0.02f, 0.3f}, 0.01f);
  m.surface = {glm::vec3(1.f), 1.f, 0.9f, 0.f, 0.f};
  for (float side : {-1.f, 1.f}) m.bevel_box({side * 0.5f, y_of(s.belt) + 0.03f, s.screen_base - 0.03f}, {0.03f, 0.025f, 0.02f}, 0.008f);
}

// Trim that tells cars of one class apart.
void build_variant(MeshBuilder& m, const BodyShape& s, int car_class, int variant) {
  if (variant == 1) {
    // Twin stripes over bonnet, roof and boot.
    m.surface = {{0.96f, 0.96f, 0.94f}, 0.f, 0.9f, 0.f, 0.f};
    for (float x : {-0.07f, 0.07f}) {
      m.quad({x - 0.03f, y_of(s.belt) + 0.004f, s.screen_base}, {x + 0.03f, y_of(s.belt) + 0.004f, s.screen_base},
             {x + 0.03f, y_of(s.nose) + 0.004f, 0.46f}, {x - 0.03f, y_of(s.nose) + 0.004f, 0.46f}, {0, 1, 0.2f});
      m.floor_rect(x - 0.03f, s.roof_rear, x + 0.03f, s.roof_front, 0.503f);
    }
  }
  if (variant == 2 || car_class == 4) {
    // A rear wing on two posts.
    m.surface = {kTrim, 0.f, 0.6f, 0.f, 0.f};
    const float top = y_of(s.tail) + (car_class == 4 ? 0.2f : 0.09f);
    for (float x : {-0.3f, 0.3f}) m.box({x, (y_of(s.tail) + top) * 0.5f, -0.45f}, {0.015f, (top - y_of(s.tail)) * 0.5f, 0.015f});
    m.surface = {glm::vec3(1.f), 1.f, 0.9f, 0.f, 0.f};
    m.bevel_box({0.f, top, -0.45f}, {0.46f, 0.015f, 0.05f}, 0.008f);
  }
  if (car_class == 3) {
    // Roof rack and a spare wheel on the tailgate.
    m.surface = {kTrim, 0.f, 0.3f, 0.f, 0.f};
    for (float x : {-0.36f, 0.36f}) m.box({x, 0.52f, (s.roof_front + s.roof_rear) * 0.5f}, {0.012f, 0.02f, (s.roof_front - s.roof_rear) * 0.45f});
    for (float z : {s.roof_rear + 0.05f, s.roof_front - 0.05f}) m.box({0.f, 0.54f, z}, {0.37f, 0.01f, 0.01f});
    m.surface = {{0.06f, 0.06f, 0.065f}, 0.f, 0.1f, 0.f, 0.f};
    const float cy = (y_of(s.belt) + y_of(s.bottom)) * 0.5f + 0.05f;
    for (int i = 0; i < 12; ++i) {
      const float a0 = 6.2831853f * float(i) / 12.f, a1 = 6.2831853f * float(i + 1) / 12.f;
      const glm::vec3 c{0.f, cy, -0.53f};
      const glm::vec3 p0 = c + glm::vec3(std::cos(a0) * 0.17f, std::sin(a0) * 0.17f * 1.2f, 0.f);
      const glm::vec3 p1 = c + glm::vec3(std::cos(a1) * 0.17f, std::sin(a1) * 0.17f * 1.2f, 0.f);
      m.triangle(c, p0, p1, {0, 0, -1});
      m.quad(p0, p1, p1 + glm::vec3(0, 0, 0.03f), p0 + glm::vec3(0, 0, 0.03f), p0 + p1 - c - c);
    }
  }
  if (variant == 2 && car_class != 4) {
    // Sport kit: a front splitter.
    m.surface = {kTrim, 0.f, 0.5f, 0.f, 0.f};
    m.box({0.f, y_of(s.bottom) - 0.005f, 0.5f}, {0.44f, 0.008f, 0.03f});
  }
  if (car_class == 1 || car_class == 2) {
    // Chrome strip along the waist.
    m.surface = {kChrome, 0.f, 1.f, 0.f, 0.f};
    for (float side : {-1.f, 1.f})
      m.quad({side * 0.471f, y_of(s.belt) - 0.05f, -0.42f}, {side * 0.471f, y_of(s.belt) - 0.05f, 0.4f},
             {side * 0.471f, y_of(s.belt) - 0.035f, 0.4f}, {side * 0.471f, y_of(s.belt) - 0.035f, -0.42f}, {side, 0, 0});
  }
}

}  // namespace

MeshData car_body(int car_class, int variant, bool far) {
  car_class = std::clamp(car_class, 0, 4);
  const BodyShape& s = kShapes[car_class];
  MeshBuilder m;
  m.sharp_edges = far;
  build_lower_body(m, s);
  build_cabin(m, s);
  build_lights_and_bumpers(m, s, car_class);
  build_variant(m, s, car_class, variant);
  return m.finish();
}

MeshData van() {
  // A tall box van: the off-road car's proportions with a high square roof.
  BodyShape s = kShapes[3];
  s.screen_base = 0.36f;
  s.roof_front = 0.3f;
  s.roof_rear = -0.49f;
  s.rear_base = -0.5f;
  s.belt = 0.5f;
  s.roof_width = 0.46f;
  MeshBuilder m;
  build_lower_body(m, s);
  build_cabin(m, s);
  build_lights_and_bumpers(m, s, 3);
  return m.finish();
}

}  // namespace bl::meshgen
