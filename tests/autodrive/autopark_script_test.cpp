// The script command `autopark`: in a running level it drives to the level-complete panel through
// the game's own park check and says how it went; anywhere else it fails with the reason.
#include <gtest/gtest.h>

#include "scenarios/game_fixture.h"

namespace bl::test {
namespace {

TEST(AutoparkScript, ParksTheRunningLevelThroughTheGearLever) {
  Game game;
  game.boot();
  ASSERT_EQ(game.script(kFirstNormalLevelByTaps +
                        "frames 1\n"
                        "autopark\n"
                        "expect active Canvas/LevelCompletePanel\n"),
            "");
  const nlohmann::json dump = game.dump();
  EXPECT_EQ(dump["car"]["gear_letter"], "P");
  EXPECT_EQ(dump["level"]["panels"]["crash"], false);
  EXPECT_NE(game.last_output().find("autopark: parked level 1 (Normal) in "), std::string::npos) << game.last_output();
  EXPECT_EQ(game.prefs().get_int("Coins", 0) % 100, 0);
  EXPECT_GE(game.prefs().get_int("Coins", 0), 500);  // two stars or more
}

TEST(AutoparkScript, FailsWithTheReasonOutsideALevel) {
  Game game;
  game.boot();
  EXPECT_EQ(game.script("autopark\n"), "script:1: autopark: could not park: no level is running");
}

}  // namespace
}  // namespace bl::test
