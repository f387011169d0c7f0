// A level button on the real page launches the level with the scene's own objects: its content,
// the start pose, the cameras, the overlay and the clock box. What the level then does belongs
// to level play; here the wiring from the page to the level world is checked.
#include "game_fixture.h"

#include "level/camera_controller.h"
#include "platform/render/camera.h"

namespace bl::test {
namespace {

TEST(Launch, NormalLevelButtonShowsThatLevelAndPlacesTheCarOnItsStartPose) {
  Game game;
  game.prefs().set_int("LevelLocks", 27);
  game.boot();
  ASSERT_EQ(game.script("press Canvas/MainPanel/PlayBtn\npress Canvas/GaragePanel/CustomizeBtn/DriveBtn\n"
                        "press Canvas/ModePanel/NormalBtn\nframes 1\npress " +
                        level_button(kNormalPage, 5) + "\nframes 1\n"),
            "");
  EXPECT_EQ(game.prefs().get_int("Levels", -1), 5);
  EXPECT_TRUE(game.active("Levels/Level5"));
  for (int k = 0; k < 27; ++k)
    if (k != 5) {
      EXPECT_FALSE(game.active("Levels/Level" + std::to_string(k))) << k;
    }
  EXPECT_FALSE(game.active(kNormalPage));
  EXPECT_FALSE(game.active("Canvas/TopBar"));
  EXPECT_FALSE(game.active("Canvas/BackBtn"));
  EXPECT_FALSE(game.active("CanvasCam"));
  EXPECT_TRUE(game.active("Canvas/Hud/CameraOrbitCanvas"));
  EXPECT_TRUE(game.active("Canvas/Hud/StarBox/StarBox0"));
  EXPECT_FALSE(game.active("Canvas/Hud/StarBox/StarBox1"));
  // The bay of the level on show is the one the tags find.
  for (const char* tag : {"BL", "BR", "FL", "FR", "Placing", "Arrow"})
    EXPECT_EQ(game.engine().find_with_tag(tag)->parent(), game.engine().find_path("Levels/Level5/Bay")) << tag;

  const Object* car = game.engine().find_path("Showroom/Car0");
  const Object* pose = game.engine().find_path("LevelPositions/LevelPosition5");
  EXPECT_LT(glm::length(car->position() - pose->position()), 1e-3f);
  EXPECT_GT(glm::dot(car->forward(), pose->forward()), 0.999f);

  Object* level_camera = game.engine().find_path("Camera");
  EXPECT_TRUE(level_camera->get<Camera>()->enabled());
  EXPECT_TRUE(level_camera->get<CameraController>()->enabled());
  game.frames(1);
  EXPECT_LT(glm::length(level_camera->position() - game.engine().find_path("StartPos/StartPos5")->position()), 1e-3f)
      << "the level camera stands at the level's start point during the intro";
  EXPECT_EQ(Camera::main(game.engine()), level_camera->get<Camera>());
}

TEST(Launch, ImpossibleLevelUsesTheSameLevelWithTheCountdownBox) {
  Game game;
  game.prefs().set_int("ImpLevelLocks", 27);
  game.boot();
  ASSERT_EQ(game.script("call CanvasManager.Play\ncall CanvasManager.CarSelect\npress Canvas/ModePanel/ImpossibleBtn\n"
                        "frames 1\npress " +
                        level_button(kImpPage, 2) + "\nframes 1\n"),
            "");
  EXPECT_EQ(game.prefs().get_int("ImpLevels", -1), 2);
  EXPECT_FALSE(game.prefs().has("Levels"));
  EXPECT_TRUE(game.active("Levels/Level2"));
  EXPECT_FALSE(game.active("Canvas/Hud/StarBox/StarBox0"));
  EXPECT_TRUE(game.active("Canvas/Hud/StarBox/StarBox1"));
  EXPECT_FALSE(game.active(kImpPage));
}

}  // namespace
}  // namespace bl::test
