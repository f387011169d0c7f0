// A scripted press is a tap at the button's centre: it must fail wherever a finger would.
#include "game_fixture.h"

namespace bl::test {
namespace {

TEST(Taps, LockedLevelsAndOffScreenButtonsCannotBePressed) {
  Game game;
  game.boot();
  ASSERT_EQ(game.script("press Canvas/MainPanel/PlayBtn\n"
                        "press Canvas/GaragePanel/CustomizeBtn/DriveBtn\n"
                        "press Canvas/ModePanel/NormalBtn\n"
                        "frames 1\n"),
            "");
  ASSERT_TRUE(game.active(kNormalPage));

  const struct {
    int level;
    const char* error;  // empty: the tap launches
  } cases[] = {
      {1, "is covered by 'Canvas/LevelPanel/Points/Page0/LevelBtn1/Lock'"},
      {9, "is off screen"},
      {0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    const std::string error = game.script("press " + level_button(kNormalPage, c.level) + "\n");
    if (*c.error)
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    else
      EXPECT_EQ(error, "");
  }
  EXPECT_EQ(game.prefs().get_int("Levels", -1), 0) << "only the open level launched";
}

TEST(Taps, AnOpenedLevelTakesTheTap) {
  Game game;
  game.prefs().set_int("LevelLocks", 2);
  game.boot();
  ASSERT_EQ(game.script("press Canvas/MainPanel/PlayBtn\n"
                        "press Canvas/GaragePanel/CustomizeBtn/DriveBtn\n"
                        "press Canvas/ModePanel/NormalBtn\n"
                        "frames 1\n"
                        "press " + level_button(kNormalPage, 1) + "\n"),
            "");
  EXPECT_EQ(game.prefs().get_int("Levels", -1), 1);
}

// A car taken on the Impossible page's car-choice panel opens the garage with the page still
// showing beneath it. The garage takes every tap there: a level of the page cannot start with the
// car on show, which the player may not own, while the garage's own buttons answer.
TEST(Taps, TheGarageOverTheImpossiblePageTakesThePagesTaps) {
  Game game;
  game.prefs().set_int("ImpLevelLocks", 27);
  game.boot();
  ASSERT_EQ(game.script("press Canvas/MainPanel/PlayBtn\n"
                        "press Canvas/GaragePanel/CustomizeBtn/DriveBtn\n"
                        "press Canvas/ModePanel/ImpossibleBtn\n"
                        "frames 1\n"
                        "call CanvasManager.SetImpossibleLevel 12\n"
                        "press Canvas/SeasonCarSelectPanel/Season1/Ok4\n"
                        "frames 1\n"
                        "expect active Canvas/GaragePanel\n"
                        "expect active " + kImpPage + "\n"),
            "");
  for (const std::string& beneath : {level_button(kImpPage, 0), level_button(kImpPage, 4), kImpPage + "/LeftLevel"}) {
    SCOPED_TRACE(beneath);
    const std::string error = game.script("press " + beneath + "\n");
    EXPECT_NE(error.find("is covered by 'Canvas/GaragePanel"), std::string::npos) << error;
  }
  EXPECT_FALSE(game.prefs().has("ImpLevels")) << "no level started";
  EXPECT_FALSE(game.active("Levels/Level0"));

  ASSERT_EQ(game.script("press Canvas/GaragePanel/BuyBtn\n"
                        "frames 1\n"
                        "expect active Canvas/GaragePanel/CoinsError\n"
                        "press Canvas/GaragePanel/CoinsError/CloseBtn\n"
                        "press Canvas/GaragePanel/PreviousBtn\n"
                        "press Canvas/GaragePanel/ClassTabs/ClassTab0\n"
                        "frames 1\n"
                        "press Canvas/GaragePanel/CustomizeBtn/DriveBtn\n"
                        "frames 1\n"
                        "expect active Canvas/ModePanel\n"),
            "");
  EXPECT_EQ(game.prefs().get_int("SelectedCar", -1), 0) << "only an owned car is driven";
}

}  // namespace
}  // namespace bl::test
