// The season rule and what a level launch sets up in the menu scene.
#include <gtest/gtest.h>

#include <algorithm>

#include "level/camera_controller.h"
#include "menu_fixture.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"

namespace bl::test {
namespace {

// One flag picks the Normal or the Impossible call in both helpers, so a test can run the same
// steps for either mode by looping over it.
class LaunchTest : public FlowTest {
 protected:
  // Walks the menu from the main panel to a level page, so it needs a booted menu. CarSelect
  // stores the showroom's car as "SelectedCar" on the way.
  void open_page(bool impossible) {
    menu().Play();
    menu().CarSelect();
    impossible ? menu().SetImpMode() : menu().SetMode();
    frames(1);
    // Play, CarSelect and the mode call each ask for an interstitial. Clearing the count here
    // leaves the later checks with only what the launch itself asks for.
    interstitials = 0;
  }
  void launch(bool impossible, int level) {
    impossible ? menu().SetImpossibleLevel(level) : menu().SetLevel(level);
  }
};

// ---------------------------------------------------------------------------------------------
// Each case: selected car, level, and which season panel shows when the car is refused (-1: the
// level starts). Both modes follow the same rule.
TEST_F(LaunchTest, SeasonRuleAdmitsOrShowsTheSeasonPanel) {
  struct Case {
    int car;
    int level;
    int panel;
  };
  // The pairs sit on the season borders: car 3 is refused at level 9 (panel 0) and drives at 10,
  // while car 6 is refused at 19 (panel 1) and drives at 20.
  std::vector<Case> cases = {{3, 9, 0}, {3, 10, -1}, {0, 9, -1}, {2, 0, -1}, {0, 10, 1},
                             {5, 19, -1}, {6, 19, 1}, {6, 20, -1}, {8, 26, -1}, {3, 26, 2}};
  // These cars start at both ends of every season, which adds 18 cases.
  for (int car : {12, 13, 14})
    for (int level : {0, 9, 10, 19, 20, 26}) cases.push_back({car, level, -1});
  // These cars are refused everywhere, so the panel is the level's own season: 9 gives 0, 10 gives
  // 1 and 20 gives 2. That makes 46 cases, each run in both modes.
  for (int car : {9, 10, 11})
    for (int level : {0, 9, 10, 19, 20, 26}) cases.push_back({car, level, CanvasManager::season_of(level)});

  for (const Case& c : cases) {
    for (bool impossible : {false, true}) {
      SCOPED_TRACE(std::string(impossible ? "Impossible" : "Normal") + " level " + std::to_string(c.level) +
                   ", car " + std::to_string(c.car));
      const bool starts = c.panel < 0;
      {
        fresh_start();
        // Must be stored before boot: CarSelect writes the showroom's car back to this key, so the
        // case depends on the showroom opening on the stored car.
        prefs->set_int("SelectedCar", c.car);
        prefs->set_int("Levels", 1);  // the strip's start page is not the point here
        boot();
        open_page(impossible);
        launch(impossible, c.level);
        frames(1);
        const Object* page = impossible ? menu().ImpLevelPanel : menu().LevelPanel;
        if (starts) {
          EXPECT_TRUE(active(menu().Levels[std::size_t(c.level)]));
          EXPECT_FALSE(active(page));
          EXPECT_EQ(visible_count(menu().SeasonCarSelectPanel), 0);
          EXPECT_EQ(interstitials, 2) << "one from the launch, one from the level button";
        } else {
          EXPECT_EQ(visible_count(menu().SeasonCarSelectPanel), 1);
          EXPECT_TRUE(active(menu().SeasonCarSelectPanel[std::size_t(c.panel)]));
          EXPECT_TRUE(active(page)) << "the page stays under the panel";
          EXPECT_EQ(visible_count(menu().Levels), 0);
          // "ImpLevels" was not stored in this run and reads 0, while "Levels" still holds the 1
          // set before boot.
          EXPECT_EQ(prefs->get_int(impossible ? "ImpLevels" : "Levels"), impossible ? 0 : 1) << "nothing written";
          // The level button asks for its advert even when the car is refused; only the launch's
          // own request is missing.
          EXPECT_EQ(interstitials, 1);
        }
      }
    }
  }
}

// The seasons as the game's design lists them, written out as data: for every car from -1 to 16
// and every season, the rule admits the car exactly when the season's list holds it. Cars 12, 13
// and 14 drive in every season.
TEST_F(LaunchTest, SeasonRuleMatchesTheSeasonTableForEveryCar) {
  const std::vector<int> admitted[3] = {{0, 1, 2, 12, 13, 14}, {3, 4, 5, 12, 13, 14}, {6, 7, 8, 12, 13, 14}};
  for (int season = 0; season < 3; ++season) {
    const std::vector<int>& list = admitted[season];
    // The range runs past both ends of the lists, so a car below 0 or above 14 must be refused as
    // well.
    for (int car = -1; car <= 16; ++car) {
      const bool listed = std::find(list.begin(), list.end(), car) != list.end();
      EXPECT_EQ(CanvasManager::season_admits(season, car), listed) << "season " << season << ", car " << car;
    }
  }
}

TEST_F(LaunchTest, CarsOutsideTheSeasonListsDriveNowhere) {
  for (int season = 0; season < 3; ++season)
    for (int car : {-1, 9, 10, 11, 15, 100}) EXPECT_FALSE(CanvasManager::season_admits(season, car)) << car;
  // Car 13 is admitted in all three seasons, so this refusal can only come from the season value.
  EXPECT_FALSE(CanvasManager::season_admits(CanvasManager::kNoSeason, 13));
}

TEST_F(LaunchTest, NegativeLevelsBelongToSeasonZero) {
  EXPECT_EQ(CanvasManager::season_of(-1), 0);
  EXPECT_EQ(CanvasManager::season_of(-100), 0);
  // Season 2 runs on to level 29, although the fixture's scene holds only levels 0 to 26.
  EXPECT_EQ(CanvasManager::season_of(29), 2);
  EXPECT_EQ(CanvasManager::season_of(30), CanvasManager::kNoSeason);
  // A negative level passes the season rule but is not in the scene: nothing starts.
  prefs->set_int("SelectedCar", 3);
  boot();
  open_page(false);
  menu().SetLevel(-1);
  EXPECT_TRUE(active(menu().SeasonCarSelectPanel[0]));
  // Car 0 is on season 0's list, so the season rule no longer stops the launch and the absent
  // level has to.
  prefs->set_int("SelectedCar", 0);
  menu().SetLevel(-1);
  EXPECT_TRUE(active(menu().LevelPanel));
  EXPECT_EQ(visible_count(menu().Levels), 0);
}

TEST_F(LaunchTest, LevelThirtyOrAboveStartsNothingAndAsksForOneAdvert) {
  for (bool impossible : {false, true}) {
    SCOPED_TRACE(impossible ? "Impossible" : "Normal");
    fresh_start();
    // Car 13 drives in every season, so it is the level number and not the car that stops this
    // launch.
    prefs->set_int("SelectedCar", 13);
    boot();
    open_page(impossible);
    // Taken after the page is open, because opening it writes to the store too. The sizes are
    // compared below, so a key added by the launch would show.
    const PrefEntries before = prefs->entries();
    launch(impossible, 30);
    frames(1);
    EXPECT_EQ(interstitials, 1);
    EXPECT_EQ(visible_count(menu().SeasonCarSelectPanel), 0);
    EXPECT_EQ(visible_count(menu().Levels), 0);
    EXPECT_TRUE(active(impossible ? menu().ImpLevelPanel : menu().LevelPanel));
    EXPECT_EQ(prefs->entries().size(), before.size());
    EXPECT_EQ(analytics.events().size(), 0u);
  }
}

// ---------------------------------------------------------------------------------------------
TEST_F(LaunchTest, NormalLaunchSetsUpTheLevel) {
  // Differs from the level launched below, so a write to the wrong mode's key would be noticed.
  prefs->set_int("ImpLevels", 7);
  boot();
  open_page(false);
  menu().SetLevel(5);
  frames(1);
  EXPECT_EQ(prefs->get_int("Levels"), 5);
  EXPECT_EQ(prefs->get_int("ImpLevels"), 7) << "a Normal launch leaves the Impossible level alone";
  EXPECT_FALSE(active(menu().BackBtn));
  EXPECT_FALSE(active(menu().TopBar));
  EXPECT_FALSE(active(menu().CanvasCam));
  EXPECT_TRUE(active(menu().CameraOrbitCanvas));
  EXPECT_TRUE(active(menu().StarBox[0]));
  EXPECT_FALSE(active(menu().StarBox[1]));
  // The fixture gives each level its own pose; level 5 starts at (50, 0, -5), turned 25 degrees
  // about the up axis.
  EXPECT_EQ(scene.player->position(), menu().LevelPositions[5]->position());
  EXPECT_NEAR(angle_between(scene.player->rotation(), menu().LevelPositions[5]->rotation()), 0.f, 0.01f);
  // The fixture builds both camera components disabled, so finding them enabled shows that the
  // launch switched them on.
  EXPECT_TRUE(scene.level_camera->get<bl::Camera>()->enabled());
  EXPECT_TRUE(scene.level_camera->get<CameraController>()->enabled());
  ASSERT_EQ(analytics.events().size(), 1u);
  EXPECT_EQ(analytics.events()[0].status, ProgressionStatus::Start);
  EXPECT_EQ(analytics.events()[0].progression, "LevelStart");
  EXPECT_EQ(analytics.events()[0].score, 5);
}

TEST_F(LaunchTest, ImpossibleLaunchUsesTheSameLevelWithTheCountdown) {
  prefs->set_int("Levels", 2);
  // Level 11 belongs to season 1, which refuses the default car 0; car 13 gets past the rule.
  prefs->set_int("SelectedCar", 13);
  boot();
  open_page(true);
  menu().SetImpossibleLevel(11);
  frames(1);
  EXPECT_EQ(prefs->get_int("ImpLevels"), 11);
  EXPECT_EQ(prefs->get_int("Levels"), 2) << "an Impossible launch leaves the Normal level alone";
  EXPECT_TRUE(active(menu().Levels[11]));
  EXPECT_FALSE(active(menu().ImpLevelPanel));
  EXPECT_FALSE(active(menu().StarBox[0]));
  EXPECT_TRUE(active(menu().StarBox[1]));
  EXPECT_EQ(scene.player->position(), menu().LevelPositions[11]->position());
  ASSERT_EQ(analytics.events().size(), 1u);
  EXPECT_EQ(analytics.events()[0].score, 11) << "the Impossible index, whatever \"Levels\" holds";
}

TEST_F(LaunchTest, ALaunchWithoutAnAnalyticsServiceStillStarts) {
  // Taken away before boot, so the controller runs without the service from its first frame.
  engine.set_service<Analytics>(nullptr);
  boot();
  open_page(false);
  menu().SetLevel(0);
  EXPECT_TRUE(active(menu().Levels[0]));
  EXPECT_EQ(interstitials, 2);
}

}  // namespace
}  // namespace bl::test
