// The seasons as the game's design lists them, written out as data, against what the real game
// does with each car: the car page's line, the launch of each season's first level, and the cars
// each season's car-choice panel offers.
#include "game_fixture.h"

#include <algorithm>
#include <vector>

namespace bl::test {
namespace {

// Zero-based level indexes, one below the numbers the car page shows: index 10 is the level the
// page calls 11, and index 20 is its level 21.
const int kSeasonFirstLevels[] = {0, 10, 20};
// Indexed by the zero-based season, as the Season0 to Season2 panels are. Cars 12, 13 and 14 stand
// in all three lists and cars 9, 10 and 11 in none, which must stay in step with the lines in
// kCarPageLines.
const std::vector<int> kSeasonCars[3] = {{0, 1, 2, 12, 13, 14}, {3, 4, 5, 12, 13, 14}, {6, 7, 8, 12, 13, 14}};

// The car page's line for each of the 15 cars, with the content's 27 levels.
const char* const kCarPageLines[15] = {
    "Drives in Season 1 (levels 1-10)",  "Drives in Season 1 (levels 1-10)",  "Drives in Season 1 (levels 1-10)",
    "Drives in Season 2 (levels 11-20)", "Drives in Season 2 (levels 11-20)", "Drives in Season 2 (levels 11-20)",
    "Drives in Season 3 (levels 21-27)", "Drives in Season 3 (levels 21-27)", "Drives in Season 3 (levels 21-27)",
    "Drives in no season: no level admits this car", "Drives in no season: no level admits this car",
    "Drives in no season: no level admits this car", "Drives in every season (levels 1-27)",
    "Drives in every season (levels 1-27)",          "Drives in every season (levels 1-27)",
};

// One game serves all 45 pairs of car and season, so each step depends on a reload to drop what
// the step before left on screen, while the saved values carry over.
TEST(Seasons, CarPageLineAgreesWithTheLaunchForEveryCar) {
  Game game;
  game.prefs().set_int("LevelLocks", 27);
  game.boot();
  for (int car = 0; car < 15; ++car) {
    // Written before the reload, so that the rebuilt menu starts with this car already selected.
    game.prefs().set_int("SelectedCar", car);
    game.reload();
    ASSERT_EQ(game.script("call CanvasManager.Play\nframes 1\n"), "");
    EXPECT_EQ(game.text("Canvas/GaragePanel/CarInfo/CarSeasons"), kCarPageLines[car]) << "car " << car;
    for (int s = 0; s < 3; ++s) {
      SCOPED_TRACE("car " + std::to_string(car) + ", season " + std::to_string(s + 1));
      const std::vector<int>& admitted = kSeasonCars[s];
      const bool listed = std::find(admitted.begin(), admitted.end(), car) != admitted.end();
      // The previous season left either a launched level or an open panel. A fresh scene keeps
      // that from counting towards this season's checks.
      game.reload();
      game.menu().SetLevel(kSeasonFirstLevels[s]);
      // Each pair must end in exactly one of two ways. Car 4 at level index 0 is not in the first
      // list, so Level0 stays off and Season0 opens; at index 10 it is listed, so Level10 runs and
      // Season1 stays shut.
      EXPECT_EQ(game.active("Levels/Level" + std::to_string(kSeasonFirstLevels[s])), listed);
      EXPECT_EQ(game.active("Canvas/SeasonCarSelectPanel/Season" + std::to_string(s)), !listed);
      // The panel offers exactly the cars the season admits.
      EXPECT_EQ(game.exists("Canvas/SeasonCarSelectPanel/Season" + std::to_string(s) + "/Ok" + std::to_string(car)),
                listed);
    }
  }
}

TEST(Seasons, CarsNineToElevenSayPlainlyTheyDriveNowhere) {
  Game game;
  game.boot();
  ASSERT_EQ(game.script("call CanvasManager.Play\n"), "");
  for (int car : {9, 10, 11}) {
    // Here the car is changed on the open menu, without a reload or a saved selection, so the line
    // has to follow the car on show.
    ASSERT_EQ(game.script("call CanvasManager.OpenClass " + std::to_string(car) + "\nframes 1\n"), "");
    EXPECT_EQ(game.text("Canvas/GaragePanel/CarInfo/CarSeasons"), "Drives in no season: no level admits this car");
  }
}

TEST(Seasons, ChoosingACarOnTheSeasonPanelReturnsToTheShowroomWithIt) {
  Game game;
  game.prefs().set_int("LevelLocks", 27);
  game.boot();
  // No car is saved as selected, so the menu starts on car 0. Level index 12 falls in the second
  // season, which refuses car 0 and so opens panel Season1 instead of launching.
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
  // Four steps back from car 4 reach car 0. The rest needs a car the third season refuses: with
  // car 6, say, level index 20 would launch and there would be no panel to close.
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

// The season icons on both pages open with a car the player owns that the season admits.
TEST(Seasons, SeasonIconsOnBothPagesFollowOwnership) {
  struct Case {
    std::vector<int> owned;
    bool second_locked, third_locked;
  };
  // Owning car 5 opens only the second season and car 7 only the third, while car 13 opens both.
  // Car 1 belongs to the first season and cars 9 and 11 to none, so those cases leave both icons
  // locked.
  const Case cases[] = {{{}, true, true},     {{1}, true, true},    {{5}, false, true},
                        {{7}, true, false},   {{9, 11}, true, true}, {{13}, false, false}};
  for (const Case& k : cases) {
    Game game;
    // Ownership is saved before boot in a game made anew for each case, so no car carries over
    // from the case before.
    for (int car : k.owned) game.prefs().set_int("Car" + std::to_string(car), 1);
    game.boot();
    ASSERT_EQ(game.script("call CanvasManager.Play\ncall CanvasManager.CarSelect\ncall CanvasManager.SetMode\nframes 1\n"), "");
    for (const std::string& page : {kNormalPage, kImpPage}) {
      // The normal page is already open from the script above. The other page is reached by going
      // back from it first, so the order of the two pages in the loop matters.
      if (page == kImpPage) {
        ASSERT_EQ(game.script("call CanvasManager.Back\ncall CanvasManager.SetImpMode\nframes 1\n"), "");
      }
      SCOPED_TRACE(page + " with " + std::to_string(k.owned.size()) + " cars bought");
      const std::string icons = page + "/Points/SeasonLocks/SeasonLock";
      // The first season's icon stays off in every case, even when no car has been bought.
      EXPECT_FALSE(game.active(icons + "0"));
      EXPECT_EQ(game.active(icons + "1"), k.second_locked);
      EXPECT_EQ(game.active(icons + "2"), k.third_locked);
    }
  }
}

}  // namespace
}  // namespace bl::test
