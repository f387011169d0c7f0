// A first run on an empty store: what the menu shows before the player has done anything.
#include "game_fixture.h"

namespace bl::test {
namespace {

// Game gives each test its own temporary data folder and saves nothing before boot(), so whatever
// the store holds here was written by the boot itself.
TEST(FirstRun, OnlyCarZeroIsOwnedAndTheMainPanelShows) {
  Game game;
  game.boot();
  EXPECT_TRUE(game.active("Canvas/MainPanel"));
  // active() asks for visibility in the whole hierarchy and is also false for a path that isn't
  // found, so these names must follow the scene's.
  for (const char* panel : {"Canvas/GaragePanel", "Canvas/ModePanel", "Canvas/LevelPanel", "Canvas/ImpLevelPanel",
                            "Canvas/LevelCompletePanel", "Canvas/PausePanel", "Canvas/BackBtn",
                            "Canvas/ShowroomNotices/CoinsError", "Canvas/SeasonCarSelectPanel/Season0",
                            "Canvas/SeasonCarSelectPanel/Season1", "Canvas/SeasonCarSelectPanel/Season2",
                            "Canvas/Transission/Transission0", "Canvas/Hud/CameraOrbitCanvas"})
    EXPECT_FALSE(game.active(panel)) << panel;

  const PrefEntries& stored = game.prefs().entries();
  // Stops the test here if the key is missing, since the next line reads it with at().
  ASSERT_TRUE(stored.count("Car0"));
  EXPECT_EQ(stored.at("Car0").int_value, 1);
  // A car not owned has no entry at all, rather than one holding 0.
  for (int n = 1; n < 15; ++n) EXPECT_FALSE(stored.count("Car" + std::to_string(n))) << "car " << n;
  EXPECT_EQ(game.text("Canvas/TopBar/CoinText"), "0") << "no coins yet, and the label says so";

  // Exactly one car model shows, car 0, and it is the player's car.
  EXPECT_TRUE(game.active("Showroom/Car0"));
  for (int n = 1; n < 15; ++n) EXPECT_FALSE(game.active("Showroom/Car" + std::to_string(n))) << "car " << n;
  EXPECT_EQ(game.engine().find_with_tag("Player"), game.engine().find_path("Showroom/Car0"));
}

TEST(FirstRun, EachModeHasOneOpenLevelAnEmptyBarAndOnlyTheLeftMovingArrow) {
  Game game;
  game.boot();
  struct Page {
    std::string panel;
    const char* open_op;
  };
  // Both modes run in one Game, so each pass has to end on the main panel where the next begins.
  for (const Page& page : {Page{kNormalPage, "CanvasManager.SetMode"}, Page{kImpPage, "CanvasManager.SetImpMode"}}) {
    SCOPED_TRACE(page.panel);
    ASSERT_EQ(game.script(std::string("call CanvasManager.Back\ncall CanvasManager.Play\ncall CanvasManager.CarSelect\ncall ") +
                          page.open_op + "\nframes 2\n"),
              "");
    // Must hold before the locks are read: under a hidden panel every lock would count as
    // inactive, and level 0 would look open.
    ASSERT_TRUE(game.active(page.panel));
    EXPECT_FALSE(game.active(lock_path(page.panel, 0)));
    // lock_path() puts nine levels on a page, so level 13 is Page1/LevelBtn13 and level 26 is on
    // Page2.
    for (int k = 1; k < 27; ++k) EXPECT_TRUE(game.active(lock_path(page.panel, k))) << "level " << k;
    EXPECT_EQ(game.text(page.panel + "/ProgressBar/ValueText"), "0%");
    EXPECT_FLOAT_EQ(game.engine().find_path(page.panel + "/ProgressBar")->get<Image>()->fill_amount(), 0.f);
    EXPECT_TRUE(game.active(page.panel + "/LeftLevel"));
    EXPECT_FALSE(game.active(page.panel + "/RightLevel"));
    // Only car 0 is owned: the season icons of seasons 2 and 3 stay; season 1's never shows.
    EXPECT_FALSE(game.active(page.panel + "/Points/SeasonLocks/SeasonLock0"));
    EXPECT_TRUE(game.active(page.panel + "/Points/SeasonLocks/SeasonLock1"));
    EXPECT_TRUE(game.active(page.panel + "/Points/SeasonLocks/SeasonLock2"));
    // Three Backs undo Play, CarSelect and the mode's own call.
    ASSERT_EQ(game.script("call CanvasManager.Back\ncall CanvasManager.Back\ncall CanvasManager.Back\nframes 1\n"), "");
    ASSERT_TRUE(game.active("Canvas/MainPanel"));
  }
}

}  // namespace
}  // namespace bl::test
