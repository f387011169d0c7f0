// Level play on the real main scene: a level launched from its page the way a player reaches it,
// the car moved by script lines (the gear lever, the pedals, or placed where a case needs it) and
// points of a level's bay in world space, from the content the scene was built from.
#pragma once
#include "game_fixture.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "level/camera_controller.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vantor_car_controller_v3.h"

namespace bl::test {

inline const std::string kCompletePanel = "Canvas/LevelCompletePanel";
inline const std::string kCrashPanel = "Canvas/LevelFailedPanel";
inline const std::string kTimeOutPanel = "Canvas/Hud/StarBox/StarBox1/FailPanel";
inline const std::string kPausePanel = "Canvas/PausePanel";
inline const std::string kStarClock = "Canvas/Hud/StarBox/StarBox0";
inline const std::string kCountdown = "Canvas/Hud/StarBox/StarBox1";

// Through the showroom and the mode panel to a launched level (the level button's operation is
// called directly, so a level the unlock count still hides can be played too).
inline std::string launch_level(Game& game, int level, bool impossible = false) {
  return game.script(std::string("call CanvasManager.Play\ncall CanvasManager.CarSelect\n") +
                     (impossible ? "call CanvasManager.SetImpMode\n" : "call CanvasManager.SetMode\n") +
                     "frames 1\ncall CanvasManager." + (impossible ? "SetImpossibleLevel " : "SetLevel ") +
                     std::to_string(level) + "\nframes 1\n");
}

// Launch, then the level camera's 2 s intro, after which the engine runs and the lever moves.
inline std::string launch_and_start(Game& game, int level, bool impossible = false) {
  std::string error = launch_level(game, level, impossible);
  if (error.empty()) error = game.script("seconds 2.1\n");
  return error;
}

inline std::string car_path(Game& game) { return "Showroom/Car" + std::to_string(game.prefs().get_int("SelectedCar", 0)); }

inline Vantor_CarControllerV3& car_of(Game& game) {
  return *game.engine().find_path(car_path(game))->get<Vantor_CarControllerV3>();
}

// A `place` line for the car at (across, along) metres from the middle of level `level`'s bay, in
// the bay's own axes, facing along the bay (turned by `extra_yaw` degrees more).
inline std::string place_in_bay(Game& game, int level, float across, float along, float extra_yaw = 0.f) {
  const LevelDef& def = game_content().levels[std::size_t(level)];
  const float a = glm::radians(def.bay.yaw);
  const float x = def.bay.position.x + across * std::cos(a) + along * std::sin(a);
  const float z = def.bay.position.z - across * std::sin(a) + along * std::cos(a);
  char line[160];
  std::snprintf(line, sizeof line, "place %s %.4f 0 %.4f %.4f\n", car_path(game).c_str(), double(x), double(z),
                double(def.bay.yaw + extra_yaw));
  return line;
}

inline int lever_position(Game& game) {
  const nlohmann::json level = game.dump()["level"];
  return level.contains("lever") ? level["lever"].get<int>() : -1;
}

}  // namespace bl::test
