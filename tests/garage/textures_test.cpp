// The generated body textures: one for every slot of the content and every car, each of the
// texture size, no two slots alike, and a reload keeps what is there.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/render/texture_table.h"
#include "scenes/content.h"
#include "scenes/garage_textures.h"

namespace bl::test {
namespace {

TEST(GarageTextures, EverySlotAndEveryCarGetsItsOwnTexture) {
  const GameContent& c = game_content();
  TextureTable table;
  generate_garage_textures(table, c.textures, c.cars);
  std::set<std::vector<std::uint8_t>> seen;
  for (const TextureSlot& slot : c.textures) {
    SCOPED_TRACE(slot.name);
    const TextureData* t = table.find(slot.name);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, kGarageTextureSize);
    EXPECT_EQ(t->height, kGarageTextureSize);
    EXPECT_TRUE(seen.insert(t->rgba).second) << "looks like another slot";
  }
  for (int n = 0; n < int(c.cars.size()); ++n) ASSERT_NE(table.find(default_texture_name(n)), nullptr) << n;

  // A candy finish carries its hue: the red one is red.
  const TextureData* red = table.find("candy_red");
  long r = 0, g = 0;
  for (std::size_t k = 0; k < red->rgba.size(); k += 4) {
    r += red->rgba[k];
    g += red->rgba[k + 1];
  }
  EXPECT_GT(r, 2 * g);

  // Generating again leaves the table as it is (a scene reload).
  const std::uint64_t version = table.find("army_tiger")->version;
  generate_garage_textures(table, c.textures, c.cars);
  EXPECT_EQ(table.find("army_tiger")->version, version);
}

// One at a time (the window's boot wait) makes the same textures, each once, and the whole
// generation after it makes none of them again.
TEST(GarageTextures, OneAtATimeMakesTheSameTexturesAndEachOnce) {
  const GameContent& c = game_content();
  TextureTable whole, stepped;
  generate_garage_textures(whole, c.textures, c.cars);
  std::set<std::string> made;
  std::string name;
  while (generate_next_garage_texture(stepped, c.textures, c.cars, name)) {
    EXPECT_TRUE(made.insert(name).second) << name << " made twice";
    ASSERT_LE(made.size(), whole.all().size());
  }
  ASSERT_EQ(made.size(), whole.all().size());
  std::map<std::string, std::uint64_t> versions;
  for (const auto& [n, t] : whole.all()) {
    SCOPED_TRACE(n);
    const TextureData* s = stepped.find(n);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->rgba, t.rgba);
    versions[n] = s->version;
  }
  generate_garage_textures(stepped, c.textures, c.cars);
  for (const auto& [n, v] : versions) EXPECT_EQ(stepped.find(n)->version, v) << n;
  EXPECT_FALSE(generate_next_garage_texture(stepped, c.textures, c.cars, name));
}

}  // namespace
}  // namespace bl::test
