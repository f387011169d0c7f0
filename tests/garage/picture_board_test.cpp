// The picture board in the showroom: out of the way of the car, drawn only while a decal panel is
// open, and still the picture loader that fills slot 18 from the scene's start.
#include <gtest/gtest.h>

#include "garage/res.h"
#include "garage_fixture.h"

namespace bl::test {
namespace {

bool board_drawn(Engine& e) {
  const Object* board = e.find_path("Showroom/PictureBoard");
  EXPECT_NE(board, nullptr);
  const MeshRenderer* mesh = board ? board->get<MeshRenderer>() : nullptr;
  EXPECT_NE(mesh, nullptr);
  return mesh && mesh->enabled() && board->active_in_hierarchy();
}

TEST(PictureBoard, ShowsOnlyWhileADecalPanelIsOpen) {
  Garage g;
  g.showroom();
  EXPECT_FALSE(board_drawn(g.engine())) << "the showroom";
  g.run("press Canvas/GaragePanel/CustomizeBtn\nframes 2\n");
  EXPECT_FALSE(board_drawn(g.engine())) << "the customisation overview";
  g.run("call Flow.DecalsButton\nframes 2\n");
  EXPECT_TRUE(board_drawn(g.engine())) << "the decal choice";
  g.run("call Flow.SpecialDecals\nseconds 2\n");
  EXPECT_TRUE(board_drawn(g.engine())) << "a decal panel";
  g.run("call Flow.Ok\nseconds 1\ncall Flow.Back\nframes 2\n");
  EXPECT_FALSE(board_drawn(g.engine())) << "back from the decals";
  g.run("call Flow.MainColor\nframes 2\n");
  EXPECT_FALSE(board_drawn(g.engine())) << "the paint panel";
  // Hidden or shown, its loader has run: it is what puts the player's picture into slot 18.
  const Object* board = g.engine().find_path("Showroom/PictureBoard");
  ASSERT_NE(board, nullptr);
  EXPECT_NE(board->get<res>(), nullptr);
  EXPECT_TRUE(board->active_in_hierarchy());
}

}  // namespace
}  // namespace bl::test
