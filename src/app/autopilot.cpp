/*
 * Plays the game through its own menus as a state machine that handles one stage per frame. After
 * each stepped frame the current stage may press a button, pass the frame to the driving session,
 * or set a number of frames to sit out. Planning picks a level and queues the taps, the session
 * drives it, and the way home leads back to planning. The headless loop at the end turns the
 * counts and the error text into an exit status.
 */
#include "app/autopilot.h"

#include <ostream>

#include "app/runtime.h"
#include "app/script_runner.h"
#include "flow/canvas_manager.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/hit_test.h"
#include "scenes/content.h"

namespace bl {

namespace {

// Frames to wait after a tap: long enough for the level strip to slide and panels to settle.
constexpr int kTapWait = 45;
// After the level's end, before going home: the stars come out.
constexpr int kCelebrate = 90;

}  // namespace

Autopilot::Autopilot(GameRuntime& runtime, std::ostream& out, int max_levels, autodrive::PlanWait wait)
    : runtime_(&runtime),
      out_(&out),
      runner_(std::make_unique<ScriptRunner>(runtime, out, out)),
      max_levels_(max_levels),
      wait_(wait) {}

// Defined here because the header only forward-declares ScriptRunner, and the unique_ptr needs the
// complete type to delete it.
Autopilot::~Autopilot() = default;

void Autopilot::tap(const std::string& path) {
  if (!runner_->run_line("press " + path, 0)) {
    error_ = runner_->error();
    stage_ = Stage::Done;
  }
}

// The taps from the main menu to the next playable level, or the end of the demo.
void Autopilot::plan_next_level() {
  const PrefStore& prefs = runtime_->prefs();
  const int levels = int(game_content().levels.size());
  const int car = prefs.get_int("SelectedCar", 0);
  // Only levels driven to their end count towards the limit, not those passed over. A limit of 0
  // finishes at the first sight of the main menu.
  if (played_ >= max_levels_) {
    stage_ = Stage::Done;
    return;
  }
  for (;;) {
    const int open = prefs.get_int(impossible_ ? "ImpLevelLocks" : "LevelLocks", 1);
    // level_ counts from 0 and the pref is a number of open levels: with 3 open, 0 to 2 are played
    // and 3 runs out. The second test holds when the pref exceeds the levels in the content.
    if (level_ >= open || level_ >= levels) {
      if (impossible_) {
        stage_ = Stage::Done;
        return;
      }
      // The mode switches once and never back, so running out a second time ends the loop.
      impossible_ = true;
      level_ = 0;
      continue;
    }
    if (CanvasManager::season_admits(CanvasManager::season_of(level_), car)) break;
    log_info("autopilot: level %d is not driven in car %d; passed over", level_ + 1, car);
    ++level_;
  }
  const std::string page = impossible_ ? "Canvas/ImpLevelPanel" : "Canvas/LevelPanel";
  taps_ = {"Canvas/MainPanel/PlayBtn", "Canvas/GaragePanel/CustomizeBtn/DriveBtn",
           impossible_ ? "Canvas/ModePanel/ImpossibleBtn" : "Canvas/ModePanel/NormalBtn"};
  page_ = page;
  level_button_ = page + "/Points/Page" + std::to_string(level_ / kLevelsPerPage) + "/LevelBtn" + std::to_string(level_);
  arrow_taps_ = 0;
  next_tap_ = 0;
  wait_frames_ = 0;
  stage_ = Stage::Taps;
}

void Autopilot::before_frame() {
  if (stage_ == Stage::Driving) session_->before_frame();
}

void Autopilot::after_frame() {
  // A wait of 45 swallows the next 45 calls, and the stage acts again on the 46th.
  if (wait_frames_ > 0) {
    --wait_frames_;
    return;
  }
  const CanvasManager* menu = CanvasManager::instance;
  // The menu instance is static, so it may be absent or belong to another engine.
  const bool in_scene = menu && &menu->engine() == &runtime_->engine();
  switch (stage_) {
    case Stage::ToMenu:
      if (in_scene && showing(menu->MainPanel)) plan_next_level();
      return;
    case Stage::Taps:
      if (next_tap_ < taps_.size()) {
        tap(taps_[next_tap_++]);
        wait_frames_ = kTapWait;
        return;
      }
      if (!level_button_.empty()) {
        // The strip shows the page it was left on: slide it until the level's button is on screen.
        const Object* button = runtime_->engine().find_path(level_button_);
        const auto rect = button ? screen_rect(*button) : std::nullopt;
        const float x = rect ? rect->centre().x : 0.f;
        const float width = float(runtime_->engine().app().screen_width());
        // Both a tapped arrow and a wait for a hidden one use up a turn, so the search is bounded.
        // Once the turns run out, the button is pressed wherever it lies.
        if (rect && (x < 0.f || x > width) && arrow_taps_ < kLevelPages * 8) {
          // An arrow shows only while the strip rests; while it slides, wait.
          ++arrow_taps_;
          const std::string arrow = page_ + (x > width ? "/LeftLevel" : "/RightLevel");
          if (showing(runtime_->engine().find_path(arrow))) tap(arrow);
          wait_frames_ = kTapWait;
          return;
        }
        tap(level_button_);
        // The emptied path marks the button as pressed, so the next pass starts the session
        // instead of pressing again.
        level_button_.clear();
        wait_frames_ = 2;
        return;
      }
      session_ = std::make_unique<AutoparkSession>(*runtime_, wait_);
      if (session_->ended()) {
        error_ = "level " + std::to_string(level_ + 1) + " did not start: " + session_->outcome().why;
        stage_ = Stage::Done;
        return;
      }
      stage_ = Stage::Driving;
      return;
    case Stage::Driving:
      session_->after_frame();
      if (!session_->ended()) return;
      ++played_;
      parked_ += session_->outcome().parked();
      *out_ << "autopilot: " << describe(session_->outcome()) << std::endl;
      wait_frames_ = kCelebrate;
      stage_ = Stage::Leaving;
      return;
    case Stage::Leaving: {
      // Home from whichever panel the level ended on; a level parked there opens the next.
      const char* homes[] = {"Canvas/LevelCompletePanel/HomeBtn", "Canvas/LevelFailedPanel/HomeBtn",
                             "Canvas/Hud/StarBox/StarBox1/FailPanel/HomeBtn"};
      bool left = false;
      for (const char* home : homes) {
        // Used as a question: a false answer just means that this panel is not up, and error_
        // stays untouched.
        if (runner_->run_line(std::string("expect active ") + home, 0)) {
          tap(home);
          left = true;
          break;
        }
      }
      if (!left) {
        error_ = "no way home from level " + std::to_string(level_ + 1);
        stage_ = Stage::Done;
        return;
      }
      session_.reset();
      // Moves on whether or not the car parked, so a failed level is not tried again.
      ++level_;
      stage_ = Stage::ToMenu;
      wait_frames_ = kTapWait;
      return;
    }
    case Stage::Done: return;
  }
}

int run_autopilot(GameRuntime& runtime, std::ostream& out, std::ostream& err, int max_levels) {
  Autopilot pilot(runtime, out, max_levels);
  // A quit request leaves the loop without an error, and the result rests on the levels ended so
  // far; with none, 0 equals 0 and the status is 0.
  while (!pilot.finished() && !runtime.quit_requested()) {
    pilot.before_frame();
    runtime.step();
    pilot.after_frame();
  }
  if (!pilot.error().empty()) {
    err << "autopilot: " << pilot.error() << '\n';
    return 1;
  }
  out << "autopilot: " << pilot.parked() << " of " << pilot.played() << " levels parked\n";
  return pilot.parked() == pilot.played() ? 0 : 1;
}

}  // namespace bl
