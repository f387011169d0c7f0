/*
 * Paints the garage's square RGBA images in code and stores them in a TextureTable. A slot's group
 * chooses the painter, the part of its name after the first underscore chooses the pattern, and a
 * hash of the whole name seeds the noise and the fallback colours, so one name gives the same
 * pixels on each run. The painters hand paint() a function from (u, v) to a colour. The two public
 * fillers walk the slots and then the cars, skipping names the table already has: one makes all
 * the missing images in a call, the other makes one per call so the work can be spread out.
 */
#include "scenes/garage_textures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <string_view>

#include "platform/render/texture_table.h"
#include "scenes/content.h"

// Index:
//   pixels and noise
//   candy, army, special
//   decals and flags
//   the picture card, defaults and the fallback
//   public

namespace bl {

namespace {

constexpr int N = kGarageTextureSize;
constexpr float kPi = 3.14159265f;

struct Rgb {
  float r, g, b;
};

// Reads 0xRRGGBB and ignores the top byte, so a full 32-bit seed can be passed as a colour.
// 0xC0102A gives r = 192 / 255, about 0.75.
Rgb hex(std::uint32_t v) { return {float((v >> 16) & 0xFF) / 255.f, float((v >> 8) & 0xFF) / 255.f, float(v & 0xFF) / 255.f}; }
Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb scale(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }

// =============================================================================================
// pixels and noise
// =============================================================================================

// Fills the image from f(u, v) with u, v in 0..1 (v down), one call per pixel.
template <class F>
std::vector<unsigned char> paint(F f) {
  // The cast comes first so that the size is multiplied as size_t, not int. Rows run from the top,
  // four bytes a pixel.
  std::vector<unsigned char> px(std::size_t(N) * N * 4);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      // Sampling at pixel centres keeps u and v strictly between 0 and 1, so int(u * 8.f) in a
      // pattern gives cells 0 to 7 and not an eighth.
      const Rgb c = f((float(x) + 0.5f) / float(N), (float(y) + 0.5f) / float(N));
      unsigned char* p = &px[(std::size_t(y) * N + std::size_t(x)) * 4];
      // Painters may go outside 0..1 (highlights, grain). The clamp keeps the conversion to a byte
      // defined, and the added 0.5 rounds to nearest: 0.5 becomes 128, 1.0 stays 255.
      p[0] = static_cast<unsigned char>(std::clamp(c.r, 0.f, 1.f) * 255.f + 0.5f);
      p[1] = static_cast<unsigned char>(std::clamp(c.g, 0.f, 1.f) * 255.f + 0.5f);
      p[2] = static_cast<unsigned char>(std::clamp(c.b, 0.f, 1.f) * 255.f + 0.5f);
      p[3] = 255;
    }
  return px;
}

// Scrambles the bits so that neighbouring cells get unrelated values. Each step can be undone, so
// two different inputs never share a result; 0 stays 0.
std::uint32_t hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}
// 32-bit FNV-1a. The cast to uint8_t keeps bytes above 127 from being sign-extended where char is
// signed, which would change the seed between platforms. Changing this hash repaints whatever
// depends on a seed.
std::uint32_t hash_name(std::string_view s) {
  std::uint32_t h = 2166136261U;
  for (char c : s) h = (h ^ std::uint8_t(c)) * 16777619U;
  return h;
}
// Keeps 24 bits because a float holds integers of that size exactly; the result includes both 0
// and 1. It depends on the cell and seed alone, so adjoining noise cells agree on the corners they
// share.
float cell_random(int x, int y, std::uint32_t seed) {
  return float(hash(std::uint32_t(x) * 73856093U ^ std::uint32_t(y) * 19349663U ^ seed) & 0xFFFFFF) / float(0xFFFFFF);
}
// Smooth value noise in 0..1 at (u, v) on a lattice of `cells` per side.
float value_noise(float u, float v, float cells, std::uint32_t seed) {
  const float x = u * cells, y = v * cells;
  const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  float fx = x - float(x0), fy = y - float(y0);
  // Smoothstep: the slope is 0 at both ends of a cell, so cells join without a visible crease. A
  // fraction of 0.25 becomes 0.0625 * 2.5 = 0.156.
  fx = fx * fx * (3.f - 2.f * fx);
  fy = fy * fy * (3.f - 2.f * fy);
  const float a = cell_random(x0, y0, seed), b = cell_random(x0 + 1, y0, seed);
  const float c = cell_random(x0, y0 + 1, seed), d = cell_random(x0 + 1, y0 + 1, seed);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}
