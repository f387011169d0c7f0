#include "flow/canvas_manager.h"
#include "flow/canvas_manager_tables.h"

#include <algorithm>

#include "flow/ad_requests.h"
#include "garage/cam.h"
#include "level/camera_controller.h"
#include "level/star_calculator.h"
#include "level/time_manager.h"
#include "platform/analytics/analytics.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/object.h"
#include "platform/prefs/prefs_of.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"
#include "platform/vehicle/vantor_dashboard_display.h"

namespace bl {

using namespace canvas;

namespace {

constexpr float kRelaunchDelay = 0.01f;

}  // namespace

// =============================================================================================
// launch
// =============================================================================================
int CanvasManager::season_of(int level) {
  if (level >= kLevelsPerSeason * kSeasonCount) return kNoSeason;
  if (level < kLevelsPerSeason) return 0;
  return level / kLevelsPerSeason;
}

// Each season admits its own three cars (0-2, 3-5, 6-8) and the three all-season cars 12-14.
bool CanvasManager::season_admits(int season, int car) {
  if (season < 0 || season >= kSeasonCount) return false;
  if (car >= 12 && car <= 14) return true;
  return car >= 0 && car <= 8 && car / 3 == season;
}

// ---------------------------------------------------------------------------------------------
void CanvasManager::SetLevel(int level) { choose_level(level, false); }

void CanvasManager::SetImpossibleLevel(int level) { choose_level(level, true); }

// choose_level: the season rule, then the launch or the season's car-choice panel; the
// interstitial request comes last in every case, a level past the last season included.
void CanvasManager::choose_level(int level, bool impossible) {
  const int season = season_of(level);
  if (season != kNoSeason) {
    if (!season_admits(season, prefs_of(engine()).get_int("SelectedCar", 0)))
      show(entry(SeasonCarSelectPanel, season));
    else if (impossible)
      initializeImpossibleLevel(level);
    else
      initializeLevel(level);
  }
  request_interstitial();
}

void CanvasManager::initializeLevel(int level) { launch(level, false); }

void CanvasManager::initializeImpossibleLevel(int level) { launch(level, true); }

// ---------------------------------------------------------------------------------------------
// launch: the menu scene becomes level `level`. The modes differ only in the key written, the page
// left, the clock armed and the score reported. A level the scene has no content for is refused
// before anything changes: launching it would leave the player in an empty scene with no menu and
// no way back.
//
// A level plays with no menu screen over it. Leaving the page is not always enough: a tap on Play
// in the frame between a restart's reload and its relaunch opens the garage, and a car chosen on
// the Impossible page's car-choice panel leaves that page beneath the garage. Any menu screen
// still showing goes with the page, or its buttons would act on the level in play (a purchase, a
// car change, a second launch).
void CanvasManager::launch(int level, bool impossible) {
  if (!in_table(Levels.size(), level)) {
    log_warn("CanvasManager.%s: no level %d in the scene (%zu levels); nothing starts",
             impossible ? "initializeImpossibleLevel" : "initializeLevel", level, Levels.size());
    return;
  }
  PrefStore& prefs = prefs_of(engine());
  hide(BackBtn);
  prefs.set_int(impossible ? "ImpLevels" : "Levels", level);
  hide(impossible ? ImpLevelPanel : LevelPanel);
  hide_menu_screens();
  show(Levels[std::size_t(level)]);
  place_player(level);
  hide(CanvasCam);
  switch_to_level_camera();
  switch_dashboard_to_full();
  show(CameraOrbitCanvas);
  if (impossible)
    arm_impossible_clock(level);
  else
    arm_normal_clock(level);
  hide(TopBar);
  // Impossible starts report their own index; Normal ones the stored "Levels", which is the same.
  send_level_start(impossible ? level : prefs.get_int("Levels", 0));
  request_interstitial();
}

// ---------------------------------------------------------------------------------------------
// hide_menu_screens: every menu screen that may be left showing when a level starts.
void CanvasManager::hide_menu_screens() {
  hide(MainPanel);
  hide(GaragePanel);
  hide(ModePanel);
  hide(LevelPanel);
  hide(ImpLevelPanel);
  hide_all(SeasonCarSelectPanel);
}

// ---------------------------------------------------------------------------------------------
// place_player: the car onto the level's start pose, position first, then rotation.
void CanvasManager::place_player(int level) {
  Object* pose = entry(LevelPositions, level);
  if (!Player || !pose) return;
  Player->set_position(pose->position());
  Player->set_rotation(pose->rotation());
}

// switch_to_level_camera: the level camera's view first, then its controller, whose start reads
// the level just written.
void CanvasManager::switch_to_level_camera() {
  if (!Camera) return;
  if (bl::Camera* view = Camera->get<bl::Camera>()) view->set_enabled(true);
  if (CameraController* controller = Camera->get<CameraController>()) controller->set_enabled(true);
}

// switch_dashboard_to_full: the vehicle package's driving controls on screen.
void CanvasManager::switch_dashboard_to_full() {
  if (display) display->set_display_type(Vantor_DashboardDisplay::DisplayType::Full);
}

// arm_normal_clock: the star clock's box shows and the countdown's hides; the clock drains its
// gauge in the level's time (entry `level` of StageTime), set before its start step runs.
void CanvasManager::arm_normal_clock(int level) {
  Object* box = entry(StarBox, 0);
  show(box);
  hide(entry(StarBox, 1));
  StarCalculator* clock = box ? box->get<StarCalculator>() : nullptr;
  if (!clock) return;
  if (in_table(StageTime.size(), level))
    clock->starTime = StageTime[std::size_t(level)];
  else
    log_warn("CanvasManager: level %d has no StageTime (%zu entries); the star clock keeps %d s", level,
             StageTime.size(), clock->starTime);
}

// arm_impossible_clock: the countdown gets the level's time before its box shows, since its start
// step reads it.
void CanvasManager::arm_impossible_clock(int level) {
  hide(entry(StarBox, 0));
  Object* box = entry(StarBox, 1);
  if (TimeManager* countdown = box ? box->get<TimeManager>() : nullptr) {
    if (in_table(StageTime.size(), level))
      countdown->StartTime = float(StageTime[std::size_t(level)]);
    else
      log_warn("CanvasManager: level %d has no StageTime (%zu entries); the countdown keeps %g s", level,
               StageTime.size(), double(countdown->StartTime));
  }
  show(box);
}

void CanvasManager::send_level_start(int score) {
  Analytics* analytics = engine().service<Analytics>();
  if (!analytics) {
    if (log_first_time("CanvasManager.Analytics"))
      log_warn("CanvasManager: no analytics service attached; level starts are not reported");
    return;
  }
  analytics->progression(ProgressionStatus::Start, "LevelStart", score);
}

// =============================================================================================
// timed tasks
// =============================================================================================
// wait: the relaunch after a restart in Normal mode. The flag is cleared only once the relaunch
// has run, so a restart interrupted before it stays pending for the next start.
Task CanvasManager::wait() {
  co_await wait_seconds(kRelaunchDelay);
  PrefStore& prefs = prefs_of(engine());
  const int level = prefs.get_int("Levels", 0);
  if (in_table(Levels.size(), level)) {
    hide(MainPanel);
    SetLevel(level);
  } else {
    log_warn("CanvasManager: the level to restart (%d) is not in the scene (%zu levels); the menu stays", level,
             Levels.size());
  }
  prefs.set_string("RestartPer", "no");
}

Task CanvasManager::Impwait() {
  co_await wait_seconds(kRelaunchDelay);
  PrefStore& prefs = prefs_of(engine());
  const int level = prefs.get_int("ImpLevels", 0);
  if (in_table(Levels.size(), level)) {
    hide(MainPanel);
    SetImpossibleLevel(level);
  } else {
    log_warn("CanvasManager: the level to restart (%d) is not in the scene (%zu levels); the menu stays", level,
             Levels.size());
  }
  prefs.set_string("ImpRestartPer", "no");
}

}  // namespace bl
