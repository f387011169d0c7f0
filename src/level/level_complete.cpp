/*
 * Turns the star gauge's fill into a star count and a coin reward, saves the reward, then plays
 * the result out on the panel. The start step does all the rating and saving; the delayed star
 * reveals and the per-frame coin count only display what it decided, so the save has been
 * attempted before either begins.
 */
#include "level/level_complete.h"

#include <span>

#include "flow/unlock_rule.h"
#include "level/star_calculator.h"
#include "platform/analytics/analytics.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/core/object.h"
#include "platform/core/saturating.h"
#include "platform/prefs/prefs_of.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bl {

namespace {
constexpr float kFirstStarDelay = 0.1f;
constexpr float kNextStarDelay = 0.5f;
}  // namespace

// Tested from the highest threshold down: a fill of 0.5 misses 0.64 but reaches 0.32, giving 2
// stars and so 500 coins.
int LevelComplete::stars_for_fill(float fill) {
  if (fill >= kThreeStarFill) return 3;
  if (fill >= kTwoStarFill) return 2;
  return 1;
}

int LevelComplete::reward_for_stars(int stars) { return stars >= 3 ? 1000 : stars == 2 ? 500 : 200; }

// ---------------------------------------------------------------------------------------------
void LevelComplete::start() {
  PrefStore& prefs = prefs_of(engine());
  if (Analytics* analytics = engine().service<Analytics>())
    analytics->progression(ProgressionStatus::Complete, "CareerLevelComplete", prefs.get_int("Levels", 0));

  float fill = 0.f;
  if (StarCalculator && StarCalculator->StarImage)
    fill = StarCalculator->StarImage->fill_amount();
  else
    log_warn("LevelComplete: no star gauge to rate the run; rating it as an empty gauge");
  stars_ = stars_for_fill(fill);
  Coins = reward_for_stars(stars_);
  // The reward and the level it opens are saved together as the panel opens: a game the phone
  // ends on this panel, before any of its buttons, has both at its next start.
  PrefWrite writes[2] = {PrefWrite::of_int("Coins", saturating_add(prefs.get_int("Coins", 0), Coins))};
  std::size_t count = 1;
  const int mode = prefs.get_int("Mod", 0);
  // The second slot joins the save only when the unlock rule fills it; otherwise count stays 1 and
  // the span leaves that slot out. Any mode other than 0 or 1 saves the coins alone.
  if ((mode == 0 || mode == 1) && unlock_write(prefs, mode == 1 ? kImpossibleKeys : kNormalKeys, writes[1])) ++count;
  if (!prefs.set_all(std::span<const PrefWrite>(writes, count)))
    log_warn("LevelComplete: the reward could not be saved");

  start_task(stars_ == 3 ? three() : stars_ == 2 ? two() : one());
  if (StarCalculator) StarCalculator->set_enabled(false);
}

void LevelComplete::update() {
  if (InitialCoins >= Coins) return;
  // Counting from 0, steps of 100 land exactly on each reward: 200 takes two frames, 1000 takes
  // ten.
  InitialCoins = saturating_add(InitialCoins, 100);
  if (text) {
    format_grouped(text_, InitialCoins);
    text->set_text(text_);
  }
}

// ---------------------------------------------------------------------------------------------
// The star reveals.
void LevelComplete::reveal(int star) {
  // An empty slot is skipped without shifting the timing of the others.
  if (Object* picture = Stars[std::size_t(star)]) picture->set_active(true);
}

Task LevelComplete::one() {
  co_await wait_seconds(kFirstStarDelay);
  reveal(0);
}

Task LevelComplete::two() {
  co_await wait_seconds(kFirstStarDelay);
  reveal(0);
  co_await wait_seconds(kNextStarDelay);
  reveal(1);
}

// The waits add up, so the stars are due about 0.1, 0.6 and 1.1 seconds after the task starts.
Task LevelComplete::three() {
  co_await wait_seconds(kFirstStarDelay);
  reveal(0);
  co_await wait_seconds(kNextStarDelay);
  reveal(1);
  co_await wait_seconds(kNextStarDelay);
  reveal(2);
}

}  // namespace bl
