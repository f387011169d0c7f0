#include "platform/render/grain_tile.h"

#include <cmath>

namespace bl {

namespace {

float fract(float x) { return x - std::floor(x); }

// A hash of arithmetic only, 0..1 for a lattice point.
float lattice_hash(float x, float y) {
  float a = fract(x * 0.1031f), b = fract(y * 0.1031f), c = fract(x * 0.1031f);
  const float d = a * (b + 33.33f) + b * (c + 33.33f) + c * (a + 33.33f);
  a += d;
  b += d;
  c += d;
  return fract((a + b) * c);
}

int wrap(int v, int n) { return ((v % n) + n) % n; }

// Smooth value noise with a lattice of kPatches cells over the tile, wrapping with it; (u, v) in
// lattice cells.
float patches(float u, float v) {
  constexpr int n = GrainTile::kPatches;
  const float fu = std::floor(u), fv = std::floor(v);
  const int i = int(fu), j = int(fv);
  float tx = u - fu, ty = v - fv;
  tx = tx * tx * (3.f - 2.f * tx);
  ty = ty * ty * (3.f - 2.f * ty);
  const auto h = [&](int di, int dj) { return lattice_hash(float(wrap(i + di, n)), float(wrap(j + dj, n)) + 100.f); };
  const float bottom = h(0, 0) + (h(1, 0) - h(0, 0)) * tx;
  const float top = h(0, 1) + (h(1, 1) - h(0, 1)) * tx;
  return bottom + (top - bottom) * ty;
}

}  // namespace

float GrainTile::soft(int x, int y) {
  x = wrap(x, kCells);
  y = wrap(y, kCells);
  // At the cell's middle: the soft noise changes little across a cell.
  constexpr float kScale = float(kPatches) / float(kCells);
  return patches((float(x) + 0.5f) * kScale, (float(y) + 0.5f) * kScale);
}

float GrainTile::grit(int x, int y) {
  return soft(x, y) * 0.55f + lattice_hash(float(wrap(x, kCells)), float(wrap(y, kCells))) * 0.45f;
}

std::vector<std::uint8_t> GrainTile::make() {
  std::vector<std::uint8_t> bytes(std::size_t(kCells) * kCells);
  for (int y = 0; y < kCells; ++y)
    for (int x = 0; x < kCells; ++x)
      bytes[std::size_t(y) * kCells + std::size_t(x)] = std::uint8_t(std::lround(grit(x, y) * 255.f));
  return bytes;
}

}  // namespace bl
