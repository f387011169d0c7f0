/*
 * Checks that a texture table refuses pixels that do not fit the given size, that a refused set
 * leaves the stored texture and its version as they were, and that an accepted one raises the
 * version.
 */
#include <gtest/gtest.h>

#include "platform/render/texture_table.h"

namespace bl::test {
namespace {

std::vector<std::uint8_t> pixels(int w, int h, std::uint8_t v) { return std::vector<std::uint8_t>(std::size_t(w * h * 4), v); }

TEST(TextureTable, AChangeRaisesTheVersionAndAWrongSizeKeepsTheOldTexture) {
  TextureTable table;
  ASSERT_TRUE(table.set("decal", 2, 2, pixels(2, 2, 7)));
  const std::uint64_t first = table.find("decal")->version;

  EXPECT_FALSE(table.set("decal", 4, 4, pixels(2, 2, 9)));  // 16 bytes for a 4x4 texture
  // Zero by four needs no bytes, so the empty vector fits it exactly; a zero side has to be
  // refused for itself.
  EXPECT_FALSE(table.set("decal", 0, 4, {}));
  ASSERT_NE(table.find("decal"), nullptr);
  EXPECT_EQ(table.find("decal")->width, 2);
  EXPECT_EQ(table.find("decal")->rgba[0], 7);
  EXPECT_EQ(table.find("decal")->version, first);

  ASSERT_TRUE(table.set("decal", 1, 1, pixels(1, 1, 3)));
  EXPECT_GT(table.find("decal")->version, first);
  EXPECT_EQ(table.find("decal")->rgba.size(), 4u);

  EXPECT_TRUE(table.erase("decal"));
  EXPECT_EQ(table.find("decal"), nullptr);
  EXPECT_FALSE(table.erase("decal"));
}

}  // namespace
}  // namespace bl::test
