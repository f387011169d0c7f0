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

bool showing(const Object* o) { return o && o->active_in_hierarchy(); }

const TimeManager* countdown(const CanvasManager& menu) {
  return menu.StarBox.size() > 1 && menu.StarBox[1] ? menu.StarBox[1]->get<TimeManager>() : nullptr;
}
const StarCalculator* star_clock(const CanvasManager& menu) {
  return !menu.StarBox.empty() && menu.StarBox[0] ? menu.StarBox[0]->get<StarCalculator>() : nullptr;
}

float clock_seconds(const CanvasManager& menu, bool impossible) {
  if (impossible) {
    const TimeManager* t = countdown(menu);
    return t ? t->StartTime - t->CurrentTime : 0.f;
  }
  const StarCalculator* c = star_clock(menu);
  return c ? c->Timing : 0.f;
}

}  // namespace

AutoparkOutcome autopark(GameRuntime& runtime) {
  AutoparkOutcome out;
  Engine& engine = runtime.engine();
  autodrive::ParkingProblem problem;
  if (!autodrive::problem_for_running_level(engine, problem, out.why)) return out;
  out.level = autodrive::running_level(engine);
  out.impossible = runtime.prefs().get_int("Mod", 0) == 1;
  out.stage_time = game_content().levels[std::size_t(out.level)].stage_time;

  autodrive::PlayerSeat seat(engine, [&engine] { return autodrive::bay_holds_player_car(engine); });
  autodrive::AutoDriver driver(seat, std::move(problem));
  const long long limit = (long long)((2.f * float(out.stage_time) + 10.f) / runtime.frame_time());
  out.end = AutoparkOutcome::End::TooLong;
  out.why = "the level did not end in time";
  for (long long frame = 0; frame < limit && !runtime.quit_requested(); ++frame) {
    driver.step(runtime.frame_time());
    runtime.step();
    const CanvasManager* menu = CanvasManager::instance;
    if (!menu || &menu->engine() != &engine) {
      out.end = AutoparkOutcome::End::GaveUp;
      out.why = "the level was left";
      break;
    }
    const Vantor_CarControllerV3* car = Vantor_CarControllerV3::active_player();
    const LevelComplete* done = menu->LevelCompletePanel ? menu->LevelCompletePanel->get<LevelComplete>() : nullptr;
    if (car && showing(car->LevelFailedPanel)) {
      out.end = AutoparkOutcome::End::Crashed;
      out.why.clear();
      break;
    }
    if (const TimeManager* t = countdown(*menu); out.impossible && t && t->timed_out()) {
      out.end = AutoparkOutcome::End::TimedOut;
      out.why.clear();
      break;
    }
    if (showing(menu->LevelCompletePanel) && done && done->rated_stars() > 0) {
      out.end = AutoparkOutcome::End::Parked;
      out.why.clear();
      out.stars = done->rated_stars();
      out.clock = clock_seconds(*menu, out.impossible);
      break;
    }
    if (driver.finished() && !driver.report().parked) {
      out.end = AutoparkOutcome::End::GaveUp;
      out.why = driver.report().why;
      break;
    }
  }
  seat.release();
  const autodrive::AutoDriveReport& r = driver.report();
  out.driven = r.driven;
  out.gear_changes = r.lever_moves;
  out.plans = r.plans;
  return out;
}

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
  return o.why;
}

void register_autopark_script() {
  register_script_command("autopark", "autopark", [](ScriptCall& call) {
    if (!call.expect_count(0, 0)) return false;
    const AutoparkOutcome outcome = autopark(call.runtime);
    if (!outcome.parked()) return call.fail(describe(outcome));
    call.out << "autopark: " << describe(outcome) << '\n';
    return true;
  });
}

}  // namespace bl
