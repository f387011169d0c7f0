// The real build order: the boot screen for 2.2 s of game time, then the main menu; the boot
// object (with the analytics start on it) lives on through every reload of the main scene.
#include "game_fixture.h"

namespace bl::test {
namespace {

TEST(BootScenario, BootScreenThenMainMenuAfterTwoPointTwoSeconds) {
  Game game;
  EXPECT_EQ(game.engine().active_scene_name(), "Boot");
  EXPECT_TRUE(game.active("BootCanvas/Title"));
  EXPECT_EQ(game.text("BootCanvas/Title"), "Bayline");

  // The two steps straddle the 2.2 s switch: 2.15 s falls just short of it, and the further 0.1 s
  // brings the total to 2.25 s.
  game.seconds(2.15f);
  EXPECT_EQ(game.engine().active_scene_name(), "Boot") << "still on the boot screen before 2.2 s";
  game.seconds(0.1f);
  EXPECT_EQ(game.engine().active_scene_name(), "Main");
  game.frames(1);
  EXPECT_FALSE(game.exists("BootCanvas")) << "the boot screen goes with its scene";
  ASSERT_TRUE(game.exists("Boot")) << "the boot object is kept alive";
  EXPECT_TRUE(game.engine().find_path("Boot")->kept_alive());
  EXPECT_TRUE(game.active("Canvas/MainPanel"));
}

TEST(BootScenario, MainSceneReloadsNeitherRebootNorStartAnalyticsTwice) {
  Game game;
  game.boot();
  // Counts the log lines that announce an analytics start, reading the file afresh on each call.
  // Every matching line adds one, and a log that does not exist gives zero.
  const auto sessions = [&] {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(game.data_folder()))
      if (entry.path().filename() == GameRuntime::kLogName) {
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) n += line.find("analytics: started") != std::string::npos;
      }
    return n;
  };
  EXPECT_EQ(sessions(), 1);
  ASSERT_TRUE(game.runtime().analytics().initialized());
  // Held as a separate string, so the final comparison sets the id from before the reloads against
  // the one current then.
  const std::string session = game.runtime().analytics().session_id();
  for (int reload = 0; reload < 3; ++reload) game.reload();
  // Three seconds is longer than the 2.2 s boot screen, so a boot sequence set off again by a
  // reload would have had time to run.
  game.seconds(3.f);
  EXPECT_EQ(game.engine().active_scene_name(), "Main");
  EXPECT_FALSE(game.exists("BootCanvas"));
  // Counting the roots by name reveals a duplicate, which a lookup by path could not tell from a
  // single boot object.
  int boots = 0;
  for (const Object* root : game.engine().roots()) boots += root->name() == "Boot";
  EXPECT_EQ(boots, 1);
  EXPECT_EQ(sessions(), 1) << "GameInitialize starts the analytics once per run";
  EXPECT_EQ(game.runtime().analytics().session_id(), session);
}

}  // namespace
}  // namespace bl::test
