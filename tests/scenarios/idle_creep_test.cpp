// The idle creep on the real main scene: the level starts in park, so nothing moves before the
// player shifts; in D with no pedal the car creeps, and a creep into a wall is a crash like any
// other; the pause panel's switch turns it off and the choice is kept in saved progress.
#include "level_fixture.h"

namespace bl::test {
namespace {

const std::string kCreepBtn = kPausePanel + "/CreepBtn";

float car_z(Game& game) { return game.engine().find_path(car_path(game))->position().z; }

TEST(IdleCreep, NothingMovesInParkThenDCreepsIntoTheWallAndCrashes) {
  Game game;
  game.boot();
  ASSERT_EQ(launch_and_start(game, 0), "");
  const float z = car_z(game);
  ASSERT_EQ(game.script("seconds 3\n"), "");
  EXPECT_NEAR(car_z(game), z, 0.01f) << "the level starts in park";

  ASSERT_EQ(game.script("key G down\nkey G up\nseconds 4\n"), "");
  const double kmh = game.dump()["car"]["velocity_kmh"].get<double>();
  EXPECT_GT(kmh, 4.0);
  EXPECT_LT(kmh, 8.0);
  EXPECT_GT(car_z(game), z + 3.f);

  // Straight on through the bay, the lot's far wall (about 30 m ahead) ends the level.
  for (int k = 0; k < 40 && !game.active(kCrashPanel); ++k) game.seconds(1.f);
  EXPECT_TRUE(game.active(kCrashPanel));
}

TEST(IdleCreep, ThePauseSwitchTurnsItOffAndTheChoiceIsKept) {
  Game game;
  game.boot();
  ASSERT_EQ(launch_and_start(game, 0), "");
  EXPECT_EQ(game.text(kCreepBtn + "/Label"), "Creep: on");
  ASSERT_EQ(game.script("press Canvas/Hud/CameraOrbitCanvas/PauseBtn\nframes 1\npress " + kCreepBtn + "\nframes 1\n"), "");
  EXPECT_EQ(game.prefs().get_int("IdleCreep", 1), 0);
  EXPECT_EQ(game.text(kCreepBtn + "/Label"), "Creep: off");
  ASSERT_EQ(game.script("press " + kPausePanel + "/ResumeBtn\nframes 1\nkey G down\nkey G up\n"), "");
  const float z = car_z(game);
  ASSERT_EQ(game.script("seconds 3\n"), "");
  EXPECT_NEAR(car_z(game), z, 0.01f) << "no creep: in D with no pedal the car stays";

  game.reload();
  ASSERT_EQ(launch_and_start(game, 0), "");
  ASSERT_EQ(game.script("key G down\nkey G up\nseconds 3\n"), "");
  EXPECT_EQ(game.dump()["car"]["speed_kmh"].get<double>(), 0.0) << "kept in saved progress";
}

}  // namespace
}  // namespace bl::test
