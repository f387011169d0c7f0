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

}  // namespace
}  // namespace bl::test
