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

// A level plays with no menu screen over it, however the player reached the launch. Each case is a
// player's taps (found by the monkey) that once left a menu screen showing over the running level,
// its buttons live: the garage, opened by a tap on Play in the frame between a restart's reload
// and its relaunch, in both modes; a season's car-choice panel, when a level button sliding in
// beside it was tapped.
TEST(Launch, ALevelStartsWithNoMenuScreenLeftOverIt) {
  const auto restart_then_play = [](const std::string& mode_button, const std::string& page) {
    return "seconds 2.3\n"
           "press Canvas/MainPanel/PlayBtn\n"
           "press Canvas/GaragePanel/CustomizeBtn/DriveBtn\n"
           "press Canvas/ModePanel/" + mode_button + "\n"
           "frames 2\n"
           "press " + level_button(page, 0) + "\n"
           "frames 5\n"
           "press Canvas/Hud/CameraOrbitCanvas/PauseBtn\n"
           "press Canvas/PausePanel/RestartBtn\n"
           "seconds 1.5\n"
           "expect active Canvas/MainPanel\n"  // the new scene's menu, before the relaunch
           "press Canvas/MainPanel/PlayBtn\n"
           "frames 5\n";
  };
  struct Case {
    const char* name;
    std::string taps;
    int level;
  };
  const Case cases[] = {
      {"Play between a Normal restart's reload and its relaunch", restart_then_play("NormalBtn", kNormalPage), 0},
      {"Play between an Impossible restart's reload and its relaunch", restart_then_play("ImpossibleBtn", kImpPage), 0},
      {"a level button sliding in beside a season's car-choice panel",
       "pref-int Car3 1\n"
       "pref-int SelectedCar 3\n"
       "pref-int LevelLocks 12\n"
       "seconds 2.3\n"
       "press Canvas/MainPanel/PlayBtn\n"
       "press Canvas/GaragePanel/CustomizeBtn/DriveBtn\n"
       "press Canvas/ModePanel/NormalBtn\n"
       "frames 2\n"
       "press " + level_button(kNormalPage, 0) + "\n"  // season 0 does not admit car 3
       "frames 2\n"
       "expect active Canvas/SeasonCarSelectPanel/Season0\n"
       "press Canvas/LevelPanel/LeftLevel\n"
       "frames 9\n"
       "press " + level_button(kNormalPage, 10) + "\n"  // season 1 does
       "frames 2\n",
       10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game game;
    ASSERT_EQ(game.script(c.taps), "");
    EXPECT_TRUE(game.active("Levels/Level" + std::to_string(c.level)));
    for (const char* screen : {"Canvas/MainPanel", "Canvas/GaragePanel", "Canvas/ModePanel", "Canvas/LevelPanel",
                               "Canvas/ImpLevelPanel", "Canvas/SeasonCarSelectPanel/Season0",
                               "Canvas/SeasonCarSelectPanel/Season1", "Canvas/SeasonCarSelectPanel/Season2",
                               "Canvas/BackBtn"})
      EXPECT_FALSE(game.active(screen)) << screen << " shows over the level";
    EXPECT_TRUE(game.active("Canvas/Hud/CameraOrbitCanvas"));
  }
}

}  // namespace
}  // namespace bl::test
