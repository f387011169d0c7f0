// What the showroom says about each car's seasons is what a launch does with it: for every car
// and every season, the car page's line names the season exactly when that season's first level
// launches with the car, and the season's car-choice panel offers exactly the cars it admits.
#include "game_fixture.h"

namespace bl::test {
namespace {

const int kSeasonFirstLevels[] = {0, 10, 20};

TEST(Seasons, CarPageLineAgreesWithTheLaunchForEveryCar) {
  Game game;
  game.prefs().set_int("LevelLocks", 27);
  game.boot();
  for (int car = 0; car < 15; ++car) {
    game.prefs().set_int("SelectedCar", car);
    game.reload();
    ASSERT_EQ(game.script("call CanvasManager.Play\nframes 1\n"), "");
    const std::string line = game.text("Canvas/GaragePanel/CarInfo/CarSeasons");
    bool drives_anywhere = false;
    for (int s = 0; s < 3; ++s) {
      SCOPED_TRACE("car " + std::to_string(car) + ", season " + std::to_string(s + 1) + ": \"" + line + "\"");
      game.reload();
      game.menu().SetLevel(kSeasonFirstLevels[s]);
      const bool launched = game.active("Levels/Level" + std::to_string(kSeasonFirstLevels[s]));
      const bool panel = game.active("Canvas/SeasonCarSelectPanel/Season" + std::to_string(s));
      EXPECT_NE(launched, panel);
      const bool every = line.find("every season") != std::string::npos;
      const bool named = every || line.find("Season " + std::to_string(s + 1) + " ") != std::string::npos;
      EXPECT_EQ(named, launched);
      // The panel offers exactly the cars the season admits.
      EXPECT_EQ(game.exists("Canvas/SeasonCarSelectPanel/Season" + std::to_string(s) + "/Ok" + std::to_string(car)),
                launched);
      drives_anywhere = drives_anywhere || launched;
    }
    if (!drives_anywhere) {
      EXPECT_NE(line.find("no season"), std::string::npos) << "car " << car << ": " << line;
    }
  }
}

TEST(Seasons, CarsNineToElevenSayPlainlyTheyDriveNowhere) {
  Game game;
  game.boot();
  ASSERT_EQ(game.script("call CanvasManager.Play\n"), "");
  for (int car : {9, 10, 11}) {
    ASSERT_EQ(game.script("call CanvasManager.OpenClass " + std::to_string(car) + "\nframes 1\n"), "");
    EXPECT_EQ(game.text("Canvas/GaragePanel/CarInfo/CarSeasons"), "Drives in no season: no level admits this car");
  }
}

TEST(Seasons, ChoosingACarOnTheSeasonPanelReturnsToTheShowroomWithIt) {
  Game game;
  game.prefs().set_int("LevelLocks", 27);
  game.boot();
  ASSERT_EQ(game.script("press Canvas/MainPanel/PlayBtn\npress Canvas/GaragePanel/CustomizeBtn/DriveBtn\n"
                        "press Canvas/ModePanel/NormalBtn\nframes 1\ncall CanvasManager.SetLevel 12\nframes 1\n"),
            "");
  ASSERT_TRUE(game.active("Canvas/SeasonCarSelectPanel/Season1"));
  EXPECT_TRUE(game.active(kNormalPage)) << "the panel opens over the page";
  ASSERT_EQ(game.script("press Canvas/SeasonCarSelectPanel/Season1/Ok4\nframes 1\n"), "");
  EXPECT_FALSE(game.active("Canvas/SeasonCarSelectPanel/Season1"));
  EXPECT_FALSE(game.active(kNormalPage));
  EXPECT_TRUE(game.active("Canvas/GaragePanel"));
  EXPECT_TRUE(game.active("Showroom/Car4"));
  EXPECT_FALSE(game.active("Showroom/Car0"));
  EXPECT_EQ(game.text("Canvas/GaragePanel/CarInfo/CarName"), "Vesper");

  // The panel's close button leaves the page as it was.
  ASSERT_EQ(game.script("press Canvas/BackBtn\npress Canvas/MainPanel/PlayBtn\n"
                        "press Canvas/GaragePanel/PreviousBtn\npress Canvas/GaragePanel/PreviousBtn\n"
                        "press Canvas/GaragePanel/PreviousBtn\npress Canvas/GaragePanel/PreviousBtn\nframes 1\n"),
            "");
  ASSERT_EQ(game.menu().i, 0);
  ASSERT_EQ(game.script("press Canvas/GaragePanel/CustomizeBtn/DriveBtn\npress Canvas/ModePanel/NormalBtn\n"
                        "frames 1\ncall CanvasManager.SetLevel 20\nframes 1\n"
                        "press Canvas/SeasonCarSelectPanel/Season2/CloseBtn\nframes 1\n"),
            "");
  EXPECT_FALSE(game.active("Canvas/SeasonCarSelectPanel/Season2"));
  EXPECT_TRUE(game.active(kNormalPage));
}

}  // namespace
}  // namespace bl::test

namespace bl::test {
namespace {

// The season icons on both pages open with the cars the player owns.
TEST(Seasons, SeasonIconsOnBothPagesFollowOwnership) {
  struct Case {
    std::vector<int> owned;
    bool second_locked, third_locked;
  };
  const Case cases[] = {{{}, true, true}, {{1}, false, true}, {{5}, true, false}, {{8, 9, 14}, true, true}};
  for (const Case& k : cases) {
    Game game;
    for (int car : k.owned) game.prefs().set_int("Car" + std::to_string(car), 1);
    game.boot();
    ASSERT_EQ(game.script("call CanvasManager.Play\ncall CanvasManager.CarSelect\ncall CanvasManager.SetMode\nframes 1\n"), "");
    for (const std::string& page : {kNormalPage, kImpPage}) {
      if (page == kImpPage) {
        ASSERT_EQ(game.script("call CanvasManager.Back\ncall CanvasManager.SetImpMode\nframes 1\n"), "");
      }
      SCOPED_TRACE(page + " with " + std::to_string(k.owned.size()) + " cars bought");
      const std::string icons = page + "/Points/SeasonLocks/SeasonLock";
      EXPECT_FALSE(game.active(icons + "0"));
      EXPECT_EQ(game.active(icons + "1"), k.second_locked);
      EXPECT_EQ(game.active(icons + "2"), k.third_locked);
    }
  }
}

}  // namespace
}  // namespace bl::test
