// Car bodies, generated in the unit box (x across, y up from the ground at -0.5, z forward, the
// tail at -0.5 and the nose at +0.5) and stretched to each car's size by its Body object's scale.
//
// A body is one shell swept along z: at each station a ring across the car (underside, flank,
// shoulder, glass, roof), whose heights come from the class's side profile and whose width from
// a plan that narrows and rounds at the ends. The cabin's points fold down onto the bonnet and
// the boot where there is no cabin, so one ring serves the whole length. Where a wheel stands
// the underside climbs over it in an arch, and the wings over the arch rise where the profile
// alone would not clear the tyre. Faces take paint, glass or trim by where they lie; lamps,
// bumpers, mirrors, shut lines and each car's own details go on top.
//
// Section index:
//   Profiles          the five classes' side profiles
//   Shell             stations, rings and the faces between them
//   Fittings          lamps, grille, plates, bumpers, mirrors, shut lines, handles
//   Details           spoiler, roof rack, rails, spare wheel, bull bar, stripes, scoop, ...
//   Wheels            tyres in the mesh itself, for parked cars
//   car_body
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_generators.h"

namespace bl::meshgen {

namespace {

constexpr float kPi = 3.14159265f;

// =============================================================================================
// Profiles. Heights are fractions of the car's height above the ground (0 ground, 1 roof);
// lengths are z in the unit box.
// =============================================================================================
struct Profile {
  float sill;         // the underside between the wheels
  float end_bottom;   // the underside at the bumpers
  float nose;         // the top of the nose at the front
  float belt;         // the shoulder along the doors, where the glass begins
  float deck;         // the boot deck (or the hatch's lower edge) at the tail
  float screen_base;  // z where the windscreen meets the bonnet
  float roof_front;   // z where the roof begins
  float roof_rear;    // z where the roof ends
  float rear_base;    // z where the rear glass meets the boot or the tail
  float glass_rear;   // z where the side glass ends at the back (the C pillar behind it)
  float roof_half;    // the roof's half width (the body's is kHalfWidth)
  float crown;        // how much the roof and bonnet rise in the middle
  float nose_in;      // how far the plan draws in at the nose, and at the tail
  float tail_in;
  int doors;          // on each side: 1 or 2
  bool body_bumpers;  // bumpers in the paint rather than in black trim
};

constexpr Profile kProfiles[5] = {
    // hatch: short bonnet, tall glasshouse, an upright hatch
    {0.13f, 0.16f, 0.46f, 0.56f, 0.58f, 0.22f, 0.08f, -0.34f, -0.46f, -0.38f, 0.40f, 0.012f, 0.05f, 0.04f, 2, true},
    // saloon: three boxes, a boot deck behind the rear window
    {0.12f, 0.15f, 0.44f, 0.55f, 0.58f, 0.19f, 0.04f, -0.20f, -0.31f, -0.27f, 0.40f, 0.012f, 0.06f, 0.05f, 2, true},
    // coupe: long bonnet, short roof, a fastback down to a short deck
    {0.11f, 0.14f, 0.42f, 0.55f, 0.56f, 0.13f, -0.05f, -0.17f, -0.40f, -0.25f, 0.37f, 0.015f, 0.07f, 0.05f, 1, true},
    // off-road: high, square, an upright screen and a flat tail
    {0.19f, 0.21f, 0.55f, 0.60f, 0.62f, 0.25f, 0.17f, -0.42f, -0.47f, -0.44f, 0.43f, 0.008f, 0.03f, 0.02f, 2, false},
    // super: low, the cabin pushed forward, a long tail over the engine
    {0.09f, 0.11f, 0.36f, 0.52f, 0.55f, 0.12f, -0.06f, -0.16f, -0.40f, -0.22f, 0.34f, 0.02f, 0.08f, 0.05f, 1, true},
};

constexpr float kHalfWidth = 0.475f;  // the body's; mirrors reach out to the box's 0.5
constexpr float kEnd = 0.485f;        // the shell's ends; the bumpers stand out to the box's 0.5
constexpr glm::vec3 kGlass{0.05f, 0.08f, 0.11f};
constexpr glm::vec3 kTrim{0.06f, 0.06f, 0.065f};
constexpr glm::vec3 kShut{0.02f, 0.02f, 0.025f};
constexpr glm::vec3 kChrome{0.78f, 0.79f, 0.81f};
constexpr glm::vec3 kRubber{0.04f, 0.04f, 0.045f};

constexpr Surface kPaint{glm::vec3(1.f), 1.f, 0.9f, 0.f, 0.f};
constexpr Surface kGlassSurface{kGlass, 0.f, 1.f, 0.f, 0.f};
constexpr Surface kTrimSurface{kTrim, 0.f, 0.35f, 0.f, 0.f};

float lerp(float a, float b, float t) { return a + (b - a) * t; }
float y_of(float fraction) { return fraction - 0.5f; }
bool has(const std::string& details, char c) { return details.find(c) != std::string::npos; }

// =============================================================================================
// Shell
// =============================================================================================
struct Arch {
  float z, centre, rz, ry;  // the wheel's z, its centre's height (fraction), the arch's radii
};

struct Body {
  Profile p;
  CarBodyParams params;
  Arch arches[2];
  float roof = 1.f;  // the roof's height: lower under what stands on it, so all stays in the box
};

// What stands on the roof, as a fraction of the car's height.
constexpr float kRoofLoad = 0.05f;

// The plan: the half width at z, full along the doors and rounding in towards the ends.
float half_width(const Body& b, float z) {
  const float start = 0.34f;
  const float t = std::max(0.f, std::abs(z) - start) / (kEnd - start);
  return kHalfWidth - (z > 0.f ? b.p.nose_in : b.p.tail_in) * t * t;
}

// The underside: the sill between the wheels, lower at the overhangs, over the arches.
float bottom(const Body& b, float z) {
  const float t = std::clamp((std::abs(z) - 0.36f) / (kEnd - 0.36f), 0.f, 1.f);
  float y = lerp(b.p.sill, b.p.end_bottom, t);
  for (const Arch& a : b.arches) {
    const float d = (z - a.z) / a.rz;
    if (std::abs(d) < 0.995f) y = std::max(y, a.centre + a.ry * std::sqrt(1.f - d * d));
  }
  return y;
}

// The shoulder along the middle of the car (bonnet, belt, boot deck) from the profile alone.
float profile_shoulder(const Body& b, float z) {
  const Profile& p = b.p;
  if (z >= p.screen_base) {
    const float t = (z - p.screen_base) / (kEnd - p.screen_base);
    return lerp(p.belt + 0.01f, p.nose, std::pow(t, 1.6f));
  }
  if (z <= p.rear_base) {
    const float t = (p.rear_base - z) / (p.rear_base + kEnd);
    return lerp(p.belt, p.deck, std::min(1.f, t * 1.6f)) - 0.04f * t * t * t;
  }
  return p.belt;
}

// The height that clears the arches at z: where a lid's edge must stay to pass over a tyre.
float over_arches(const Body& b, float z) {
  float y = 0.f;
  for (const Arch& a : b.arches) {
    const float d = (z - a.z) / a.rz;
    if (std::abs(d) < 1.f) y = std::max(y, a.centre + a.ry * std::sqrt(1.f - d * d));
  }
  return y;
}

// The wings: the profile's shoulder, raised over each arch far enough to clear the tyre.
float wing(const Body& b, float z) {
  float y = profile_shoulder(b, z);
  for (const Arch& a : b.arches) {
    const float d = (z - a.z) / (a.rz * 1.35f);
    if (std::abs(d) < 1.f) y = std::max(y, a.centre + (a.ry + 0.06f) * std::sqrt(1.f - d * d));
  }
  return y;
}

// The cabin's height at z, or a negative value where there is none.
float cabin(const Body& b, float z) {
  const Profile& p = b.p;
  if (z >= p.screen_base || z <= p.rear_base) return -1.f;
  if (z >= p.roof_front) return lerp(b.roof - p.crown, wing(b, p.screen_base), (z - p.roof_front) / (p.screen_base - p.roof_front));
  if (z <= p.roof_rear) return lerp(wing(b, p.rear_base), b.roof - p.crown, (z - p.rear_base) / (p.roof_rear - p.rear_base));
  const float mid = (p.roof_front + p.roof_rear) * 0.5f, half = (p.roof_front - p.roof_rear) * 0.5f;
  const float t = (z - mid) / half;
  return b.roof - p.crown * t * t;
}

// One ring's right half, from the underside's edge to the middle of the top; the left half is
// its mirror. Where there is no cabin, the glass and roof points lie on the bonnet or boot.
constexpr int kHalfRing = 7;
using HalfRing = std::array<glm::vec2, kHalfRing>;

HalfRing half_ring(const Body& b, float z) {
  const float w = half_width(b, z), lo = bottom(b, z), side = wing(b, z), middle = profile_shoulder(b, z);
  const float top = cabin(b, z);
  const float round = std::min(0.05f, (side - lo) * 0.3f);
  const float roof_w = std::min(b.p.roof_half, w - 0.05f);
  HalfRing r;
  r[0] = {w - 0.035f, lo};
  r[1] = {w, lo + round};
  r[2] = {w, side - round};
  r[3] = {w - 0.014f, side};
  if (b.params.far || b.params.wheels) {
    // A simple body's flank is one face: its rounding folds flat (the builder leaves out faces
    // of no area).
    r[0] = r[1] = {w, lo};
    r[2] = r[3];
  }
  r[4] = {w - 0.03f, side + 0.006f};
  if (b.params.far) r[4] = r[3];  // the window line's rubber, a few millimetres: folded away
  if (top > 0.f) {
    r[5] = {roof_w, top - b.p.crown * 0.5f};
    r[6] = {roof_w * 0.86f, top};
  } else {
    // The bonnet or boot lid, between the wings, a little crowned.
    const float lid = std::min(side, middle) + 0.006f;
    r[5] = {roof_w, std::max(lid + b.p.crown * 0.3f, over_arches(b, z))};
    r[6] = {roof_w * 0.86f, lid + b.p.crown};
  }
  for (glm::vec2& v : r) v.y = y_of(v.y);
  return r;
}

// The stations along z: the ends, every change of the profile, pillars, and a fan round each arch.
// A simple body (parked, or far away) has a coarser fan round arches made larger to match
// (simple_arches), so its straight edges still pass over the tyres.
constexpr float kSimpleFan[] = {0.2f, 1.5708f, 2.9416f};  // low on each side, and the top
constexpr float kSimpleArchGrowth = 1.3f;                // a little over 1 / cos 39 degrees
constexpr float kFullFan[] = {0.12f, 0.45f, 0.8f, 1.2f, 1.5708f, 1.94f, 2.34f, 2.69f, 3.04f};

std::vector<float> stations(const Body& b, bool simple) {
  const Profile& p = b.p;
  std::vector<float> z = {-kEnd, kEnd, p.screen_base, p.roof_front, p.roof_rear, p.rear_base, p.glass_rear};
  if (!b.params.far) z.insert(z.end(), {-0.44f, 0.44f});
  if (!simple) {
    for (float v : {-0.47f, -0.43f, 0.43f, 0.47f}) z.push_back(v);
    for (float f : {0.3f, 0.6f}) z.push_back(lerp(p.screen_base, kEnd, f));
    z.push_back(lerp(p.roof_rear, p.roof_front, 0.25f));
    z.push_back(lerp(p.roof_rear, p.roof_front, 0.75f));
  }
  if (p.doors == 2 && !(b.params.far && !b.params.wheels)) {
    const float pillar = lerp(p.roof_rear, p.roof_front, 0.45f);
    z.push_back(pillar - 0.012f);
    z.push_back(pillar + 0.012f);
  }
  for (const Arch& a : b.arches) {
    // Just outside the arch, where the underside is still the sill's.
    z.push_back(a.z - a.rz * 1.02f);
    z.push_back(a.z + a.rz * 1.02f);
    for (float t : simple ? std::span<const float>(kSimpleFan) : std::span<const float>(kFullFan))
      z.push_back(a.z + a.rz * std::cos(t));
    if (simple) continue;
    // The wings' rise round the arch.
    z.push_back(a.z - a.rz * 1.35f);
    z.push_back(a.z + a.rz * 1.35f);
  }
  std::sort(z.begin(), z.end());
  std::vector<float> out;
  for (float v : z) {
    v = std::clamp(v, -kEnd, kEnd);
    if (out.empty() || v - out.back() > 0.0005f) out.push_back(v);
  }
  return out;
}

// Which surface the face between stations z0 and z1 takes on ring edge `edge` (0 underside edge to
// flank ... 5 roof side, 6 the middle of the top).
Surface face_surface(const Body& b, int edge, float z0, float z1) {
  const Profile& p = b.p;
  const float z = (z0 + z1) * 0.5f;
  const bool in_cabin = z > p.rear_base && z < p.screen_base;
  const std::string& d = b.params.details;
  Surface roof = kPaint;
  if (has(d, 't')) roof = {{0.05f, 0.05f, 0.055f}, 0.f, 0.9f, 0.f, 0.f};
  if (has(d, 'T')) roof = {{0.92f, 0.92f, 0.9f}, 0.f, 0.9f, 0.f, 0.f};
  const bool on_roof = z > p.roof_rear && z < p.roof_front;
  switch (edge) {
    case 3:  // the window line's rubber where the glass meets the shoulder
      return in_cabin ? kTrimSurface : kPaint;
    case 4: {  // the side glass, between its pillars
      if (!in_cabin) return kPaint;
      const bool glass = z > p.glass_rear && z < p.screen_base;
      const bool pillar = p.doors == 2 && std::abs(z - lerp(p.roof_rear, p.roof_front, 0.45f)) < 0.012f;
      return glass && !pillar ? kGlassSurface : (on_roof ? roof : kPaint);
    }
    case 5:  // the pillars beside the screens, and the roof's edge
      return on_roof ? roof : kPaint;
    case 6: {  // the middle: windscreen, roof (a sunroof), rear glass, or a lid
      if (!in_cabin) return kPaint;
      if (!on_roof) return kGlassSurface;
      if (has(d, 'x') && std::abs(z - (p.roof_front + p.roof_rear) * 0.5f) < (p.roof_front - p.roof_rear) * 0.3f)
        return kGlassSurface;
      return roof;
    }
    default:
      return kPaint;
  }
}

void build_shell(MeshBuilder& m, const Body& b, const std::vector<float>& zs, bool simple) {
  std::vector<HalfRing> rings;
  for (float z : zs) rings.push_back(half_ring(b, z));
  // The ring's points all round, right half up and left half down, as the loft wants them.
  const auto ring_point = [&](std::size_t ring, int k) -> glm::vec3 {
    const glm::vec2 v = k < kHalfRing ? rings[ring][std::size_t(k)] : rings[ring][std::size_t(2 * kHalfRing - 1 - k)];
    return {k < kHalfRing ? v.x : -v.x, v.y, zs[ring]};
  };
  constexpr int kRing = 2 * kHalfRing;
  for (std::size_t s = 0; s + 1 < zs.size(); ++s) {
    for (int k = 0; k < kRing; ++k) {
      const int j = (k + 1) % kRing;
      // Edge k joins point k to k + 1; the right half's edges 0..5, the middle 6, the left's mirrored.
      const int edge = k == kRing - 1 ? -1 : k < kHalfRing ? k : k == kHalfRing - 1 ? 6 : kRing - 2 - k;
      if (edge == -1) {
        // The underside: only its wheel wells show, and only those a simple body keeps.
        if (simple && bottom(b, (zs[s] + zs[s + 1]) * 0.5f) < b.p.sill + 0.02f) continue;
        m.surface = {glm::vec3(0.012f), 0.f, 0.f, 0.f, 0.f};
      }
      else m.surface = face_surface(b, edge == kHalfRing - 1 ? 6 : edge, zs[s], zs[s + 1]);
      const glm::vec3 a = ring_point(s, k), bb = ring_point(s, j), c = ring_point(s + 1, j), d = ring_point(s + 1, k);
      // The ring runs counter-clockwise seen from the nose, so its edges' outer side is to their right.
      const glm::vec3 along = (bb - a) + (c - d);
      glm::vec3 out{along.y, -along.x, 0.f};
      if (glm::dot(out, out) < 1e-10f) out = {0.f, -1.f, 0.f};
      m.quad(a, bb, c, d, out);
    }
  }
  // The ends: a fan from the middle of each end ring.
  for (std::size_t s : {std::size_t(0), zs.size() - 1}) {
    const float facing = s == 0 ? -1.f : 1.f;
    glm::vec3 centre{0.f, 0.f, zs[s]};
    for (int k = 0; k < kRing; ++k) centre.y += ring_point(s, k).y / float(kRing);
    m.surface = kPaint;
    for (int k = 0; k < kRing; ++k) m.triangle(centre, ring_point(s, k), ring_point(s, (k + 1) % kRing), {0.f, 0.f, facing});
  }
}

// =============================================================================================
// Fittings
// =============================================================================================

// A flat panel on an end of the body (facing +z at the nose, -z at the tail), x and y in the unit box.
void end_panel(MeshBuilder& m, float facing, float x0, float x1, float y0, float y1, float proud = 0.002f) {
  const float z = facing * (kEnd + proud);
  m.quad({x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}, {0.f, 0.f, facing});
}

// A thin dark line on the flank at z, from the underside to the shoulder: a door's shut line.
void shut_line(MeshBuilder& m, const Body& b, float z, float top_fraction = -1.f) {
  m.surface = {kShut, 0.f, 0.2f, 0.f, 0.f};
  const float w = half_width(b, z) + 0.0015f;
  const float y0 = y_of(bottom(b, z) + 0.03f), y1 = y_of(top_fraction > 0.f ? top_fraction : wing(b, z) - 0.012f);
  for (float s : {-1.f, 1.f})
    m.quad({s * w, y0, z - 0.0025f}, {s * w, y0, z + 0.0025f}, {s * w, y1, z + 0.0025f}, {s * w, y1, z - 0.0025f},
           {s, 0.f, 0.f});
}

// A line across the top of the body at z (the bonnet's or the boot's shut line), just above the
// ring's top faces from one wing to the other.
void lid_line(MeshBuilder& m, const Body& b, float z) {
  m.surface = {kShut, 0.f, 0.2f, 0.f, 0.f};
  const HalfRing r0 = half_ring(b, z - 0.003f), r1 = half_ring(b, z + 0.003f);
  for (float s : {-1.f, 1.f}) {
    for (int k = 3; k < kHalfRing; ++k) {
      const glm::vec2 a0 = r0[std::size_t(k)], a1 = k + 1 < kHalfRing ? r0[std::size_t(k + 1)] : glm::vec2(-r0[6].x, r0[6].y);
      const glm::vec2 b0 = r1[std::size_t(k)], b1 = k + 1 < kHalfRing ? r1[std::size_t(k + 1)] : glm::vec2(-r1[6].x, r1[6].y);
      if (s < 0.f && k == kHalfRing - 1) continue;  // the middle strip once
      m.quad({s * a0.x, a0.y + 0.005f, z - 0.003f}, {s * a1.x, a1.y + 0.005f, z - 0.003f},
             {s * b1.x, b1.y + 0.005f, z + 0.003f}, {s * b0.x, b0.y + 0.005f, z + 0.003f}, {0.f, 1.f, 0.f});
    }
  }
}

void build_lamps(MeshBuilder& m, const Body& b) {
  const int cls = b.params.car_class;
  const float front_top = std::min(wing(b, kEnd), profile_shoulder(b, kEnd));
  const float nose_w = half_width(b, kEnd);
  // Headlamps: warm white and lit, under the bonnet's edge; the super's are thin slits.
  const float lamp_h = cls == 4 ? 0.045f : cls == 3 ? 0.1f : 0.075f;
  m.surface = {{1.f, 0.96f, 0.86f}, 0.f, 1.f, 0.9f, 0.f};
  for (float s : {-1.f, 1.f}) {
    const float x0 = s * (nose_w - 0.035f), x1 = s * (cls == 3 ? nose_w - 0.15f : nose_w - 0.17f);
    if (cls == 3 && !b.params.far) {
      // Round lamps on the off-roader's square nose.
      const glm::vec3 c{(x0 + x1) * 0.5f, y_of(front_top - 0.02f - lamp_h * 0.5f), kEnd + 0.003f};
      for (int i = 0; i < 10; ++i) {
        const float a0 = 2.f * kPi * float(i) / 10.f, a1 = 2.f * kPi * float(i + 1) / 10.f;
        const float rx = 0.06f, ry = lamp_h * 0.5f;
        m.triangle(c, c + glm::vec3(std::cos(a0) * rx, std::sin(a0) * ry, 0.f), c + glm::vec3(std::cos(a1) * rx, std::sin(a1) * ry, 0.f),
                   {0.f, 0.f, 1.f});
      }
    } else {
      end_panel(m, 1.f, x0, x1, y_of(front_top - 0.02f - lamp_h), y_of(front_top - 0.02f));
    }
  }
  // Grille between them, and the number plate under it.
  m.surface = {kTrim, 0.f, 0.3f, 0.f, 0.f};
  const float grille_w = cls == 4 ? 0.26f : cls == 3 ? nose_w - 0.17f : nose_w - 0.2f;
  const float grille_top = cls == 4 ? b.p.end_bottom + 0.15f : front_top - 0.04f;
  const float grille_h = cls == 3 ? 0.13f : 0.07f;
  end_panel(m, 1.f, -grille_w, grille_w, y_of(grille_top - grille_h), y_of(grille_top));
  const bool plates = !b.params.far;  // a few pixels far away
  m.surface = {{0.93f, 0.93f, 0.9f}, 0.f, 0.2f, 0.f, 0.f};
  if (plates) end_panel(m, 1.f, -0.1f, 0.1f, y_of(b.p.end_bottom + 0.04f), y_of(b.p.end_bottom + 0.1f), 0.012f);

  // Tail lamps: red and lit, at the corners; the super's a full-width bar.
  const float rear_top = std::min(wing(b, -kEnd), profile_shoulder(b, -kEnd));
  const float tail_w = half_width(b, -kEnd);
  m.surface = {{0.95f, 0.07f, 0.05f}, 0.f, 1.f, 0.75f, 0.f};
  if (cls == 4) {
    end_panel(m, -1.f, -tail_w + 0.03f, tail_w - 0.03f, y_of(rear_top - 0.08f), y_of(rear_top - 0.045f));
  } else {
    const float h = cls == 3 ? 0.14f : 0.08f;
    for (float s : {-1.f, 1.f})
      end_panel(m, -1.f, s * (tail_w - 0.025f), s * (tail_w - (cls == 3 ? 0.09f : 0.16f)), y_of(rear_top - 0.03f - h),
                y_of(rear_top - 0.03f));
  }
  m.surface = {{0.93f, 0.93f, 0.9f}, 0.f, 0.2f, 0.f, 0.f};
  if (plates) end_panel(m, -1.f, -0.1f, 0.1f, y_of(rear_top - 0.25f), y_of(rear_top - 0.17f));
}

void build_bumpers(MeshBuilder& m, const Body& b) {
  const Surface face = b.p.body_bumpers ? kPaint : Surface{{0.1f, 0.1f, 0.11f}, 0.f, 0.3f, 0.f, 0.f};
  const float h = b.params.car_class == 3 ? 0.1f : 0.075f;
  for (float s : {-1.f, 1.f}) {
    const float w = half_width(b, s * kEnd) + 0.012f;
    const float y = y_of(b.p.end_bottom + h * 0.5f + 0.01f);
    m.surface = face;
    m.bevel_box({0.f, y, s * (kEnd - 0.012f)}, {w, h * 0.5f, 0.027f}, 0.012f);
    // A dark lip under a painted bumper.
    if (b.p.body_bumpers && !b.params.far) {
      m.surface = kTrimSurface;
      m.box({0.f, y - h * 0.5f - 0.008f, s * (kEnd - 0.015f)}, {w - 0.02f, 0.01f, 0.022f});
    }
  }
}

void build_mirrors(MeshBuilder& m, const Body& b) {
  const float z = b.p.screen_base - 0.035f;
  const float y = y_of(wing(b, z) + 0.05f);
  m.surface = kPaint;
  for (float s : {-1.f, 1.f}) {
    m.bevel_box({s * 0.485f, y, z}, {0.018f, 0.022f, 0.016f}, 0.006f);
    m.surface = kTrimSurface;
    m.box({s * 0.465f, y - 0.01f, z + 0.004f}, {0.012f, 0.008f, 0.006f});
    m.surface = kPaint;
  }
}

void build_shut_lines(MeshBuilder& m, const Body& b, bool lids) {
  const Profile& p = b.p;
  const Arch& front = b.arches[0].z > 0.f ? b.arches[0] : b.arches[1];
  const Arch& rear = b.arches[0].z > 0.f ? b.arches[1] : b.arches[0];
  const float door_front = std::min(p.screen_base - 0.02f, front.z - front.rz * 1.4f);
  const float pillar = lerp(p.roof_rear, p.roof_front, 0.45f);
  const float door_rear = p.doors == 2 ? std::max(p.glass_rear + 0.02f, rear.z + rear.rz * 1.4f)
                                       : std::max(pillar - 0.04f, rear.z + rear.rz * 1.45f);
  shut_line(m, b, door_front);
  shut_line(m, b, door_rear);
  if (p.doors == 2) shut_line(m, b, pillar);
  // Handles: short dark bars just under the shoulder, at the rear of each door.
  m.surface = {kTrim, 0.f, 0.6f, 0.f, 0.f};
  const auto handle = [&](float z) {
    const float w = half_width(b, z) + 0.003f, y = y_of(wing(b, z) - 0.06f);
    for (float s : {-1.f, 1.f}) m.quad({s * w, y, z - 0.035f}, {s * w, y, z}, {s * w, y + 0.018f, z}, {s * w, y + 0.018f, z - 0.035f}, {s, 0.f, 0.f});
  };
  handle((p.doors == 2 ? pillar : door_rear) - 0.015f);
  if (p.doors == 2) handle(door_rear - 0.015f);
  if (!lids) return;
  // The bonnet's line, and the boot's where it has a deck.
  lid_line(m, b, std::min(p.screen_base + 0.035f, kEnd - 0.02f));
  if (p.rear_base > -0.44f) lid_line(m, b, p.rear_base - 0.03f);
}

// =============================================================================================
// Details
// =============================================================================================
// A tyre along x of half width hw, with radii rz and ry (a wheel in the stretched unit box).
// A tyre along x of half width hw, with radii rz and ry (a wheel in the stretched unit box), its
// sides dark with a pale hub, or all rubber.
// `outer` (+1 right, -1 left, 0 both) keeps only the side that faces out from under the body.
void tyre_at(MeshBuilder& m, glm::vec3 c, float rz, float ry, float hw, int segments, bool hub, float outer = 0.f) {
  const Surface rubber{kRubber, 0.f, 0.f, 0.f, 0.f};
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2.f * kPi * float(i) / float(segments), a1 = 2.f * kPi * float(i + 1) / float(segments);
    const glm::vec3 d0{0.f, std::cos(a0) * ry, std::sin(a0) * rz}, d1{0.f, std::cos(a1) * ry, std::sin(a1) * rz};
    m.surface = rubber;
    m.quad(c + glm::vec3(-hw, 0, 0) + d0, c + glm::vec3(-hw, 0, 0) + d1, c + glm::vec3(hw, 0, 0) + d1, c + glm::vec3(hw, 0, 0) + d0,
           d0 + d1);
    for (float s : {-1.f, 1.f}) {
      if (outer != 0.f && s != outer) continue;
      const glm::vec3 face = c + glm::vec3(s * hw, 0, 0);
      m.surface = rubber;
      m.triangle(face, face + d0, face + d1, {s, 0, 0});
      if (hub) {
        m.surface = {{0.55f, 0.56f, 0.58f}, 0.f, 0.f, 0.f, 0.f};
        const glm::vec3 proud{s * 0.004f, 0.f, 0.f};
        m.triangle(face + proud, face + proud + d0 * 0.6f, face + proud + d1 * 0.6f, {s, 0, 0});
      }
    }
  }
}

void build_details(MeshBuilder& m, const Body& b) {
  const Profile& p = b.p;
  const std::string& d = b.params.details;
  const int cls = b.params.car_class;
  const float roof_mid = (p.roof_front + p.roof_rear) * 0.5f, roof_len = p.roof_front - p.roof_rear;
  const float roof_y = y_of(b.roof);
  if (has(d, 'w')) {
    // A rear wing on two posts over the tail.
    m.surface = kTrimSurface;
    const float base = y_of(profile_shoulder(b, -0.44f)), top = base + (cls == 4 ? 0.16f : 0.1f);
    for (float x : {-0.3f, 0.3f}) m.box({x, (base + top) * 0.5f, -0.44f}, {0.012f, (top - base) * 0.5f, 0.014f});
    m.surface = kPaint;
    m.bevel_box({0.f, top, -0.445f}, {0.45f, 0.013f, 0.045f}, 0.007f);
    m.surface = kTrimSurface;
    for (float x : {-0.45f, 0.45f}) m.box({x, top + 0.01f, -0.445f}, {0.006f, 0.04f, 0.05f});
  }
  if (has(d, 'd')) {
    // A lip: over the hatch at the roof's end, or on the tail's edge.
    m.surface = cls == 0 ? kPaint : kTrimSurface;
    if (cls == 0)
      m.bevel_box({0.f, roof_y - p.crown - 0.01f, p.roof_rear - 0.02f}, {p.roof_half - 0.01f, 0.012f, 0.04f}, 0.006f);
    else
      m.bevel_box({0.f, y_of(profile_shoulder(b, -0.47f)) + 0.012f, -0.47f}, {half_width(b, -0.47f) - 0.02f, 0.012f, 0.014f},
                  0.005f);
  }
  if (has(d, 'r') || has(d, 'n')) {
    // Rails along the roof's edges, and with a rack, bars across them.
    m.surface = kTrimSurface;
    for (float x : {-1.f, 1.f})
      m.box({x * (p.roof_half - 0.04f), roof_y + 0.02f, roof_mid}, {0.01f, 0.018f, roof_len * 0.46f});
    if (has(d, 'r')) {
      for (int i = 0; i < 4; ++i)
        m.box({0.f, roof_y + 0.042f, p.roof_rear + roof_len * (0.1f + 0.8f * float(i) / 3.f)}, {p.roof_half - 0.03f, 0.006f, 0.008f});
    }
  }
  if (has(d, 'l')) {
    // A light bar on the roof's front edge.
    m.surface = kTrimSurface;
    m.box({0.f, roof_y + 0.026f, p.roof_front - 0.03f}, {p.roof_half - 0.05f, 0.02f, 0.016f});
    m.surface = {{1.f, 0.95f, 0.8f}, 0.f, 1.f, 0.85f, 0.f};
    for (int i = 0; i < 4; ++i) {
      const float x = -0.24f + 0.16f * float(i);
      m.quad({x - 0.05f, roof_y + 0.014f, p.roof_front - 0.012f}, {x + 0.05f, roof_y + 0.014f, p.roof_front - 0.012f},
             {x + 0.05f, roof_y + 0.04f, p.roof_front - 0.012f}, {x - 0.05f, roof_y + 0.04f, p.roof_front - 0.012f}, {0, 0, 1});
    }
  }
  if (has(d, 's')) {
    // A spare wheel on the tail: a rubber ring round a painted cover, standing just proud of it.
    const float rx = 0.3f / b.params.width, ry = 0.3f / b.params.height;
    const glm::vec3 c{0.f, y_of((p.deck + b.p.end_bottom) * 0.5f + 0.06f), -0.4985f};
    const Surface rubber{kRubber, 0.f, 0.15f, 0.f, 0.f};
    for (int i = 0; i < 12; ++i) {
      const float a0 = 2.f * kPi * float(i) / 12.f, a1 = 2.f * kPi * float(i + 1) / 12.f;
      const glm::vec3 d0{std::cos(a0) * rx, std::sin(a0) * ry, 0.f}, d1{std::cos(a1) * rx, std::sin(a1) * ry, 0.f};
      const glm::vec3 back{0.f, 0.f, 0.014f};
      m.surface = rubber;
      m.quad(c + d0, c + d1, c + d1 + back, c + d0 + back, d0 + d1);
      m.quad(c + d0 * 0.68f, c + d1 * 0.68f, c + d1, c + d0, {0.f, 0.f, -1.f});
      m.surface = kPaint;
      m.triangle(c - glm::vec3(0.f, 0.f, 0.001f), c + d0 * 0.68f, c + d1 * 0.68f, {0.f, 0.f, -1.f});
    }
  }
  if (has(d, 'b')) {
    // A bull bar: two uprights and two rails before the grille.
    m.surface = {{0.16f, 0.16f, 0.17f}, 0.f, 0.7f, 0.f, 0.f};
    const float z = 0.494f, y0 = y_of(b.p.end_bottom + 0.02f), y1 = y_of(p.nose - 0.02f);
    for (float x : {-0.2f, 0.2f}) m.box({x, (y0 + y1) * 0.5f, z}, {0.014f, (y1 - y0) * 0.5f, 0.006f});
    for (float y : {y1 - 0.01f, (y0 + y1) * 0.5f}) m.box({0.f, y, z}, {0.3f, 0.01f, 0.006f});
  }
  if (has(d, 'k')) {
    // Twin stripes down the middle over bonnet, roof and tail.
    m.surface = {{0.96f, 0.96f, 0.94f}, 0.f, 0.9f, 0.f, 0.f};
    const std::vector<float> zs = stations(b, true);
    for (std::size_t s = 0; s + 1 < zs.size(); ++s) {
      const HalfRing a = half_ring(b, zs[s]), c = half_ring(b, zs[s + 1]);
      if (cabin(b, (zs[s] + zs[s + 1]) * 0.5f) > 0.f && !(zs[s] >= p.roof_rear && zs[s + 1] <= p.roof_front)) continue;
      for (float x : {-0.075f, 0.075f})
        m.quad({x - 0.035f, a[6].y + 0.002f, zs[s]}, {x + 0.035f, a[6].y + 0.002f, zs[s]}, {x + 0.035f, c[6].y + 0.002f, zs[s + 1]},
               {x - 0.035f, c[6].y + 0.002f, zs[s + 1]}, {0.f, 1.f, 0.f});
    }
  }
  if (has(d, 'h')) {
    // A scoop on the bonnet.
    const float z = lerp(p.screen_base, kEnd, 0.35f);
    const float y = half_ring(b, z)[6].y;
    m.surface = kPaint;
    m.bevel_box({0.f, y + 0.015f, z}, {0.09f, 0.022f, 0.07f}, 0.01f);
    m.surface = kTrimSurface;
    m.quad({-0.07f, y + 0.004f, z + 0.0705f}, {0.07f, y + 0.004f, z + 0.0705f}, {0.07f, y + 0.03f, z + 0.0705f},
           {-0.07f, y + 0.03f, z + 0.0705f}, {0, 0, 1});
  }
  if (has(d, 'c')) {
    // Chrome along the waist.
    m.surface = {kChrome, 0.f, 1.f, 0.f, 0.f};
    for (float s : {-1.f, 1.f}) {
      const float w = s * (kHalfWidth + 0.002f), z0 = -0.33f, z1 = 0.3f;
      const float y0 = y_of(b.p.belt - 0.075f);
      m.quad({w, y0, z0}, {w, y0, z1}, {w, y0 + 0.014f, z1}, {w, y0 + 0.014f, z0}, {s, 0.f, 0.f});
    }
  }
  if (has(d, 'p')) {
    // Sport kit: a splitter under the nose and skirts along the sills.
    m.surface = kTrimSurface;
    m.box({0.f, y_of(b.p.end_bottom) - 0.004f, kEnd - 0.02f}, {half_width(b, kEnd) - 0.01f, 0.006f, 0.035f});
    for (float s : {-1.f, 1.f}) m.box({s * (kHalfWidth - 0.01f), y_of(b.p.sill) + 0.01f, 0.f}, {0.014f, 0.02f, 0.2f});
  }
}

// =============================================================================================
// Wheels: a parked car's, in the mesh itself (a shown car's are its own objects, which turn).
// =============================================================================================
void build_wheels(MeshBuilder& m, const Body& b, int segments, bool hubs) {
  const CarBodyParams& c = b.params;
  const float hw = std::clamp(c.width * 0.12f, 0.18f, 0.28f) * 0.5f / c.width;
  const float x = std::min(0.5f - hw - 0.01f, (c.width - 0.26f) * 0.5f / c.width);
  for (const Arch& a : b.arches)
    for (float s : {-1.f, 1.f})
      tyre_at(m, {s * x, y_of(a.centre), a.z}, c.wheel_radius / c.length, c.wheel_radius / c.height, hw, segments, hubs, s);
}

// The two wheel arches over the axles, in the body's unit coordinates, with the tyre's clearance;
// `growth` widens them for the coarser shells, whose few faces would otherwise cut into the tyre.
void place_arches(Body& b, float growth) {
  const CarBodyParams& params = b.params;
  const float gap = 0.05f;  // the tyre's clearance in its arch, metres
  for (int k = 0; k < 2; ++k) {
    const float side = k == 0 ? 1.f : -1.f;
    b.arches[k] = {side * params.wheel_base * 0.5f / params.length, params.wheel_radius / params.height,
                   (params.wheel_radius + gap) / params.length * growth,
                   (params.wheel_radius + gap) / params.height * growth};
  }
}

}  // namespace

