#include "platform/render/grain_tile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace bl {
namespace {

constexpr int kN = GrainTile::kCells;

// The tile is laid edge to edge over the ground, so the worn patches must run on across its
// edges as smoothly as they do inside it; a lattice that did not wrap would show a straight seam
// every 36 m.
TEST(GrainTile, WornPatchesRunOnAcrossTheTilesEdges) {
  float inside = 0.f, seam = 0.f, lo = 1.f, hi = 0.f;
  for (int a = 0; a < kN; ++a) {
    for (int b = 0; b + 1 < kN; ++b) {
      inside = std::max(inside, std::abs(GrainTile::soft(b + 1, a) - GrainTile::soft(b, a)));
      inside = std::max(inside, std::abs(GrainTile::soft(a, b + 1) - GrainTile::soft(a, b)));
      lo = std::min(lo, GrainTile::soft(a, b));
      hi = std::max(hi, GrainTile::soft(a, b));
    }
    seam = std::max(seam, std::abs(GrainTile::soft(0, a) - GrainTile::soft(kN - 1, a)));
    seam = std::max(seam, std::abs(GrainTile::soft(a, 0) - GrainTile::soft(a, kN - 1)));
  }
  EXPECT_LE(seam, inside * 1.01f);
  EXPECT_LT(inside, 0.1f);  // soft: a few per cent from one 7 cm cell to the next
  EXPECT_GT(hi - lo, 0.4f);  // and yet patches, not an even tone
}

// What the shader reads: the bytes are the grit, rounded, and the ground keeps its tone (the
// grit's mean is a half, as the shade around it was chosen for) with each cell its own grit.
TEST(GrainTile, BytesAreTheGritWithEachCellItsOwn) {
  const std::vector<std::uint8_t> bytes = GrainTile::make();
  ASSERT_EQ(bytes.size(), std::size_t(kN) * kN);
  double sum = 0, step = 0;
  int off = 0;
  for (int y = 0; y < kN; ++y)
    for (int x = 0; x < kN; ++x) {
      const int byte = bytes[std::size_t(y) * kN + std::size_t(x)];
      off += std::abs(byte - int(std::lround(GrainTile::grit(x, y) * 255.f))) > 0;
      sum += byte;
      step += std::abs(byte - int(bytes[std::size_t(y) * kN + std::size_t((x + 1) % kN)]));
    }
  EXPECT_EQ(off, 0);
  EXPECT_NEAR(sum / (double(kN) * kN), 127.5, 6.0);
  // Independent grit of weight 0.45 differs by 0.45/3 on average from its neighbour's.
  EXPECT_GT(step / (double(kN) * kN), 0.1 * 255);
  // A texel off the tile is the one it wraps to.
  EXPECT_EQ(GrainTile::grit(-1, kN + 3), GrainTile::grit(kN - 1, 3));
}

}  // namespace
}  // namespace bl
