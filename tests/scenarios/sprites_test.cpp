// Every image of the game's scene names something the UI can draw: a vector icon or a picture of
// the texture table. Any other name paints as a plain square of the image's colour, which is how a
// badge once lost its icon without a word.
#include "scenarios/game_fixture.h"

#include <functional>

#include "platform/core/object.h"
#include "platform/render/gl/ui_renderer.h"
#include "platform/render/texture_table.h"
#include "platform/ui/slider.h"

namespace bl::test {
namespace {

TEST(Sprites, EverySpriteOfTheMainSceneIsAnIconOrAPicture) {
  Game game;
  game.boot();
  const TextureTable* table = game.engine().service<TextureTable>();
  ASSERT_NE(table, nullptr);
  int images = 0;
  std::function<void(const Object&)> walk = [&](const Object& o) {
    // A scroll bar's track is its panel, with the handle drawn over it: its name is only a label.
    if (const Image* img = o.get<Image>(); img && !o.get<ScrollBar>()) {
      ++images;
      const std::string& s = img->sprite;
      EXPECT_TRUE(s.empty() || s == "bar_fill" || ui_draws_icon(s) || table->find(s))
          << o.path() << " names sprite \"" << s << "\", which nothing draws";
    }
    for (const Object* child : o.children()) walk(*child);
  };
  for (const Object* root : game.engine().roots()) walk(*root);
  EXPECT_GT(images, 100) << "the walk reached the scene's images";
}

}  // namespace
}  // namespace bl::test