// =============================================================================================
MeshData car_body(const CarBodyParams& params) {
  Body b;
  b.params = params;
  b.params.car_class = std::clamp(params.car_class, 0, 4);
  b.p = kProfiles[b.params.car_class];
  if (has(params.details, 'r') || has(params.details, 'n') || has(params.details, 'l')) b.roof = 1.f - kRoofLoad;
  // Parked cars and far stand-ins: a coarser shell, square edges, no lines on the lids; the far
  // ones also without what is a pixel across there (mirrors, plates, the window rubber).
  const bool simple = params.far || params.wheels;
  place_arches(b, simple ? kSimpleArchGrowth : 1.f);
  MeshBuilder m;
  m.sharp_edges = simple;
  build_shell(m, b, stations(b, simple), simple);
  build_lamps(m, b);
  build_bumpers(m, b);
  m.sharp_edges = simple;
  if (!params.far) build_mirrors(m, b);
  if (!simple) build_shut_lines(m, b, true);
  build_details(m, b);
  if (params.wheels) build_wheels(m, b, 6, true);
  return m.finish();
}

namespace {

// A tall box van: a short bonnet under an upright screen and a high square body behind it. Far
// away, as the far parked cars are, it loses what is a pixel across there (mirrors, plates, the
// window rubber, the flanks' rounding) and its tyres have fewer sides.
MeshData van_body(bool far) {
  CarBodyParams params;
  params.car_class = 3;
  params.length = 5.2f;
  params.height = 2.3f;
  params.width = 2.f;
  params.wheel_base = 3.3f;
  params.wheel_radius = 0.36f;
  params.far = far;
  Body b;
  b.params = params;
  b.p = kProfiles[3];
  b.p.screen_base = 0.36f;
  b.p.roof_front = 0.3f;
  b.p.roof_rear = -0.47f;
  b.p.rear_base = -0.484f;
  b.p.glass_rear = 0.12f;
  b.p.belt = 0.45f;
  b.p.nose = 0.42f;
  b.p.roof_half = 0.45f;
  b.p.doors = 1;
  place_arches(b, kSimpleArchGrowth);
  MeshBuilder m;
  m.sharp_edges = true;
  build_shell(m, b, stations(b, true), true);
  build_lamps(m, b);
  build_bumpers(m, b);
  m.sharp_edges = true;
  if (!far) build_mirrors(m, b);
  build_wheels(m, b, far ? 6 : 8, true);
  return m.finish();
}

}  // namespace

MeshData van() {
  MeshData mesh = van_body(false);
  mesh.stand_in = "van:far";
  return mesh;
}

MeshData far_van() { return van_body(true); }

}  // namespace bl::meshgen
