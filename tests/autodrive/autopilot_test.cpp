// --autopilot on a fresh game: from the main menu it plays every level that opens as it goes, in
// both modes, with the player's own car (the first season's levels for the starting car), parks
// each through the game's own completion, and goes home between them.
#include <gtest/gtest.h>

#include <sstream>

#include "app/autopilot.h"
#include "scenarios/game_fixture.h"

namespace bl::test {
namespace {

#ifdef BAYLINE_SANITIZED
// Under the sanitizers, which run ten times slower: the first three levels show the same road.
TEST(Autopilot, PlaysTheFirstLevelsInTurn) {
  Game game;
  std::ostringstream out, err;
  EXPECT_EQ(run_autopilot(game.runtime(), out, err, 3), 0) << err.str() << out.str();
  EXPECT_NE(out.str().find("autopilot: parked level 3 (Normal)"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("autopilot: 3 of 3 levels parked"), std::string::npos) << out.str();
  EXPECT_EQ(game.prefs().get_int("LevelLocks", 1), 4);
}
#else
TEST(Autopilot, PlaysEveryLevelItsCarMayDriveInBothModes) {
  Game game;
  std::ostringstream out, err;
  EXPECT_EQ(run_autopilot(game.runtime(), out, err), 0) << err.str() << out.str();
  EXPECT_NE(out.str().find("autopilot: parked level 1 (Normal)"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("autopilot: parked level 10 (Impossible)"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("autopilot: 20 of 20 levels parked"), std::string::npos) << out.str();
  // Parking each level opened the next; the second season waits for a car it admits.
  EXPECT_EQ(game.prefs().get_int("LevelLocks", 1), 11);
  EXPECT_EQ(game.prefs().get_int("ImpLevelLocks", 1), 11);
  EXPECT_EQ(game.engine().active_scene_name(), "Main");
}
#endif

// Only open levels are tapped. A car the first season does not admit passes over its levels, and
// the next season's first level, still locked, is not tapped either: nothing is played and
// nothing opens. With that level open, it is the one played.
TEST(Autopilot, TapsOnlyOpenLevels) {
  for (const int open : {1, 11}) {
    SCOPED_TRACE("LevelLocks " + std::to_string(open));
    Game game;
    game.prefs().set_int("Car3", 1);
    game.prefs().set_int("SelectedCar", 3);
    game.prefs().set_int("LevelLocks", open);
    std::ostringstream out, err;
    run_autopilot(game.runtime(), out, err, 1);
    EXPECT_EQ(err.str(), "");
    if (open == 1) {
      EXPECT_NE(out.str().find("autopilot: 0 of 0 levels parked"), std::string::npos) << out.str();
      EXPECT_EQ(game.prefs().get_int("LevelLocks", 1), 1);
      EXPECT_FALSE(game.prefs().has("Levels")) << "a level was launched";
    } else {
      EXPECT_NE(out.str().find("autopilot: parked level 11 (Normal)"), std::string::npos) << out.str();
    }
  }
}

}  // namespace
}  // namespace bl::test
