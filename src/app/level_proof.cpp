/*
 * Starts a chosen level through the same buttons a player presses, then lets the automatic driver
 * park the car. play_level_from_button makes the runtime, start_level_from_button writes the
 * progress and runs the taps as a script, and autopark supplies the outcome. Errors travel back as
 * text, and the drive is skipped if the start fails.
 */
#include "app/level_proof.h"

#include <sstream>

#include "app/runtime.h"
#include "app/script_runner.h"
#include "flow/canvas_manager.h"
#include "platform/prefs/pref_store.h"
#include "scenes/content.h"

namespace bl {

int proof_car_for_level(int level) {
  const GameContent& content = game_content();
  const int season = CanvasManager::season_of(level);
  int best = -1;
  for (int n = 0; n < int(content.cars.size()); ++n) {
    if (!CanvasManager::season_admits(season, n)) continue;
    const Vec3& s = content.cars[std::size_t(n)].size;
    const Vec3& b = best < 0 ? s : content.cars[std::size_t(best)].size;
    // The strict comparison keeps the earlier car on a tie: 2.0 by 4.5 and 1.8 by 5.0 both cover
    // 9.0, so the lower index stays. If no car is admitted, the result is car 0.
    if (best < 0 || s.x * s.z < b.x * b.z) best = n;
  }
  return best < 0 ? 0 : best;
}

bool start_level_from_button(GameRuntime& runtime, int level, bool impossible, int car, std::string& error) {
  // What a player who has bought the car and opened the level has in saved progress.
  PrefStore& prefs = runtime.prefs();
  prefs.set_int("Car" + std::to_string(car), 1);
  prefs.set_int("SelectedCar", car);
  // The lock value counts open levels while `level` is an index, so index 4 needs 5. All three
  // keys must be written before the start, so that the scenes are built with them in place.
  prefs.set_int(impossible ? "ImpLevelLocks" : "LevelLocks", level + 1);
  if (!runtime.start()) {
    error = "the game did not start";
    return false;
  }
  const std::string page = impossible ? "Canvas/ImpLevelPanel" : "Canvas/LevelPanel";
  std::ostringstream taps;
  taps << "seconds 2.3\nframes 1\n"
       << "press Canvas/MainPanel/PlayBtn\n"
       << "press Canvas/GaragePanel/CustomizeBtn/DriveBtn\n"
       << "press Canvas/ModePanel/" << (impossible ? "ImpossibleBtn" : "NormalBtn") << "\nframes 2\n";
  // One arrow tap per page before the wanted one, each with time to slide. If a page held 10
  // levels, index 23 would take two taps and then the button under Page2.
  for (int p = 0; p < level / kLevelsPerPage; ++p) taps << "press " << page << "/LeftLevel\nseconds 1.5\n";
  taps << "press " << page << "/Points/Page" << level / kLevelsPerPage << "/LevelBtn" << level << "\nframes 1\n";
  std::ostringstream out, err;
  ScriptRunner runner(runtime, out, err);
  std::istringstream script(taps.str());
  if (runner.run(script)) return true;
  error = runner.error();
  return false;
}

LevelPlay play_level_from_button(const std::filesystem::path& folder, int level, bool impossible, int car) {
  LevelPlay play;
  play.car = car;
  // A fixed rate of 60 fps and seed 1 keep repeated plays comparable.
  GameRuntime runtime({folder, 60, 1});
  if (!start_level_from_button(runtime, level, impossible, car, play.error)) return play;
  play.outcome = autopark(runtime);
  // NoLevel is exempt because there is then no started level to compare with.
  if (play.outcome.level != level && play.outcome.end != AutoparkOutcome::End::NoLevel)
    play.error = "level " + std::to_string(play.outcome.level + 1) + " started instead of " + std::to_string(level + 1);
  return play;
}

}  // namespace bl
