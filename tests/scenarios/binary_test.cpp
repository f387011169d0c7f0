// The `bayline` program itself: --list prints the main scene's tree, the README's demo script and
// the level walk run to the end, and broken content stops the game with a message naming the file
// and field.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include "game_fixture.h"

namespace bl::test {
namespace {

struct GameRun {
  int exit_code = -1;
  std::string out;
};

// Runs the game headless in a fresh data folder; standard error goes to `err_file`.
GameRun run_game(const std::string& args, const std::filesystem::path& data, const std::filesystem::path& err_file,
             const std::string& env = "") {
  const std::string command = env + " '" BAYLINE_BINARY "' --headless --data-dir '" + data.string() + "' " + args +
                              " 2>'" + err_file.string() + "'";
  GameRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buf;
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) run.out.append(buf.data(), n);
  const int status = ::pclose(pipe);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Binary, ListPrintsTheMainSceneTree) {
  TempFolder data;
  const GameRun run = run_game("--list", data.path(), data.path() / "err.txt");
  ASSERT_EQ(run.exit_code, 0) << read_file(data.path() / "err.txt");
  for (const char* line : {"Boot  active  kept-alive  [initialize, GameInitialize]",
                           "Canvas  active  [Canvas, RectLayout, CanvasManager, ShownWithPanels]",
                           "  Canvas/MainPanel  active", "Canvas/GaragePanel  inactive",
                           "Canvas/GaragePanel/BuyBtn", "Canvas/GaragePanel/CustomizeBtn/DriveBtn",
                           "Canvas/LevelPanel/Points  hidden  tag=Point", "Canvas/LevelPanel/LeftLevel  hidden  tag=LeftLevel",
                           "Canvas/ImpLevelPanel/ProgressBar  hidden  [RectLayout, Image, pq_ProgressBar1]",
                           "Showroom/Car0  active  tag=Player", "Camera  active  tag=Cam  [Camera, CameraController, FollowClearance]",
                           "Levels/Level26  inactive", "LevelPositions/LevelPosition26", "StartPos/StartPos26"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line;
  EXPECT_EQ(run.out.find("BootCanvas"), std::string::npos) << "the boot screen is gone by then";
}

TEST(Binary, DemoScriptWalksTheMenusToTheEnd) {
  TempFolder data;
  const GameRun run = run_game("--script '" BAYLINE_TEST_DIR "/../scripts/demo.script'", data.path(), data.path() / "err.txt");
  ASSERT_EQ(run.exit_code, 0) << read_file(data.path() / "err.txt");
  auto count = [&](const std::string& what) {
    int n = 0;
    for (std::size_t from = 0; (from = run.out.find(what, from)) != std::string::npos; ++from) ++n;
    return n;
  };
  EXPECT_EQ(count("== Main, frame"), 3) << run.out;  // the three screens the walk stops at
  EXPECT_NE(run.out.find("[1] [2 locked]"), std::string::npos) << run.out;
}

// The level walk plays both modes from the level button to the reload, by pressing the scene's
// buttons and moving the lever. Its waits are in game time, so it holds at any frame rate: at a
// high one a count of frames covered no physics step (the bay saw no car) and no relaunch, and at
// 60 fps whether two frames held one physics step or two hung on where the steps fell.
TEST(Binary, LevelScriptPlaysBothModesToTheReload) {
  for (const char* fps : {"60", "24", "240"}) {
    SCOPED_TRACE(std::string(fps) + " fps");
    TempFolder data;
    const GameRun run = run_game(std::string("--fps ") + fps + " --script '" BAYLINE_TEST_DIR "/../scripts/level.script'",
                                 data.path(), data.path() / "err.txt");
    ASSERT_EQ(run.exit_code, 0) << read_file(data.path() / "err.txt");
    EXPECT_NE(run.out.find("[Home] [Restart] [Next]"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("[1] [2] [3 locked]"), std::string::npos) << run.out;
  }
}

TEST(Binary, BrokenContentStopsTheGameNamingFileAndField) {
  const struct {
    const char* file;
    const char* from;
    const char* to;
    const char* message;
  } cases[] = {
      {"cars.json", "\"price\": 4500", "\"price\": -1", "cars.json: cars[3].price: must be a non-negative integer, not -1"},
      // A number no double holds: once an uncaught exception that aborted the game with nothing in the log.
      {"levels.json", "\"yaw\": ", "\"yaw\": 1e999, \"was\": ", "levels.json: levels[0].start.yaw: is a number too large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    TempFolder data, content;
    for (const auto& e : std::filesystem::directory_iterator(BAYLINE_CONTENT_DIR))
      std::filesystem::copy(e.path(), content.path() / e.path().filename());
    std::string text = read_file(content.path() / c.file);
    ASSERT_NE(text.find(c.from), std::string::npos);
    text.replace(text.find(c.from), std::strlen(c.from), c.to);
    std::ofstream(content.path() / c.file, std::ios::trunc) << text;

    const GameRun run = run_game("--list", data.path(), data.path() / "err.txt",
                                 "BAYLINE_CONTENT_DIR='" + content.path().string() + "'");
    EXPECT_EQ(run.exit_code, kBrokenContentExitCode);
    const std::string err = read_file(data.path() / "err.txt");
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_EQ(run.out.find("Canvas"), std::string::npos) << "no scene tree from a scene that could not be built";
  }
}

}  // namespace
}  // namespace bl::test