// Three layers of noise, each twice as fine as the one before and with its own seed. The weights
// add up to 1, so the sum stays in 0..1; it gathers around 0.5, which matters to the thresholds
// set on it.
float fbm(float u, float v, float cells, std::uint32_t seed) {
  return 0.55f * value_noise(u, v, cells, seed) + 0.3f * value_noise(u, v, cells * 2.f, seed + 1) +
         0.15f * value_noise(u, v, cells * 4.f, seed + 2);
}
// One value per pixel: u * N falls in the middle of the pixel paint() is filling, so the cast
// gives back its x, and likewise y.
float pixel_random(float u, float v, std::uint32_t seed) { return cell_random(int(u * N), int(v * N), seed); }

// The name's part after its group prefix: "candy_red" -> "red".
std::string_view suffix(std::string_view name) {
  // Cuts at the first underscore only, so later ones stay in the result; a name without one is
  // returned whole. The view points into the caller's string, which must outlive it.
  const auto cut = name.find('_');
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

// =============================================================================================
// candy, army, special
// =============================================================================================

Rgb candy_hue(std::string_view hue, std::uint32_t seed) {
  struct Hue {
    const char* name;
    std::uint32_t rgb;
  };
  static constexpr Hue kHues[] = {{"red", 0xC0102A},    {"blue", 0x1540C8},   {"green", 0x10A04A}, {"gold", 0xD4A017},
                                  {"purple", 0x7A1FB0}, {"orange", 0xE8601A}, {"pink", 0xE0307A}, {"teal", 0x109A9A}};
  for (const Hue& h : kHues)
    if (hue == h.name) return hex(h.rgb);
  // An unknown hue takes its colour from the seed. Setting 0x40 in each channel keeps each at 64
  // or more, so the paint never comes out nearly black.
  return hex(0x404040 | (seed & 0xBFBFBF));
}

std::vector<unsigned char> candy(std::string_view hue, std::uint32_t seed) {
  const Rgb base = candy_hue(hue, seed);
  return paint([&](float u, float v) {
    // Peaks at 1 where u + v = 0.8 and falls to about 0.37 at 0.31 to either side of that line.
    const float sheen = std::exp(-std::pow((u + v - 0.8f) * 3.2f, 2.f));  // a diagonal highlight band
    const float depth = 0.55f + 0.45f * (1.f - v);
    const float flake = (pixel_random(u, v, seed) - 0.5f) * 0.12f;
    return mix(scale(base, depth + flake), Rgb{1.f, 1.f, 1.f}, sheen * 0.45f);
  });
}

std::vector<unsigned char> camouflage(std::string_view kind, std::uint32_t seed) {
  struct Camo {
    const char* name;
    std::uint32_t c[4];
    // Noise cells per side: a larger number gives smaller blotches.
    float cells;
  };
  static constexpr Camo kCamos[] = {
      {"woodland", {0x4B5320, 0x2F3A1E, 0x6B4E2E, 0x141414}, 4.f},
      {"desert", {0xC8B48A, 0xA88B5C, 0x8A6F47, 0xE0D2B0}, 3.5f},
      {"urban", {0x8C8F93, 0x5B5F63, 0x2E3033, 0xC7C9CC}, 4.f},
      {"arctic", {0xF2F4F7, 0xC9D1D9, 0x8E9AA6, 0xFFFFFF}, 3.f},
      {"digital", {0x556B2F, 0x3B4A22, 0x7A6A45, 0x1E231A}, 4.f},
      {"tiger", {0xC98A2E, 0x1A1A1A, 0xE0A84A, 0x1A1A1A}, 3.f},
  };
  // An unknown kind gets a palette picked by the seed; the loop replaces it when the name is
  // known.
  const Camo* camo = &kCamos[seed % std::size(kCamos)];
  for (const Camo& c : kCamos)
    if (kind == c.name) camo = &c;
  // These test the name asked for, not the palette chosen: an unknown kind that lands on the tiger
  // palette is still painted in blotches.
  const bool digital = kind == "digital";
  const bool tiger = kind == "tiger";
  return paint([&](float u, float v) {
    if (digital) {  // square cells, as printed camouflage
      // Moves the point to the centre of its square on a 32 by 32 grid, so the whole square reads
      // one noise value. u = 0.10 lies in square 3 and becomes 3.5 / 32 = 0.109.
      u = (std::floor(u * 32.f) + 0.5f) / 32.f;
      v = (std::floor(v * 32.f) + 0.5f) / 32.f;
    }
    if (tiger) {
      // Four and a half waves across the image, bent by the noise. The 0.55 threshold leaves the
      // dark colour a little under a third of each wave.
      const float stripe = std::sin((u * 9.f + fbm(u, v, 3.f, seed) * 3.f) * kPi);
      return hex(stripe > 0.55f ? camo->c[1] : camo->c[0]);
    }
    const float n = fbm(u, v, camo->cells, seed);
    // The middle bands are narrow because the noise gathers near 0.5; equal quarters would leave
    // the outer colours scarce. n = 0.55 picks colour 2.
    const int band = n < 0.38f ? 0 : n < 0.5f ? 1 : n < 0.62f ? 2 : 3;
    return hex(camo->c[band]);
  });
}

std::vector<unsigned char> special(std::string_view kind, std::uint32_t seed) {
  if (kind == "carbon")
    return paint([](float u, float v) {
      const int cx = int(u * 32.f), cy = int(v * 32.f);
      // Neighbouring cells shade along different axes, which gives the woven look; each cell is
      // brightest in its middle.
      const float t = ((cx + cy) & 1) ? std::fmod(u * 32.f, 1.f) : std::fmod(v * 32.f, 1.f);
      return scale(hex(0x2A2D31), 0.7f + 0.5f * std::sin(t * kPi));
    });
  if (kind == "chequer")
    return paint([](float u, float v) { return (int(u * 8.f) + int(v * 8.f)) & 1 ? hex(0x111111) : hex(0xF5F5F5); });
  if (kind == "stripes")
    return paint([](float u, float) {
      const float d = std::abs(u - 0.5f);
      return d > 0.06f && d < 0.14f ? hex(0xF5F5F5) : hex(0x14306B);
    });
  if (kind == "flames")
    return paint([seed](float u, float v) {
      // Tongues rising from the bottom edge, hotter at their roots.
      const float edge = 0.45f + 0.25f * std::sin(u * 6.f * kPi + fbm(u, v, 3.f, seed) * 4.f) * (1.f - v);
      // 0 at the flame's edge and about 1 at the bottom of the image. With the edge at 0.45, v =
      // 0.85 gives 0.73, which times 1.5 is clamped to full yellow.
      const float heat = (v - edge) / (1.f - edge + 0.001f);
      if (v < edge) return hex(0x121212);
      return mix(hex(0xD71E1E), hex(0xFFD23F), std::clamp(heat * 1.5f, 0.f, 1.f));
    });
  if (kind == "waves")
    return paint([](float u, float v) {
      // The sideways ripple makes one full turn across u, so the waves meet at the left and right
      // edges.
      const float w = std::sin((v * 10.f + std::sin(u * 2.f * kPi) * 0.8f) * kPi);
      return mix(hex(0x0B3C5D), hex(0x3FB8AF), w * 0.5f + 0.5f);
    });
  return paint([seed](float u, float v) { return mix(hex(0x202020), hex(seed | 0x404040), fbm(u, v, 5.f, seed)); });
}

// =============================================================================================
// decals and flags: a graphic on a white body
// =============================================================================================

constexpr Rgb kWhiteBody{0.96f, 0.96f, 0.95f};

bool in_star(float u, float v, float outer, float inner) {
  const float dx = u - 0.5f, dy = 0.5f - v;
  const float r = std::sqrt(dx * dx + dy * dy);
  const float a = std::atan2(dx, dy);               // 0 points up
  const float sector = 2.f * kPi / 5.f;
  // atan2 gives -pi..pi and fmod keeps the sign, so a full turn is added first. Straight up, t
  // goes from 0 to 1 and the limit is outer; 36 degrees round, t goes from 0.5 to 0 and the limit
  // is inner.
  float t = std::fmod(a + 2.f * kPi, sector) / sector;  // 0 at a point, 0.5 between
  t = std::abs(t - 0.5f) * 2.f;                         // 1 at a point, 0 between
  return r < inner + (outer - inner) * t;
}

std::vector<unsigned char> decal(std::string_view kind, std::uint32_t seed) {
  if (kind == "stripe")
    return paint([](float u, float v) { return std::abs(u - v) < 0.12f ? hex(0xD7263D) : kWhiteBody; });
  if (kind == "roundel")
    return paint([](float u, float v) {
      const float r = std::hypot(u - 0.5f, v - 0.5f);
      return r < 0.22f ? kWhiteBody : r < 0.32f ? hex(0x111111) : r < 0.36f ? hex(0xD7263D) : kWhiteBody;
    });
  if (kind == "star")
    return paint([](float u, float v) { return in_star(u, v, 0.42f, 0.18f) ? hex(0xF5C518) : kWhiteBody; });
  if (kind == "bolt")
    return paint([](float u, float v) {
      // A zigzag band from the top right to the bottom left.
      const float zig = 0.5f + (v < 0.5f ? 0.25f - v * 0.5f : 0.25f - (v - 0.5f) * 0.5f) + (v < 0.5f ? 0.f : -0.1f);
      // The band's centre runs from u = 0.75 at the top to 0.5 at mid-height, jumps back to 0.65
      // and ends at 0.4.
      return std::abs(u - zig) < 0.07f ? hex(0x1B4F9C) : kWhiteBody;
    });
  if (kind == "splatter")
    return paint([seed](float u, float v) {
      const float n = fbm(u, v, 6.f, seed);
      // The higher threshold is tested first, so the values from 0.6 to 0.66 form a purple rim
      // around each pink blot.
      return n > 0.66f ? hex(0xFF3F8E) : n > 0.6f ? hex(0x5B2A86) : kWhiteBody;
    });
  if (kind == "circuit")
    return paint([](float u, float v) {
      const float gx = std::fmod(u * 8.f, 1.f), gy = std::fmod(v * 8.f, 1.f);
      const bool trace = (gx < 0.08f && int(v * 8.f) % 2 == 0) || (gy < 0.08f && int(u * 8.f) % 3 != 1);
      const bool pad = std::hypot(gx - 0.5f, gy - 0.5f) < 0.12f;
      return trace || pad ? hex(0x0F5132) : mix(kWhiteBody, hex(0x9BD13B), 0.25f);
    });
  if (kind == "sunburst")
    return paint([](float u, float v) {
      const float a = std::atan2(u - 0.5f, v - 0.5f);
      // Twelve rays of each colour, 15 degrees wide. A whole number of waves hides the jump in
      // atan2 from pi to -pi.
      return std::sin(a * 12.f) > 0.f ? hex(0xF28C28) : hex(0xF5C518);
    });
  return paint([seed](float u, float v) { return std::hypot(u - 0.5f, v - 0.5f) < 0.3f ? hex(seed & 0xFFFFFF) : kWhiteBody; });
}

std::vector<unsigned char> flag(std::string_view kind, std::uint32_t seed) {
  if (kind == "tricolour")
    return paint([](float u, float) { return u < 1.f / 3.f ? hex(0x0F7B6C) : u < 2.f / 3.f ? hex(0xF5F5F5) : hex(0xE4572E); });
  if (kind == "bands")
    return paint([](float, float v) { return v < 1.f / 3.f ? hex(0x1B4F9C) : v < 2.f / 3.f ? hex(0xF5C518) : hex(0x3A3D42); });
  if (kind == "cross")
    return paint([](float u, float v) {
      const bool cross = std::abs(u - 0.38f) < 0.07f || std::abs(v - 0.5f) < 0.07f;
      return cross ? hex(0xF5F5F5) : hex(0x5B2A86);
    });
  if (kind == "saltire")
    return paint([](float u, float v) {
      const bool cross = std::abs(u - v) < 0.08f || std::abs(u + v - 1.f) < 0.08f;
      return cross ? hex(0xF5F5F5) : hex(0x0F5132);
    });
  if (kind == "chequered")
    return paint([](float u, float v) { return (int(u * 12.f) + int(v * 12.f)) & 1 ? hex(0x111111) : hex(0xF5F5F5); });
  // The second half is the bitwise complement of the first, so the two colours always differ.
  return paint([seed](float u, float) { return u < 0.5f ? hex(seed & 0xFFFFFF) : hex(~seed & 0xFFFFFF); });
}

// =============================================================================================
// the picture card, defaults and the fallback
// =============================================================================================

// The words "your picture" in a small pixel face: each letter 5 cells wide and 9 tall (rows 2
// to 6 the body, 7 and 8 the tails of y and p), a row a string of its lit cells.
bool card_text_cell(char letter, int col, int row) {
  static const struct {
    char letter;
    const char* rows[9];
  } kFace[] = {
      {'y', {".....", ".....", "1...1", "1...1", "1...1", ".1111", "....1", "1...1", ".111."}},
      {'o', {".....", ".....", ".111.", "1...1", "1...1", "1...1", ".111.", ".....", "....."}},
      {'u', {".....", ".....", "1...1", "1...1", "1...1", "1..11", ".11.1", ".....", "....."}},
      {'r', {".....", ".....", "1.11.", "11..1", "1....", "1....", "1....", ".....", "....."}},
      {'p', {".....", ".....", "1111.", "1...1", "1...1", "1111.", "1....", "1....", "1...."}},
      {'i', {"..1..", ".....", ".11..", "..1..", "..1..", "..1..", ".111.", ".....", "....."}},
      {'c', {".....", ".....", ".111.", "1....", "1....", "1...1", ".111.", ".....", "....."}},
      {'t', {".1...", ".1...", "1111.", ".1...", ".1...", ".1..1", "..11.", ".....", "....."}},
      {'e', {".....", ".....", ".111.", "1...1", "11111", "1....", ".111.", ".....", "....."}},
  };
  // row must be 0 to 8 and col 0 to 4, as neither is checked here; picture_card() skips the gap
  // column before it calls.
  for (const auto& g : kFace)
    if (g.letter == letter) return g.rows[row][col] == '1';
  return false;  // a space
}

// Slot 18 before the player brings a picture: a card that says so, a landscape in a frame of
// dashes over the words "your picture" (on two lines, so the letters are big enough to read).
std::vector<unsigned char> picture_card() {
  return paint([](float u, float v) {
    const Rgb card{0.93f, 0.94f, 0.96f}, ink{0.16f, 0.18f, 0.22f};
    const float edge = std::min(std::min(u, 1.f - u), std::min(v, 1.f - v));
    if (edge < 0.035f) return ink;
    // The words: "your" over "picture", centred, 7 letters' width across the card.
    const float cell = 0.8f / 41.f;
    // Tops in v. A line is 9 cells, about 0.176, tall: "your" ends near 0.76, above "picture",
    // which ends near 0.956, clear of the border.
    const struct {
      const char* text;
      float top;
    } kLines[] = {{"your", 0.585f}, {"picture", 0.78f}};
    for (const auto& line : kLines) {
      // Six cells a letter, less the gap after the last one: 23 for "your", 41 for "picture".
      const int cells = int(std::strlen(line.text)) * 6 - 1;
      const float tu = (u - 0.5f) / cell + float(cells) * 0.5f, tv = (v - line.top) / cell;
      if (tv < 0.f || tv >= 9.f) continue;
      // Tested before the cast to int, which rounds toward zero and would take -0.5 for column 0.
      if (tu < 0.f || tu >= float(cells)) return card;
      const int col = int(tu), row = int(tv);
      return col % 6 < 5 && card_text_cell(line.text[col / 6], col % 6, row) ? ink : card;
    }
    // The picture's place: a dashed frame round a sky, a sun and two hills.
    const float fu = (u - 0.22f) / 0.56f, fv = (v - 0.09f) / 0.42f;
    if (fu < -0.02f || fu > 1.02f || fv < -0.02f || fv > 1.02f) return card;
    const bool on_frame = fu < 0.02f || fu > 0.98f || fv < 0.02f || fv > 0.98f;
    // Counting along fu + fv lets one formula cut dashes on both the horizontal and the vertical
    // sides.
    if (on_frame) return int((fu + fv) * 14.f) % 2 ? Rgb{0.45f, 0.5f, 0.58f} : card;
    if (std::hypot(fu - 0.72f, fv - 0.3f) < 0.11f) return Rgb{0.98f, 0.76f, 0.2f};
    // From here the first match wins, so this hill lies in front of the next. It is a tent with
    // its peak at fu = 0.32, fv = 0.38, reaching the ground 0.42 to either side.
    if (fv > 0.98f - 0.6f * std::max(0.f, 1.f - std::abs(fu - 0.32f) / 0.42f)) return Rgb{0.35f, 0.6f, 0.42f};
    if (fv > 0.98f - 0.38f * std::max(0.f, 1.f - std::abs(fu - 0.78f) / 0.35f)) return Rgb{0.25f, 0.48f, 0.36f};
    return Rgb{0.62f, 0.78f, 0.92f};
  });
}

// A light clear-coat base the paint colour tints: brighter toward the roof, a soft reflection
// line along the flanks, a pinstripe whose height tells the car classes apart.
std::vector<unsigned char> clear_coat(float stripe_at) {
  return paint([stripe_at](float u, float v) {
    float k = 0.86f + 0.14f * (1.f - v);
    k += 0.08f * std::exp(-std::pow((v - 0.35f) * 14.f, 2.f));
    // A stripe_at of 0 means no pinstripe.
    if (stripe_at > 0.f && std::abs(v - stripe_at) < 0.008f) k *= 0.8f;
    // The seed is fixed, so the faint grain is the same on each clear coat.
    k += (pixel_random(u, v, 7u) - 0.5f) * 0.02f;
    return Rgb{k, k, k};
  });
}

}  // namespace

