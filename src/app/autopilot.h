// --autopilot: the game plays itself as a demo, in the window or headless. From the main menu it taps its way to each open
// level in turn (Normal mode first, then Impossible), as a player would (play, drive, the mode,
// the page arrows, the level button), lets the automatic driver park it (app/autopark.h), and
// goes home; a level completed that way opens the next, so a fresh game is played through.
// Levels whose season does not admit the selected car are passed over, with a log line.
//
// The runner steps the frames: call before_frame() before each one and after_frame() after it,
// until finished().
#pragma once
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/autopark.h"

namespace bl {

class GameRuntime;
class ScriptRunner;

class Autopilot {
 public:
  // `max_levels`: stop after that many levels (the demo plays them all). `wait`: how the driver
  // waits for its plans (autodrive/plan_worker.h); the window passes Background.
  Autopilot(GameRuntime& runtime, std::ostream& out, int max_levels = 1 << 30,
            autodrive::PlanWait wait = autodrive::PlanWait::InStep);
  ~Autopilot();

  void before_frame();
  void after_frame();
  bool finished() const { return stage_ == Stage::Done; }
  int played() const { return played_; }
  int parked() const { return parked_; }
  const std::string& error() const { return error_; }

 private:
  enum class Stage { ToMenu, Taps, Driving, Leaving, Done };
  void plan_next_level();
  void tap(const std::string& path);

  GameRuntime* runtime_;
  std::ostream* out_;
  std::unique_ptr<ScriptRunner> runner_;
  std::unique_ptr<AutoparkSession> session_;
  Stage stage_ = Stage::ToMenu;
  bool impossible_ = false;
  int level_ = 0;           // the next level to play in this mode
  std::vector<std::string> taps_;  // to the mode's level page
  std::string page_;
  std::string level_button_;       // then this, once the strip shows it
  int arrow_taps_ = 0;
  std::size_t next_tap_ = 0;
  int wait_frames_ = 0;
  int played_ = 0, parked_ = 0;
  int max_levels_;
  autodrive::PlanWait wait_;
  std::string error_;
};

// The headless run: every level as above, one line per level on `out`; 1 when a level did not park.
int run_autopilot(GameRuntime& runtime, std::ostream& out, std::ostream& err, int max_levels = 1 << 30);

}  // namespace bl
