#include "flow/canvas_manager.h"
#include "flow/canvas_manager_tables.h"

#include <span>

#include "flow/ad_requests.h"
#include "flow/unlock_rule.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/prefs/prefs_of.h"

namespace bl {

using namespace canvas;

namespace {

constexpr float kNextLevelDelay = 0.6f;
constexpr float kRestartHomeDelay = 1.5f;

}  // namespace

// =============================================================================================
// end-of-level actions
// =============================================================================================
// Each reads the mode, sets the time scale back to 1 (the pause panel may be open) and starts its
// task; a mode other than 0 or 1 does nothing at all.
void CanvasManager::start_level_exit(LevelExit exit) {
  const int mode = prefs_of(engine()).get_int("Mod", 0);
  if (mode != 0 && mode != 1) {
    log_warn("CanvasManager: saved mode %d is neither Normal (0) nor Impossible (1); the level stays", mode);
    return;
  }
  engine().set_time_scale(1.f);
  const bool impossible = mode == 1;
  switch (exit) {
    case LevelExit::Next: start_task(impossible ? Impwaiting() : waiting()); break;
    case LevelExit::Restart: start_task(impossible ? Impwaiting1() : waiting1()); break;
    case LevelExit::Home: start_task(impossible ? Impwaiting2() : waiting2()); break;
  }
}

void CanvasManager::NextLevel() { start_level_exit(LevelExit::Next); }

void CanvasManager::Restart() { start_level_exit(LevelExit::Restart); }

void CanvasManager::Home() { start_level_exit(LevelExit::Home); }

// ---------------------------------------------------------------------------------------------
void CanvasManager::Pause() {
  show(PausePanel);
  engine().set_time_scale(0.f);
  request_interstitial();
}

void CanvasManager::Resume() {
  hide(PausePanel);
  engine().set_time_scale(1.f);
}

// =============================================================================================
// timed tasks
// =============================================================================================
Task CanvasManager::waiting() { return leave_level(LevelExit::Next, false); }
Task CanvasManager::Impwaiting() { return leave_level(LevelExit::Next, true); }
Task CanvasManager::waiting1() { return leave_level(LevelExit::Restart, false); }
Task CanvasManager::Impwaiting1() { return leave_level(LevelExit::Restart, true); }
Task CanvasManager::waiting2() { return leave_level(LevelExit::Home, false); }
Task CanvasManager::Impwaiting2() { return leave_level(LevelExit::Home, true); }

// leave_level: a transition screen, the wait, the unlock rule (always for the next level; for
// restart and home only when the level was completed), the reload, the flag that tells the new
// scene what to do, and the interstitial request. The reload happens at the end of the frame, so
// the flag is saved before the new scene starts; the unlock and the flag are saved together, so
// the new scene never finds one without the other.
Task CanvasManager::leave_level(LevelExit exit, bool impossible) {
  const ModeKeys& keys = impossible ? kImpossibleKeys : kNormalKeys;
  if (!Transission.empty()) show(Transission[std::size_t(engine().random().range(0, int(Transission.size())))]);
  co_await wait_seconds(exit == LevelExit::Next ? kNextLevelDelay : kRestartHomeDelay);

  PrefStore& prefs = prefs_of(engine());
  PrefWrite writes[2];
  std::size_t count = 0;
  if ((exit == LevelExit::Next || showing(LevelCompletePanel)) && unlock_write(prefs, keys, writes[count])) ++count;
  if (exit == LevelExit::Next) hide(LevelCompletePanel);
  if (!engine().load_scene(engine().active_scene_name()))
    log_error("CanvasManager: the scene '%s' cannot be reloaded", engine().active_scene_name().c_str());
  if (exit == LevelExit::Next) writes[count++] = PrefWrite::of_string(keys.complete, "true");
  if (exit == LevelExit::Restart) writes[count++] = PrefWrite::of_string(keys.restart, "true");
  if (count > 0 && !prefs.set_all(std::span<const PrefWrite>(writes, count)))
    log_warn("CanvasManager: the level's end could not be saved; the menu opens as it was");
  request_interstitial();
}

}  // namespace bl
