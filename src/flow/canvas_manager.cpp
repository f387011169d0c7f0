#include "flow/canvas_manager.h"

#include <algorithm>

#include "flow/ad_requests.h"
#include "garage/cam.h"
#include "level/camera_controller.h"
#include "platform/analytics/analytics.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/object.h"
#include "platform/prefs/prefs_of.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"

namespace bl {

namespace {

// Entry `index` of a scene table, or null when the index lies outside it (or the slot is empty).
Object* entry(const std::vector<Object*>& table, int index) {
  if (index < 0 || index >= int(table.size())) return nullptr;
  return table[std::size_t(index)];
}

bool in_table(std::size_t size, int index) { return index >= 0 && index < int(size); }

void show(Object* o) {
  if (o) o->set_active(true);
}

void hide(Object* o) {
  if (o) o->set_active(false);
}

bool showing(const Object* o) { return o && o->active_in_hierarchy(); }

void hide_all(const std::vector<Object*>& table) {
  for (Object* o : table) hide(o);
}

// The arrow windows of the strip's resting places, in local x: first, middle and last sub-page.
constexpr float kFirstPageMin = 640.f, kFirstPageMax = 642.f;
constexpr float kMiddlePageMin = -640.f, kMiddlePageMax = -638.f;
constexpr float kLastPageMin = -1920.f, kLastPageMax = -1916.f;

// Which arrows a strip resting at local x shows.
struct ArrowWindows {
  bool left = false;
  bool right = false;
};
ArrowWindows arrow_windows(float x) {
  if (x > kFirstPageMin && x < kFirstPageMax) return {true, false};
  if (x > kMiddlePageMin && x < kMiddlePageMax) return {true, true};
  if (x > kLastPageMin && x < kLastPageMax) return {false, true};
  return {};
}

constexpr float kRightSlideFactor = 0.1f;  // per frame
constexpr float kLeftSlideRate = 5.f;      // per second

constexpr int kLevelsPerSeason = 10;
constexpr int kSeasonCount = 3;
constexpr float kRelaunchDelay = 0.01f;

}  // namespace

// =============================================================================================
// start
// =============================================================================================
void CanvasManager::start() {
  instance = this;
  PrefStore& prefs = prefs_of(engine());

  i = prefs.get_int("SelectedCar", 0);
  if (!in_table(Cars.size(), i)) {
    const int clamped = Cars.empty() ? 0 : std::clamp(i, 0, int(Cars.size()) - 1);
    if (log_first_time("CanvasManager.SelectedCar"))
      log_warn("CanvasManager: stored SelectedCar %d is outside the %zu showroom cars; showing car %d", i,
               Cars.size(), clamped);
    i = clamped;
  }

  prefs.set_int("Car0", 1);
  apply_reload_flags();
  hide_open_level_locks();
  set_strip_start();
}

void CanvasManager::on_destroy() {
  if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------------------------------------
// apply_reload_flags: what the level that ended asked the new scene to do. Only the exact text
// "true" counts; anything else is left in the store as it is.
void CanvasManager::apply_reload_flags() {
  PrefStore& prefs = prefs_of(engine());
  if (prefs.get_string("CompletePer") == "true") {
    show(BackBtn);
    hide(MainPanel);
    show(LevelPanel);
    prefs.set_string("CompletePer", "no");
  }
  if (prefs.get_string("ImpCompletePer") == "true") {
    show(BackBtn);
    hide(MainPanel);
    show(ImpLevelPanel);
    prefs.set_string("ImpCompletePer", "no");
  }
  if (prefs.get_string("RestartPer") == "true") start_task(wait());
  if (prefs.get_string("ImpRestartPer") == "true") start_task(Impwait());
}

// =============================================================================================
// update: the per-frame routine. The order matters: the lookups come before the steps that use
// what they found, and the season locks come last so nothing later shows them again.
// =============================================================================================
void CanvasManager::update() {
  step_cross_promo();
  step_page_arrow_lookups();
  Classes();
  step_level_strip_lookup();
  step_coin_label();
  step_car_price_label();
  step_player_and_camera_lookups();
  step_showroom_car();
  step_parking_bay_display();
  step_page_arrows_and_slide();
  step_season_locks();
}

// ---------------------------------------------------------------------------------------------
// step_cross_promo: one popup per permission, and only over the main panel.
void CanvasManager::step_cross_promo() {
  if (!CrossPromo::permitted || !showing(MainPanel)) return;
  if (croosspromo.empty() && log_first_time("CanvasManager.croosspromo"))
    log_warn("CanvasManager: a cross-promotion is ready but the scene gave no popup template");
  croosspromo.instantiate(engine());
  CrossPromo::take();
}

// ---------------------------------------------------------------------------------------------
void CanvasManager::step_page_arrow_lookups() {
  if (Object* left = engine().find_with_tag("LeftLevel")) LeftLevel = left;
  if (Object* right = engine().find_with_tag("RightLevel")) RightLevel = right;
}

void CanvasManager::step_level_strip_lookup() {
  if (Object* strip = engine().find_with_tag("Point")) Points = strip;
}

// ---------------------------------------------------------------------------------------------
void CanvasManager::step_coin_label() {
  if (!CoinText) return;
  format_grouped(coin_text_, prefs_of(engine()).get_int("Coins", 0));
  CoinText->set_text(coin_text_);
}

void CanvasManager::step_car_price_label() {
  if (!CarPriceText) return;
  if (!in_table(CarPrice.size(), i)) {
    if (log_first_time("CanvasManager.CarPrice"))
      log_warn("CanvasManager: car %d has no entry in CarPrice (%zu prices); the price label keeps its text", i,
               CarPrice.size());
    return;
  }
  format_grouped_space(price_text_, CarPrice[std::size_t(i)]);
  CarPriceText->set_text(price_text_);
}

// ---------------------------------------------------------------------------------------------
void CanvasManager::step_player_and_camera_lookups() {
  Player = engine().find_with_tag("Player");
  Camera = engine().find_with_tag("Cam");
}

// ---------------------------------------------------------------------------------------------
// step_parking_bay_display: the parking bay's marker and arrows join the routine here.
void CanvasManager::step_parking_bay_display() {}

// =============================================================================================
// navigation
// =============================================================================================
void CanvasManager::Play() {
  show(BackBtn);
  hide(MainPanel);
  show(GaragePanel);
  if (Cam::instance) Cam::instance->SetTarget(1);
  request_interstitial();
}

void CanvasManager::CarSelect() {
  hide(GaragePanel);
  show(ModePanel);
  prefs_of(engine()).set_int("SelectedCar", i);
  request_interstitial();
}

void CanvasManager::SetMode() {
  prefs_of(engine()).set_int("Mod", 0);
  hide(ModePanel);
  show(LevelPanel);
  request_interstitial();
}

void CanvasManager::SetImpMode() {
  prefs_of(engine()).set_int("Mod", 1);
  hide(ModePanel);
  show(ImpLevelPanel);
  request_interstitial();
}

// ---------------------------------------------------------------------------------------------
// Ok: a season car-choice panel's confirm button; back to the showroom with car k on show.
void CanvasManager::Ok(int k) {
  if (!in_table(Cars.size(), k)) {
    log_warn("CanvasManager.Ok: car %d is not in the showroom (%zu cars); nothing changes", k, Cars.size());
    return;
  }
  hide(LevelPanel);
  show(GaragePanel);
  hide_all(SeasonCarSelectPanel);
  hide_all_cars();
  i = k;
  request_interstitial();
}

// ---------------------------------------------------------------------------------------------
// Back: one step up the menu tree, from the deepest panel that is showing.
void CanvasManager::Back() {
  if (showing(LevelPanel)) {
    hide(LevelPanel);
    show(ModePanel);
  } else if (showing(ImpLevelPanel)) {
    hide(ImpLevelPanel);
    show(ModePanel);
  } else if (showing(ModePanel)) {
    if (Cam::instance) Cam::instance->SetTarget(1);
    hide(ModePanel);
    show(GaragePanel);
  } else {
    if (showing(GaragePanel)) {
      hide(GaragePanel);
      show(MainPanel);
    }
    hide(BackBtn);
  }
}

void CanvasManager::OpenUrl(const std::string& s) { engine().app().open_url(s); }

void CanvasManager::Exit() { engine().app().quit(); }

void CanvasManager::Skip() { request_rewarded(); }

// =============================================================================================
// showroom
// =============================================================================================
void CanvasManager::Next() {
  hide_all_cars();
  i = i < int(Cars.size()) - 1 ? i + 1 : 0;
}

void CanvasManager::Previous() {
  hide_all_cars();
  i = i > 0 ? i - 1 : std::max(int(Cars.size()) - 1, 0);
}

void CanvasManager::OpenClass(int k) {
  if (!in_table(Cars.size(), k)) {
    log_warn("CanvasManager.OpenClass: car %d is not in the showroom (%zu cars); nothing changes", k, Cars.size());
    return;
  }
  hide_all_cars();
  i = k;
}

// ---------------------------------------------------------------------------------------------
// Buy: the coin purchase of the car on show. A refused purchase writes nothing.
void CanvasManager::Buy() {
  if (!in_table(CarPrice.size(), i)) {
    log_warn("CanvasManager.Buy: car %d has no price (%zu prices); nothing is bought", i, CarPrice.size());
    return;
  }
  PrefStore& prefs = prefs_of(engine());
  const int price = CarPrice[std::size_t(i)];
  const int coins = prefs.get_int("Coins", 0);
  if (coins < price) {
    show(CoinsError);
    return;
  }
  prefs.set_int("Coins", coins - price);
  prefs.set_int(car_key_.make("Car", i), 1);
}

// ---------------------------------------------------------------------------------------------
// Classes: the class marker of the car on show. Cars past the class tabs keep the last marker.
// Each marker is set once to its final state, so no marker blinks off and on within a frame.
void CanvasManager::Classes() {
  if (i >= 5) return;
  const int marker = i <= 0 ? 0 : i;
  for (std::size_t k = 0; k < ClassesObject.size(); ++k)
    if (ClassesObject[k]) ClassesObject[k]->set_active(int(k) == marker);
}

// ---------------------------------------------------------------------------------------------
// step_showroom_car: the car on show and its buy button or customise button.
void CanvasManager::step_showroom_car() {
  if (Object* car = entry(Cars, i)) {
    car->set_active(true);
  } else if (!Cars.empty() && log_first_time("CanvasManager.Cars")) {
    log_warn("CanvasManager: showroom index %d is outside the %zu cars; no car is shown", i, Cars.size());
  }
  Object* price_label = CarPriceText ? &CarPriceText->object() : nullptr;
  if (owns_car(i)) {
    hide(BuyBtn);
    show(CustomizeBtn);
    hide(price_label);
  } else {
    show(BuyBtn);
    hide(CustomizeBtn);
    show(price_label);
  }
}

// ---------------------------------------------------------------------------------------------
// step_season_locks: owning a car of a later season opens that season's icon on both pages.
// Icons are only hidden here; a reload brings back the scene's state.
void CanvasManager::step_season_locks() {
  if (Cars.size() < 2) return;
  const bool season1 = owns_car(1);
  bool season2 = false;
  for (int n = 2; n <= 7 && !season2; ++n) season2 = owns_car(n);
  for (const std::vector<Object*>* icons : {&SeasonLocks, &ImpSeasonLocks}) {
    if (season1) hide(entry(*icons, 1));
    if (season2) hide(entry(*icons, 2));
  }
}

bool CanvasManager::owns_car(int n) { return prefs_of(engine()).get_int(car_key_.make("Car", n), 0) == 1; }

void CanvasManager::hide_all_cars() { hide_all(Cars); }

// =============================================================================================
// level pages
// =============================================================================================
void CanvasManager::Left() {
  if (!Points) {
    log_warn("CanvasManager.Left: no level strip; the page stays");
    return;
  }
  // The arrows still show in the frame after a press, before the strip has moved; a second
  // press then would aim past the last page and leave the player with no arrow at all.
  if (!arrow_windows(Points->local_position().x).left) return;
  NewPos = Points->position() - Vec3(float(engine().app().screen_width()), 0.f, 0.f);
  LeftLev = true;
  RightLev = false;
}

void CanvasManager::Right() {
  if (!Points) {
    log_warn("CanvasManager.Right: no level strip; the page stays");
    return;
  }
  if (!arrow_windows(Points->local_position().x).right) return;  // see Left
  NewPos = Points->position() + Vec3(float(engine().app().screen_width()), 0.f, 0.f);
  LeftLev = false;
  RightLev = true;
}

// ---------------------------------------------------------------------------------------------
// hide_open_level_locks: icons of open levels go; locked ones stay as the scene shows them.
void CanvasManager::hide_open_level_locks() {
  const PrefStore& prefs = prefs_of(engine());
  const int open = prefs.get_int("LevelLocks", 1);
  for (int k = 0; k < open && k < int(Locks.size()); ++k) hide(Locks[std::size_t(k)]);
  const int imp_open = prefs.get_int("ImpLevelLocks", 1);
  for (int k = 0; k < imp_open && k < int(ImpLocks.size()); ++k) hide(ImpLocks[std::size_t(k)]);
}

// ---------------------------------------------------------------------------------------------
// set_strip_start: the page of the Normal level last launched, nine levels a page. Both pages
// share the target. Past the last page the scene's target stands.
void CanvasManager::set_strip_start() {
  if (!Points) return;
  const int last = prefs_of(engine()).get_int("Levels", 0);
  const int width = engine().app().screen_width();
  const Vec3 at = Points->position();
  if (last <= 8)
    NewPos = at;
  else if (last <= 17)
    NewPos = Vec3(at.x - float(width), at.y, at.z);
  else if (last <= 26)
    NewPos = Vec3(at.x - float(2 * width), at.y, at.z);
}

// ---------------------------------------------------------------------------------------------
// step_page_arrows_and_slide: arrows show only while the strip rests on a sub-page, so a second
// press during a slide cannot happen; then one step of the slide toward NewPos.
void CanvasManager::step_page_arrows_and_slide() {
  if (!Points) return;
  const ArrowWindows arrows = arrow_windows(Points->local_position().x);
  if (LeftLevel) LeftLevel->set_active(arrows.left);
  if (RightLevel) RightLevel->set_active(arrows.right);

  const float t = RightLev ? kRightSlideFactor : kLeftSlideRate * engine().time().delta_time;
  Points->set_position(lerp(Points->position(), NewPos, t));
}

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

// switch_dashboard_to_full: the vehicle package's dashboard display joins the launch here.
void CanvasManager::switch_dashboard_to_full() {}

// arm_normal_clock: the star clock's box shows and the countdown's hides; the clock component's
// time setting (entry `level` of StageTime) joins here with the level clocks.
void CanvasManager::arm_normal_clock(int /*level*/) {
  show(entry(StarBox, 0));
  hide(entry(StarBox, 1));
}

// arm_impossible_clock: the countdown's box shows and the star clock's hides; the countdown's
// start time (entry `level` of StageTime) joins here with the level clocks.
void CanvasManager::arm_impossible_clock(int /*level*/) {
  hide(entry(StarBox, 0));
  show(entry(StarBox, 1));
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
