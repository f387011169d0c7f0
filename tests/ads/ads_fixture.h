// The real game with the adverts under test: a fresh data folder with its own settings.json, the
// house adverts on screen (as in the window) unless asked otherwise, driven by scripts.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/runtime.h"
#include "app/script_commands.h"
#include "app/script_runner.h"
#include "platform/core/log.h"
#include "support/local_server.h"
#include "support/script_text.h"
#include "support/temp_folder.h"

namespace bl::test {

class AdsGame {
 public:
  // `settings` is the data folder's settings.json; by default no ad switch URL (no lookups),
  // every advert load fills and no frequency cap, so each request shows what the game asks for.
  explicit AdsGame(const std::string& settings = R"({"ad_switch_url": "", "ads_fill_rate": 1, "ads_min_interval_s": 0})",
                   bool on_screen = true) {
    log_set_quiet(true);
    write_bytes(folder_ / "settings.json", settings);
    runtime_ = std::make_unique<GameRuntime>(RuntimeConfig{folder_.path(), 60, 7, on_screen});
    runtime_->start();
  }
  ~AdsGame() {
    runtime_.reset();
    log_set_quiet(false);
  }

  GameRuntime& runtime() { return *runtime_; }
  Engine& engine() { return runtime_->engine(); }
  AdScreen& screen() { return runtime_->ad_screen(); }

  // Lines of script; the first failure (empty when every line ran).
  std::string script(const std::string& text) { return run_script_text(*runtime_, text); }
  void frames(int n) {
    for (int k = 0; k < n; ++k) runtime_->step();
  }
  // Through the boot wait into the main menu; the adverts have loaded by then.
  void boot() { ASSERT_EQ(script("seconds 2.5\n"), ""); }

  nlohmann::json ads() { return build_dump(engine())["ads"]; }
  std::string log() const { return read_bytes(folder_ / "bayline.log"); }
  // How often `line` appears as a whole log line.
  int log_count(const std::string& line) const {
    const std::string text = log(), needle = "] " + line + "\n";
    int n = 0;
    for (std::size_t p = text.find(needle); p != std::string::npos; p = text.find(needle, p + 1)) ++n;
    return n;
  }
  // Frames, with a breath of real time between them, until `done` holds (HTTP answers come in
  // real time); false when it never did.
  bool frames_until(const std::function<bool()>& done) {
    return pump([this] { runtime_->step(); }, done);
  }
  const std::filesystem::path& data_folder() const { return folder_.path(); }
  void end() { runtime_.reset(); }

 private:
  TempFolder folder_;
  std::unique_ptr<GameRuntime> runtime_;
};

}  // namespace bl::test
