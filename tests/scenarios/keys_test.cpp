// Scripts press keys as a player at the keyboard does: `key NAME down|up` goes through the game's
// key handling, so held keys drive with the car's own ramps and Esc pauses and resumes a level;
// the car section of the dump shows the signed speed and the front wheels' angle.
#include "level_fixture.h"

#include "platform/ui/image.h"

namespace bl::test {
namespace {

TEST(Keys, HeldKeysDriveSteerAndReverseAndEscPausesTheLevel) {
  Game game;
  game.boot();
  ASSERT_EQ(launch_and_start(game, 0), "");
  ASSERT_EQ(lever_position(game), 0) << "the level starts in park";

  // D on its own takes the lever out of park; then W held is the gas.
  ASSERT_EQ(game.script("key D down\nkey D up\nframes 1\nkey W down\nseconds 1.5\n"), "");
  nlohmann::json car = game.dump()["car"];
  EXPECT_EQ(car["gear_letter"], "D");
  EXPECT_GT(car["velocity_kmh"].get<double>(), 1.0);
  EXPECT_EQ(car["steer_deg"].get<double>(), 0.0);

  ASSERT_EQ(game.script("key W up\nkey Left down\nseconds 0.6\n"), "");
  EXPECT_LT(game.dump()["car"]["steer_deg"].get<double>(), -5.0) << "left is negative";

  // S held brakes to a stop; R puts the lever in reverse, where W drives backwards.
  ASSERT_EQ(game.script("key Left up\nkey S down\nseconds 2\n"), "");
  EXPECT_NEAR(game.dump()["car"]["velocity_kmh"].get<double>(), 0.0, 0.05);
  ASSERT_EQ(game.script("key S up\nkey R down\nkey R up\nkey W down\nseconds 1.5\nkey W up\n"), "");
  car = game.dump()["car"];
  EXPECT_EQ(car["gear_letter"], "R");
  EXPECT_LT(car["velocity_kmh"].get<double>(), -1.0);
  EXPECT_NEAR(car["speed_kmh"].get<double>(), -car["velocity_kmh"].get<double>(), 1e-3);

  ASSERT_EQ(game.script("key Escape down\nkey Escape up\nframes 1\n"), "");
  EXPECT_TRUE(game.active(kPausePanel));
  ASSERT_EQ(game.script("key escape down\nframes 1\nkey escape up\n"), "") << "names are SDL's, any case";
  EXPECT_FALSE(game.active(kPausePanel));
}

// Under the pause panel the lever keys wait, as C does: a P there would park the level behind it.
TEST(Keys, TheLeverKeysWaitWhileTheLevelIsPaused) {
  Game game;
  game.boot();
  ASSERT_EQ(launch_and_start(game, 0), "");
  ASSERT_EQ(game.script("key D down\nkey D up\nframes 1\nplace " + car_path(game) + " 0 0 16 0\nframes 2\n"), "");
  ASSERT_EQ(lever_position(game), 1);
  ASSERT_EQ(game.script("key Escape down\nkey Escape up\nframes 1\n"), "");
  ASSERT_TRUE(game.active(kPausePanel));
  for (const char* key : {"P", "R", "G"}) {
    ASSERT_EQ(game.script(std::string("key ") + key + " down\nkey " + key + " up\nframes 30\n"), "") << key;
    EXPECT_EQ(lever_position(game), 1) << key;
  }
  EXPECT_FALSE(game.active(kCompletePanel));
  ASSERT_EQ(game.script("key Escape down\nkey Escape up\nframes 1\nkey P down\nkey P up\nseconds 1.5\n"), "");
  EXPECT_TRUE(game.active(kCompletePanel)) << "resumed, P parks";
}

// The Engine pad shows whether the engine runs: lit and "ON" once the intro has started it, grey
// and "OFF" after I stops it, lit again after I starts it.
TEST(Keys, TheEnginePadShowsWhetherTheEngineRuns) {
  Game game;
  game.boot();
  const std::string pad = "Canvas/Hud/VantorCanvas/Driving/StartEngine";
  ASSERT_EQ(launch_level(game, 0), "");
  ASSERT_EQ(game.script("frames 2\n"), "");
  EXPECT_EQ(game.text(pad + "/State"), "OFF") << "stopped through the intro";
  const Image* face = game.engine().find_path(pad)->get<Image>();
  const Color off = face->color;
  ASSERT_EQ(game.script("seconds 2.1\n"), "");
  ASSERT_TRUE(car_of(game).engine_running());
  EXPECT_EQ(game.text(pad + "/State"), "ON");
  EXPECT_NE(face->color, off) << "lit";
  EXPECT_GT(face->color.r, face->color.b + 0.3f) << "in the accent's yellow";
  ASSERT_EQ(game.script("key I down\nkey I up\nframes 2\n"), "");
  ASSERT_FALSE(car_of(game).engine_running());
  EXPECT_EQ(game.text(pad + "/State"), "OFF");
  EXPECT_EQ(face->color, off);
  ASSERT_EQ(game.script("key I down\nkey I up\nframes 2\n"), "");
  EXPECT_EQ(game.text(pad + "/State"), "ON");
}

TEST(Keys, AKeyNameSdlDoesNotKnowOrAWrongDirectionIsRefused) {
  Game game;
  const struct {
    const char* line;
    const char* says;
  } cases[] = {
      {"key Wiggle down", "'Wiggle' is not a key name"},
      {"key W sideways", "'sideways' is neither down nor up"},
      {"key W", "key NAME down|up"},
  };
  for (const auto& c : cases) EXPECT_NE(game.script(std::string(c.line) + "\n").find(c.says), std::string::npos) << c.line;
  EXPECT_EQ(game.script("key AC_Back down\nkey AC_Back up\nkey Left_Shift down\nkey Left_Shift up\n"), "")
      << "an underscore stands for a space";
}

}  // namespace
}  // namespace bl::test
