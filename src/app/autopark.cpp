/*
 * Lets an automatic driver play the running level and turns the way it ends into an outcome and a
 * line of text. Each frame must go before_frame, runtime step, after_frame: the first advances the
 * driver, the last reads the game's panels and clocks to see whether the level is over. Once
 * driving has begun, an ending goes through finish, which copies the driver's figures and releases
 * the seat. A session that cannot start is already ended when its constructor returns.
 */
#include "app/autopark.h"

#include <cstdio>

#include "app/runtime.h"
#include "app/script_registry.h"
#include "autodrive/auto_driver.h"
#include "autodrive/player_seat.h"
#include "autodrive/scene_problem.h"
#include "flow/canvas_manager.h"
#include "level/level_complete.h"
#include "level/star_calculator.h"
#include "level/time_manager.h"
#include "platform/core/object.h"
#include "platform/prefs/pref_store.h"
#include "platform/vehicle/vantor_car_controller_v3.h"
#include "scenes/content.h"

namespace bl {

namespace {

// The countdown sits in StarBox slot 1 and the star clock in slot 0. Both lookups return null for
// a missing or empty slot, so callers must test the result.
const TimeManager* countdown(const CanvasManager& menu) {
  return menu.StarBox.size() > 1 && menu.StarBox[1] ? menu.StarBox[1]->get<TimeManager>() : nullptr;
}
const StarCalculator* star_clock(const CanvasManager& menu) {
  return !menu.StarBox.empty() && menu.StarBox[0] ? menu.StarBox[0]->get<StarCalculator>() : nullptr;
}

// The countdown is turned into time used: a start of 60 with 42.5 left gives 17.5. A missing clock
// reads as 0.
float clock_seconds(const CanvasManager& menu, bool impossible) {
  if (impossible) {
    const TimeManager* t = countdown(menu);
    return t ? t->StartTime - t->CurrentTime : 0.f;
  }
  const StarCalculator* c = star_clock(menu);
  return c ? c->Timing : 0.f;
}

}  // namespace

// The driver is built from the seat, so the seat must be declared first; destruction then runs in
// reverse and the driver goes before it. The lambda holds the engine by reference, so the engine
// must outlive this object.
struct AutoparkSession::Driving {
  Driving(Engine& engine, autodrive::ParkingProblem problem, autodrive::PlanWait wait)
      : seat(engine, [&engine] { return autodrive::bay_holds_player_car(engine); }),
        driver(seat, std::move(problem), {}, {}, wait) {}
  autodrive::PlayerSeat seat;
  autodrive::AutoDriver driver;
};

AutoparkSession::AutoparkSession(GameRuntime& runtime, autodrive::PlanWait wait) : runtime_(&runtime) {
  Engine& engine = runtime.engine();
  autodrive::ParkingProblem problem;
  // On failure the reason is already in outcome_.why, the end keeps its NoLevel default and
  // driving_ stays null.
  if (!autodrive::problem_for_running_level(engine, problem, outcome_.why)) {
    ended_ = true;
    return;
  }
  outcome_.level = autodrive::running_level(engine);
  // Read once, so a later change of the setting does not switch clocks in mid-drive. An unset
  // value counts as Normal.
  outcome_.impossible = runtime.prefs().get_int("Mod", 0) == 1;
  outcome_.stage_time = game_content().levels[std::size_t(outcome_.level)].stage_time;
  driving_ = std::make_unique<Driving>(engine, std::move(problem), wait);
  // An absolute game time: a 60 s level begun at time 5 has its deadline at 5 + 120 + 10 = 135.
  deadline_ = engine.time().time + 2.0 * double(outcome_.stage_time) + 10.0;
}

// After finish has run, stop and release are called here a second time, so both must allow
// repeated calls.
AutoparkSession::~AutoparkSession() {
  if (!driving_) return;
  driving_->driver.stop();
  driving_->seat.release();
}

bool AutoparkSession::planning() const { return !ended_ && driving_ && driving_->driver.waiting_for_plan(); }
int AutoparkSession::plans_made() const { return driving_ ? driving_->driver.report().plans : 0; }

// Needs driving_ to be set. The report is a reference into the driver, so its figures are copied
// before the driver is stopped.
void AutoparkSession::finish(AutoparkOutcome::End end, std::string why) {
  outcome_.end = end;
  outcome_.why = std::move(why);
  const autodrive::AutoDriveReport& r = driving_->driver.report();
  outcome_.driven = r.driven;
  outcome_.gear_changes = r.lever_moves;
  outcome_.plans = r.plans;
  driving_->driver.stop();  // a plan in flight is of no use now
  driving_->seat.release();
  ended_ = true;
}

// The driver is told the last frame's game time: a window's frames vary, and a paused game's
// time stands still for the driver too.
void AutoparkSession::before_frame() {
  if (ended_) return;
  const GameTime& t = runtime_->engine().time();
  // Before the first frame there is no measured delta, so the runtime's frame time is used
  // instead.
  driving_->driver.step(t.frame_count > 0 ? t.delta_time : runtime_->frame_time());
}

// The first matching test decides the outcome. The game's own verdicts come before the driver
// giving up, a quit request and the deadline, so a car rated in the frame that passes the deadline
// still counts as parked.
void AutoparkSession::after_frame() {
  if (ended_) return;
  Engine& engine = runtime_->engine();
  const CanvasManager* menu = CanvasManager::instance;
  if (!menu || &menu->engine() != &engine) return finish(AutoparkOutcome::End::GaveUp, "the level was left");
  const Vantor_CarControllerV3* car = Vantor_CarControllerV3::active_player();
  if (car && showing(car->LevelFailedPanel)) return finish(AutoparkOutcome::End::Crashed);
  if (const TimeManager* t = countdown(*menu); outcome_.impossible && t && t->timed_out())
    return finish(AutoparkOutcome::End::TimedOut);
  const LevelComplete* done = menu->LevelCompletePanel ? menu->LevelCompletePanel->get<LevelComplete>() : nullptr;
  // A visible panel is not enough: the session goes on until the rating is above zero, so that the
  // stars are known when the outcome is filled.
  if (showing(menu->LevelCompletePanel) && done && done->rated_stars() > 0) {
    outcome_.stars = done->rated_stars();
    outcome_.clock = clock_seconds(*menu, outcome_.impossible);
    return finish(AutoparkOutcome::End::Parked);
  }
  const autodrive::AutoDriveReport& r = driving_->driver.report();
  // A driver that finished parked does not end the session; frames go on until the game shows its
  // result or a later test stops the wait.
  if (driving_->driver.finished() && !r.parked) return finish(AutoparkOutcome::End::GaveUp, r.why);
  if (runtime_->quit_requested()) return finish(AutoparkOutcome::End::GaveUp, "the game is quitting");
  if (engine.time().time > deadline_) return finish(AutoparkOutcome::End::TooLong, "the level did not end in time");
}

AutoparkOutcome autopark(GameRuntime& runtime) {
  AutoparkSession session(runtime);
  // A session that ended in its constructor skips the loop, so no frame is stepped and the NoLevel
  // outcome is returned.
  while (!session.ended()) {
    session.before_frame();
    runtime.step();
    session.after_frame();
  }
  return session.outcome();
}

// Levels are stored from 0 and printed from 1, so index 3 reads "level 4". Lines built in the
// buffer are cut at 255 characters, which a long reason can reach.
std::string describe(const AutoparkOutcome& o) {
  char line[256];
  const char* mode = o.impossible ? "Impossible" : "Normal";
  switch (o.end) {
    case AutoparkOutcome::End::Parked:
      std::snprintf(line, sizeof line, "parked level %d (%s) in %.1f s: %d star%s, %.1f m driven, %d gear changes",
                    o.level + 1, mode, double(o.clock), o.stars, o.stars == 1 ? "" : "s", double(o.driven),
                    o.gear_changes);
      return line;
    case AutoparkOutcome::End::Crashed:
      std::snprintf(line, sizeof line, "crashed in level %d (%s) after %.1f m", o.level + 1, mode, double(o.driven));
      return line;
    case AutoparkOutcome::End::TimedOut:
      std::snprintf(line, sizeof line, "ran out of time in level %d (%s)", o.level + 1, mode);
      return line;
    case AutoparkOutcome::End::GaveUp:
    case AutoparkOutcome::End::TooLong:
      std::snprintf(line, sizeof line, "could not park in level %d (%s): %s", o.level + 1, mode, o.why.c_str());
      return line;
    case AutoparkOutcome::End::NoLevel: return "could not park: " + o.why;
  }
  // Each enumerator returns above, so only a value outside the enum gets here.
  return o.why;
}

void register_autopark_script() {
  register_script_command("autopark", "autopark", [](ScriptCall& call) {
    if (!call.expect_count(0, 0)) return false;
    // The whole drive runs inside this call, stepping the runtime itself, so the script's next
    // command finds it over.
    const AutoparkOutcome outcome = autopark(call.runtime);
    if (!outcome.parked()) return call.fail(describe(outcome));
    call.out << "autopark: " << describe(outcome) << '\n';
    return true;
  });
}

}  // namespace bl