// =============================================================================================
// public
// =============================================================================================

std::string default_texture_name(int car) { return "car_default:" + std::to_string(car); }

std::vector<unsigned char> generate_slot_texture(const TextureSlot& slot) {
  const std::uint32_t seed = hash_name(slot.name);
  const std::string_view kind = suffix(slot.name);
  if (slot.group == "candy") return candy(kind, seed);
  if (slot.group == "army") return camouflage(kind, seed);
  if (slot.group == "special") return special(kind, seed);
  if (slot.group == "picture") return picture_card();
  if (slot.group == "flag") return flag(kind, seed);
  if (slot.group == "decal" || slot.group == "special_decal") return decal(kind, seed);
  // Also the result for a group not named above, so an unknown group still gets a usable image.
  return clear_coat(0.f);  // factory
}

// Depends on the class alone, so cars of one class get identical pixels. Class 0 puts the
// pinstripe at v = 0.55 and class 2 at 0.63, lower on the image.
std::vector<unsigned char> generate_default_texture(const CarDef& car, int) {
  return clear_coat(0.55f + 0.04f * float(car.car_class));
}

void generate_garage_textures(TextureTable& table, const std::vector<TextureSlot>& slots,
                              const std::vector<CarDef>& cars) {
  for (const TextureSlot& slot : slots)
    if (!table.find(slot.name)) table.set(slot.name, N, N, generate_slot_texture(slot));
  for (std::size_t n = 0; n < cars.size(); ++n) {
    const std::string name = default_texture_name(int(n));
    if (!table.find(name)) table.set(name, N, N, generate_default_texture(cars[n], int(n)));
  }
}

// Returns true and names the image in `made`, or returns false and leaves `made` alone when
// nothing is missing. It keeps no position between calls: each one searches from the start, and
// the table itself records the progress.
bool generate_next_garage_texture(TextureTable& table, const std::vector<TextureSlot>& slots,
                                  const std::vector<CarDef>& cars, std::string& made) {
  for (const TextureSlot& slot : slots)
    if (!table.find(slot.name)) {
      table.set(slot.name, N, N, generate_slot_texture(slot));
      made = slot.name;
      return true;
    }
  for (std::size_t n = 0; n < cars.size(); ++n) {
    std::string name = default_texture_name(int(n));
    if (!table.find(name)) {
      table.set(name, N, N, generate_default_texture(cars[n], int(n)));
      // Moved only after the table has been given the name; the string is not used again.
      made = std::move(name);
      return true;
    }
  }
  return false;
}

}  // namespace bl
