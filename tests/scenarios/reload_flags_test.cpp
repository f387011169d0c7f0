// The reload flags a finished level leaves for the next main scene: the menu they open, both at
// once, and a flag spelled other than exactly "true".
#include "game_fixture.h"

namespace bl::test {
namespace {

TEST(ReloadFlags, CompletionFlagsOpenTheirLevelPageAndAreCleared) {
  struct Case {
    const char* flag;
    std::string page, other;
  };
  for (const Case& k : {Case{"CompletePer", kNormalPage, kImpPage}, Case{"ImpCompletePer", kImpPage, kNormalPage}}) {
    SCOPED_TRACE(k.flag);
    Game game;
    game.prefs().set_string(k.flag, "true");
    game.boot();
    EXPECT_TRUE(game.active(k.page));
    EXPECT_FALSE(game.active(k.other));
    EXPECT_FALSE(game.active("Canvas/MainPanel"));
    EXPECT_TRUE(game.active("Canvas/BackBtn"));
    EXPECT_EQ(game.prefs().get_string(k.flag), "no");
    ASSERT_EQ(game.script("press Canvas/BackBtn\nframes 1\n"), "");
    EXPECT_TRUE(game.active("Canvas/ModePanel")) << "Back from the reopened page goes to the mode panel";
  }
}

// Next level and restart flags together: the page opens at once, the relaunch follows 0.01 s later.
TEST(ReloadFlags, CompletionAndRestartTogetherOpenThePageThenRelaunch) {
  Game game;
  game.prefs().set_string("CompletePer", "true");
  game.prefs().set_string("RestartPer", "true");
  game.prefs().set_int("Levels", 4);
  game.until_main_loads();
  // The scene is built but its first frame has not run: nothing has started yet.
  EXPECT_EQ(game.prefs().get_string("RestartPer"), "true");
  game.frames(1);
  EXPECT_TRUE(game.active(kNormalPage)) << "the page opens at the menu's start";
  EXPECT_EQ(game.prefs().get_string("CompletePer"), "no");
  EXPECT_EQ(game.prefs().get_string("RestartPer"), "true") << "the relaunch waits its 0.01 s";
  EXPECT_FALSE(game.active("Levels/Level4"));
  game.frames(1);
  EXPECT_EQ(game.prefs().get_string("RestartPer"), "no") << "cleared once the relaunch has run";
  EXPECT_TRUE(game.active("Levels/Level4"));
  EXPECT_FALSE(game.active(kNormalPage)) << "the launch hides the page it opened";
  EXPECT_FALSE(game.active("Canvas/MainPanel"));
  EXPECT_FALSE(game.active("CanvasCam"));
  EXPECT_EQ(game.prefs().get_int("Levels", -1), 4);
}

// A restart with a car other than car 0: the relaunch places the selected car, and it is the only
// car in the scene.
TEST(ReloadFlags, RestartRelaunchesWithTheSelectedCarAlone) {
  Game game;
  game.prefs().set_string("RestartPer", "true");
  game.prefs().set_int("Levels", 12);
  game.prefs().set_int("SelectedCar", 13);
  game.boot();
  game.frames(2);
  ASSERT_TRUE(game.active("Levels/Level12"));
  int showing = 0;
  for (int n = 0; n < 15; ++n) showing += game.active("Showroom/Car" + std::to_string(n));
  EXPECT_EQ(showing, 1);
  ASSERT_TRUE(game.active("Showroom/Car13"));
  const Vec3 car = game.engine().find_path("Showroom/Car13")->position();
  const Vec3 start = game.engine().find_path("LevelPositions/LevelPosition12")->position();
  // A real car: it stands where it was put, settling a little on its springs.
  EXPECT_LT(glm::length(glm::vec2(car.x, car.z) - glm::vec2(start.x, start.z)), 1e-3f);
  EXPECT_NEAR(car.y, start.y, 0.05f);
}

TEST(ReloadFlags, AFlagSpelledOtherwiseIsIgnoredAndKept) {
  Game game;
  game.prefs().set_string("CompletePer", "TRUE");
  game.prefs().set_string("ImpCompletePer", "yes");
  game.prefs().set_string("RestartPer", "True");
  game.boot();
  game.seconds(0.5f);
  EXPECT_TRUE(game.active("Canvas/MainPanel"));
  EXPECT_FALSE(game.active(kNormalPage));
  EXPECT_FALSE(game.active(kImpPage));
  for (int k = 0; k < 27; ++k) EXPECT_FALSE(game.active("Levels/Level" + std::to_string(k)));
  EXPECT_EQ(game.prefs().get_string("CompletePer"), "TRUE");
  EXPECT_EQ(game.prefs().get_string("ImpCompletePer"), "yes");
  EXPECT_EQ(game.prefs().get_string("RestartPer"), "True");
}

// A restart whose season refuses the selected car opens the season's car-choice panel with no
// menu beneath it. Closing it brings the main menu; taking a car there opens the garage with its
// back button, as the garage always has one.
TEST(ReloadFlags, TheCarChoiceARestartOpensNeverLeavesAnEmptyScreen) {
  const std::string restart_into_the_panel =
      "pref-int Levels 12\n"
      "pref-int SelectedCar 0\n"
      "pref-str RestartPer true\n"
      "seconds 2.5\n"
      "expect active Canvas/SeasonCarSelectPanel/Season1\n"
      "expect inactive Canvas/MainPanel\n";
  {
    SCOPED_TRACE("Close");
    Game game;
    ASSERT_EQ(game.script(restart_into_the_panel +
                          "press Canvas/SeasonCarSelectPanel/Season1/CloseBtn\n"
                          "frames 2\n"
                          "expect active Canvas/MainPanel\n"
                          "expect inactive Canvas/SeasonCarSelectPanel/Season1\n"
                          "expect inactive Canvas/LevelPanel\n"
                          "press Canvas/MainPanel/PlayBtn\n"
                          "expect active Canvas/GaragePanel\n"),
              "");
  }
  {
    SCOPED_TRACE("Ok");
    Game game;
    ASSERT_EQ(game.script(restart_into_the_panel +
                          "press Canvas/SeasonCarSelectPanel/Season1/Ok4\n"
                          "frames 2\n"
                          "expect active Canvas/GaragePanel\n"
                          "expect active Canvas/BackBtn\n"
                          "press Canvas/BackBtn\n"
                          "frames 1\n"
                          "expect active Canvas/MainPanel\n"
                          "expect inactive Canvas/GaragePanel\n"),
              "");
    EXPECT_EQ(game.menu().i, 4);
  }
}

}  // namespace
}  // namespace bl::test
