// The runs of the headless runner, in-process: --list boots into the last scene, a plain run stops.
#include "app/headless_runner.h"
#include "runner/runner_fixture.h"

namespace bl::test {
namespace {

TEST_F(RunnerTest, ListBootsIntoTheLastSceneAndPrintsItsTreeAfterItsFirstFrame) {
  // SetUp has already started a runtime with the main scene alone; make_runtime destroys it before
  // it opens another on the same data folder.
  make_runtime(boot_then_main_order());
  std::ostringstream tree, errors;
  EXPECT_EQ(run_list(*runtime, std::nullopt, tree, errors), kExitOk) << errors.str();
  EXPECT_EQ(runtime->engine().active_scene_name(), "main");
  const std::string text = tree.str();
  // TestBoot asked the engine to keep its object alive, so it is still there after the main scene
  // has replaced the boot scene.
  EXPECT_EQ(text.rfind("Boot  active  kept-alive  [TestBoot]\n", 0), 0u) << "the kept boot object comes first:\n"
                                                                        << text;
  EXPECT_NE(text.find("\n  Canvas/MainPanel  active\n"), std::string::npos) << text;
  EXPECT_TRUE(runtime->engine().find_component("TestMenu")->started());
}

TEST_F(RunnerTest, ListThatCannotReachTheLastSceneSaysSoAndFails) {
  make_runtime(boot_then_main_order());
  std::ostringstream tree, errors;
  // Ten frames at 60 a second are about 0.17 s of game time, and TestBoot waits 0.5 s before it
  // loads the next scene, so the limit is reached first.
  EXPECT_EQ(run_list(*runtime, 10, tree, errors), kExitFailure);
  EXPECT_EQ(errors.str(),
            "bayline: the last scene of the build order ('main') did not load within 10 frames; the tree above is of "
            "'boot'\n");
  EXPECT_EQ(tree.str(), "Boot  active  kept-alive  [TestBoot]\n");
}

TEST_F(RunnerTest, APlainRunStopsAfterItsFramesOrWhenTheGameQuits) {
  EXPECT_EQ(run_frames(*runtime, 45), kExitOk);
  EXPECT_EQ(runtime->engine().time().frame_count, 45u);
  runtime->engine().find_component<TestMenu>()->Quit();
  // There is no frame limit here, so only the quit can end the run. The count stays at 45: no
  // further frame is run after a quit.
  EXPECT_EQ(run_frames(*runtime, std::nullopt), kExitOk);
  EXPECT_EQ(runtime->engine().time().frame_count, 45u);
}

TEST_F(RunnerTest, TheRuntimeKeepsItsFilesInTheDataFolder) {
  // Gives both analytics and prefs something to record: LevelStart reports a progression event and
  // the second line stores a number.
  ASSERT_TRUE(run("call TestMenu.LevelStart 1\npref-int Coins 3\n")) << err.str();
  namespace fs = std::filesystem;
  EXPECT_TRUE(fs::exists(folder.path() / "progress.sqlite3"));
  EXPECT_TRUE(fs::exists(folder.path() / "bayline.log"));
  EXPECT_TRUE(fs::exists(folder.path() / "analytics-outbox.jsonl"));
  EXPECT_TRUE(runtime->prefs().persistent());
}

}  // namespace
}  // namespace bl::test
