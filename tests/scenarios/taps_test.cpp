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
                        "expect active Canvas/ShowroomNotices/CoinsError\n"
                        "press Canvas/ShowroomNotices/CoinsError/CloseBtn\n"
                        "press Canvas/GaragePanel/PreviousBtn\n"
                        "press Canvas/GaragePanel/ClassTabs/ClassTab0\n"
                        "frames 1\n"
                        "press Canvas/GaragePanel/CustomizeBtn/DriveBtn\n"
                        "frames 1\n"
                        "expect active Canvas/ModePanel\n"),
            "");
  EXPECT_EQ(game.prefs().get_int("SelectedCar", -1), 0) << "only an owned car is driven";
}

// "Not enough coins" in the showroom is modal: the arrows, the class tabs and Buy behind it wait.
TEST(Taps, TheShowroomsCoinsNoticeTakesTheTapsBehindIt) {
  Game game;
  game.boot();
  ASSERT_EQ(game.script("press Canvas/MainPanel/PlayBtn\n"
                        "press Canvas/GaragePanel/NextBtn\n"
                        "frames 1\n"
                        "press Canvas/GaragePanel/BuyBtn\n"
                        "frames 1\n"
                        "expect active Canvas/ShowroomNotices/CoinsError\n"),
            "");
  for (const char* behind : {"Canvas/GaragePanel/NextBtn", "Canvas/GaragePanel/PreviousBtn",
                             "Canvas/GaragePanel/ClassTabs/ClassTab2", "Canvas/GaragePanel/BuyBtn", "Canvas/BackBtn"}) {
    SCOPED_TRACE(behind);
    const std::string error = game.script(std::string("press ") + behind + "\n");
    EXPECT_NE(error.find("is covered by 'Canvas/ShowroomNotices/CoinsError"), std::string::npos) << error;
  }
  ASSERT_EQ(game.script("press Canvas/ShowroomNotices/CoinsError/CloseBtn\nframes 1\npress Canvas/GaragePanel/PreviousBtn\n"),
            "")
      << "closed, the arrows answer again";
}

// The customisation screen leaves the car in view and so covers little: a menu screen left beneath
// the garage (the Impossible page after its car-choice panel, or the mode panel that Back opens
// from there) would take taps through it, starting a level or opening a car-choice panel beneath
// the customisation. Customise closes them; leaving customisation returns to the showroom alone.
TEST(Taps, CustomisationLeavesNoMenuScreenBeneathIt) {
  const std::string garage_over_the_page =
      "press Canvas/MainPanel/PlayBtn\n"
      "press Canvas/GaragePanel/CustomizeBtn/DriveBtn\n"
      "press Canvas/ModePanel/ImpossibleBtn\n"
      "frames 1\n"
      "press " + level_button(kImpPage, 0) + "\n"  // season 0 does not admit car 4
      "press Canvas/SeasonCarSelectPanel/Season0/Ok0\n"
      "frames 1\n"
      "expect active Canvas/GaragePanel\n"
      "expect active " + kImpPage + "\n";
  struct Case {
    const char* name;
    std::string taps;
    std::string beneath;  // the screen left under the garage
  };
  const Case cases[] = {
      {"the Impossible page", garage_over_the_page, kImpPage},
      {"the mode panel", garage_over_the_page + "press Canvas/BackBtn\nframes 1\nexpect active Canvas/GaragePanel\n",
       "Canvas/ModePanel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game game;
    game.prefs().set_int("Car4", 1);
    game.prefs().set_int("SelectedCar", 4);
    game.boot();
    ASSERT_EQ(game.script(c.taps + "expect active " + c.beneath + "\n"
                          "press Canvas/GaragePanel/CustomizeBtn\n"
                          "frames 1\n"
                          "expect active Canvas/Hud/VantorCanvas/Customization/GarageScreen/MainButtons\n"),
              "");
    for (const std::string& screen : {kImpPage, kNormalPage, std::string("Canvas/ModePanel")})
      EXPECT_FALSE(game.active(screen)) << screen << " is left beneath the customisation";
    ASSERT_EQ(game.script("press Canvas/Hud/VantorCanvas/Customization/GarageScreen/GarageBackBtn\n"
                          "frames 1\n"
                          "expect active Canvas/GaragePanel\n"),
              "");
    for (const std::string& screen : {kImpPage, kNormalPage, std::string("Canvas/ModePanel")})
      EXPECT_FALSE(game.active(screen)) << screen << " shows with the showroom";
  }
}

}  // namespace
}  // namespace bl::test
