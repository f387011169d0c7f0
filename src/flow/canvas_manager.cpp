#include "flow/canvas_manager.h"
#include "flow/canvas_manager_tables.h"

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

using namespace canvas;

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
// step_page_arrow_lookups: the arrows of the page on show. A tag lookup finds only a showing
// arrow, and the arrows step hides them while the strip slides; so an arrow of the page on show
// that was hidden when its page closed cannot be found again by tag, and the reference would stay
// on the other page's arrow: the page would then never show that arrow again, and a strip moved
// to its last sub-page would have none at all. When the tag finds nothing, the page on show is
// searched for its own hidden arrow; with no page showing, the previous reference stays.
namespace {
Object* tagged_in(Object* root, std::string_view tag) {
  if (!root) return nullptr;
  if (root->tag() == tag) return root;
  for (Object* child : root->children())
    if (Object* found = tagged_in(child, tag)) return found;
  return nullptr;
}
}  // namespace

void CanvasManager::step_page_arrow_lookups() {
  Object* page = showing(LevelPanel) ? LevelPanel : showing(ImpLevelPanel) ? ImpLevelPanel : nullptr;
  if (Object* left = engine().find_with_tag("LeftLevel")) LeftLevel = left;
  else if (Object* own = tagged_in(page, "LeftLevel")) LeftLevel = own;
  if (Object* right = engine().find_with_tag("RightLevel")) RightLevel = right;
  else if (Object* own = tagged_in(page, "RightLevel")) RightLevel = own;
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
// Ok: a season car-choice panel's confirm button; back to the showroom with car k on show. The
// back button shows as it does whenever the garage is open: after a restart's relaunch opened the
// panel there was none, and the garage would have had no way out.
void CanvasManager::Ok(int k) {
  if (!in_table(Cars.size(), k)) {
    log_warn("CanvasManager.Ok: car %d is not in the showroom (%zu cars); nothing changes", k, Cars.size());
    return;
  }
  show(BackBtn);
  hide(LevelPanel);
  show(GaragePanel);
  hide_all(SeasonCarSelectPanel);
  hide_all_cars();
  i = k;
  request_interstitial();
}

// ---------------------------------------------------------------------------------------------
// CloseCarChoice: a season car-choice panel's close button. The panel goes and the screen keeps a
// menu: the level page it was opened over, or, when a restart's relaunch opened it with no page
// beneath, the main menu.
void CanvasManager::CloseCarChoice() {
  hide_all(SeasonCarSelectPanel);
  if (!showing(LevelPanel) && !showing(ImpLevelPanel)) show(MainPanel);
}

// ---------------------------------------------------------------------------------------------
// Back: one step up the menu tree, from the deepest panel that is showing. An open car-choice
// panel closes too: left open, it would follow the player up the tree and take the taps of every
// menu beneath it.
void CanvasManager::Back() {
  hide_all(SeasonCarSelectPanel);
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
      // The title view, where the car stands beside the menu's buttons and not behind them.
      if (Cam::instance) Cam::instance->SetTarget(0);
    }
    hide(BackBtn);
  }
}

void CanvasManager::OpenUrl(const std::string& s) { engine().app().open_url(s); }

void CanvasManager::Exit() { engine().app().quit(); }

void CanvasManager::Skip() { request_rewarded(); }

}  // namespace bl
