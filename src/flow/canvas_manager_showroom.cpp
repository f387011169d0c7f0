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
// Buy: the coin purchase of the car on show. A refused purchase writes nothing. The coins and the
// car are saved as one, so a full disk cannot take the coins and keep the car; a purchase the store
// could not save is refused like one the player cannot afford. The button shows only for a car not
// owned, but two presses can come in one frame (two fingers, a finger and a key): a car already
// owned is never paid for again.
void CanvasManager::Buy() {
  if (!in_table(CarPrice.size(), i)) {
    log_warn("CanvasManager.Buy: car %d has no price (%zu prices); nothing is bought", i, CarPrice.size());
    return;
  }
  PrefStore& prefs = prefs_of(engine());
  if (prefs.get_int(car_key_.make("Car", i), 0) == 1) return;
  const int price = CarPrice[std::size_t(i)];
  const int coins = prefs.get_int("Coins", 0);
  if (coins < price) {
    show(CoinsError);
    return;
  }
  const PrefWrite purchase[] = {PrefWrite::of_int("Coins", coins - price), PrefWrite::of_int(car_key_.make("Car", i), 1)};
  if (!prefs.set_all(purchase)) show(CoinsError);
}

// ---------------------------------------------------------------------------------------------
// Classes: the class marker of the car on show. A car past the class tabs lights its own class's
// marker when the scene gives the cars' classes (or the tab of the last car shown would stay lit
// over a car of another class), and keeps the last marker otherwise.
// Each marker is set once to its final state, so no marker blinks off and on within a frame.
void CanvasManager::Classes() {
  int marker = i <= 0 ? 0 : i;
  if (i >= 5) {
    if (i >= int(CarClass.size())) return;
    marker = CarClass[std::size_t(i)];
    if (marker < 0 || marker >= int(ClassesObject.size())) return;
  }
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
// step_season_locks: a season's icon goes on both pages once the player owns a car that season
// admits, by the launch's own rule, so the icon says what tapping one of its levels would do.
// Entry 0 is the first season, which car 0 (always owned) plays. Icons are only hidden here; a
// reload brings back the scene's state.
void CanvasManager::step_season_locks() {
  if (Cars.size() < 2) return;
  for (int season = 1; season < kSeasonCount; ++season) {
    bool open = false;
    for (int n = 0; n < int(Cars.size()) && !open; ++n) open = season_admits(season, n) && owns_car(n);
    if (!open) continue;
    for (const std::vector<Object*>* icons : {&SeasonLocks, &ImpSeasonLocks}) hide(entry(*icons, season));
  }
}

bool CanvasManager::owns_car(int n) { return prefs_of(engine()).get_int(car_key_.make("Car", n), 0) == 1; }

void CanvasManager::hide_all_cars() { hide_all(Cars); }

}  // namespace bl
