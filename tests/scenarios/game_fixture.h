// The real game, in process: the game's own build order (boot scene, then main scene, built from
// the content folder) in a runtime with a fresh data folder, driven by the script runner the way
// `bayline --headless --script` drives it. Saved progress written before boot() is what the menu
// finds when it starts, as a returning player's store would be.
#pragma once
#include "support/script_text.h"
#include "support/temp_folder.h"
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/runtime.h"
#include "app/script_commands.h"
#include "app/script_runner.h"
#include "flow/canvas_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"
#include "scenes/content.h"
#include "platform/ui/text.h"

namespace bl::test {

class Game {
 public:
  Game() {
    log_set_quiet(true);
    runtime_ = std::make_unique<GameRuntime>(RuntimeConfig{folder_.path(), 60, 7});
    runtime_->start();
  }
  ~Game() {
    runtime_.reset();
    log_set_quiet(false);
  }

  GameRuntime& runtime() { return *runtime_; }
  Engine& engine() { return runtime_->engine(); }
  PrefStore& prefs() { return runtime_->prefs(); }
  const std::filesystem::path& data_folder() const { return folder_.path(); }

  // Through the boot screen into the main menu, and its first frame.
  void boot() {
    seconds(2.3f);
    frames(1);
    ASSERT_EQ(engine().active_scene_name(), "Main");
  }
  // A reload of the main scene, as every level end asks for, and the new scene's first frame.
  void reload() {
    ASSERT_TRUE(engine().load_scene("Main"));
    frames(2);  // the load happens at the end of the first; the second starts the new scene
  }
  // Frames until the boot wait has loaded the main scene; its first frame has not run yet.
  void until_main_loads() {
    for (int k = 0; k < 600 && engine().active_scene_name() != "Main"; ++k) runtime_->step();
    ASSERT_EQ(engine().active_scene_name(), "Main");
  }
  void frames(int n) {
    for (int k = 0; k < n; ++k) runtime_->step();
  }
  void seconds(float s) { frames(int(std::ceil(s * float(runtime_->fps())))); }

  // Lines of script; the first failure is returned (empty when every line ran).
  std::string script(const std::string& text) { return run_script_text(*runtime_, text, &last_output_); }
  const std::string& last_output() const { return last_output_; }

  nlohmann::json dump() { return build_dump(engine()); }

  bool exists(const std::string& path) { return engine().find_path(path) != nullptr; }
  bool active(const std::string& path) {
    Object* o = engine().find_path(path);
    return o && o->active_in_hierarchy();
  }
  std::string text(const std::string& path) {
    Object* o = engine().find_path(path);
    const Text* t = o ? o->get<Text>() : nullptr;
    return t ? t->text() : "<no text at " + path + ">";
  }
  CanvasManager& menu() {
    EXPECT_NE(CanvasManager::instance, nullptr);
    return *CanvasManager::instance;
  }

 private:
  TempFolder folder_;
  std::unique_ptr<GameRuntime> runtime_;
  std::string last_output_;
};

// Paths that scenarios use again and again.
inline const std::string kNormalPage = "Canvas/LevelPanel";
// From the main menu to the first Normal level, tapped as a player would.
inline const std::string kFirstNormalLevelByTaps =
    "press Canvas/MainPanel/PlayBtn\n"
    "press Canvas/GaragePanel/CustomizeBtn/DriveBtn\n"
    "press Canvas/ModePanel/NormalBtn\n"
    "frames 2\n"
    "press Canvas/LevelPanel/Points/Page0/LevelBtn0\n";
inline const std::string kImpPage = "Canvas/ImpLevelPanel";

inline std::string lock_path(const std::string& page, int level) {
  return page + "/Points/Page" + std::to_string(level / 9) + "/LevelBtn" + std::to_string(level) + "/Lock";
}
inline std::string level_button(const std::string& page, int level) {
  return page + "/Points/Page" + std::to_string(level / 9) + "/LevelBtn" + std::to_string(level);
}

}  // namespace bl::test
