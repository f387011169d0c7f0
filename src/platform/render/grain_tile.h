// The grain of asphalt and concrete as a square tile of bytes the lit shader reads once a pixel
// (nearest texel, repeating), in place of hashing the world position four or five times a pixel
// on a software rasteriser. A texel is a 7 cm cell of the ground: white noise (each cell its own
// grit) over a soft value noise a couple of metres across (the worn patches). The soft noise's
// lattice wraps with the tile, so the tile repeats without a seam; at 512 cells it repeats every
// 36.6 m, longer than any lot is wide.
#pragma once
#include <cstdint>
#include <vector>

namespace bl {

struct GrainTile {
  static constexpr int kCells = 512;              // texels along a side
  static constexpr float kCellsPerMetre = 14.f;   // the grit's cells
  static constexpr int kPatches = 16;             // soft-noise lattice cells along a side

  // kCells x kCells bytes, row by row: 0..255 for grit 0..1.
  static std::vector<std::uint8_t> make();
  // The grit of texel (x, y), 0..1, as make() stores it before rounding; any integers (wrapped).
  static float grit(int x, int y);
  // Its soft part alone, 0..1: the worn patches, which change little from a texel to the next.
  static float soft(int x, int y);
};

}  // namespace bl
