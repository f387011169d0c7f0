/*
 * Finds the level on show through the menu controller, builds its problem from the content tables
 * and the active car's shape, then replaces the bay corners with the boxes found in the scene.
 * Both lookups reject objects of another engine, as the controller and the car are reached through
 * globals.
 */
#include "autodrive/scene_problem.h"

#include <cmath>

#include "autodrive/player_seat.h"
#include "flow/canvas_manager.h"
#include "level/get_trigger.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/box_collider.h"
#include "platform/vehicle/vantor_car_controller_v3.h"
#include "scenes/content.h"

namespace bl::autodrive {

int running_level(const Engine& engine) {
  const CanvasManager* menu = CanvasManager::instance;
  if (!menu || &menu->engine() != &engine) return -1;
  for (std::size_t k = 0; k < menu->Levels.size(); ++k)
    if (menu->Levels[k] && menu->Levels[k]->active_in_hierarchy()) return int(k);
  return -1;
}

bool problem_for_running_level(const Engine& engine, ParkingProblem& out, std::string& why) {
  const int level = running_level(engine);
  const GameContent& content = game_content();
  if (level < 0 || level >= int(content.levels.size())) {
    why = "no level is running";
    return false;
  }
  const Vantor_CarControllerV3* car = Vantor_CarControllerV3::active_player();
  if (!car || &car->engine() != &engine) {
    why = "the level has no car to drive";
    return false;
  }
  ParkingProblem p = problem_for_level(content.levels[std::size_t(level)], car_shape_of(*car), {0.05f, 0.05f});
  // The corner volumes where the scene put them, sized for this car.
  for (std::size_t k = 0; k < kBayCorners.size(); ++k) {
    const GetTrigger* corner = find_corner(engine, kBayCorners[k]);
    const BoxCollider* box = corner ? corner->object().get<BoxCollider>() : nullptr;
    // A corner without a box keeps the volume problem_for_level gave it.
    if (!box) continue;
    const Object& o = box->object();
    const Vec3 f = o.forward();
    const Vec3 size = box->size * o.local_scale();  // the bay itself is not scaled
    // Half extents, length first: the heading follows the box's local z, so size.z is the extent
    // along it. A box 0.4 by 0.6 (x by z) gives 0.3 and 0.2.
    p.corners[k] = {{o.position().x, o.position().z}, size.z * 0.5f, size.x * 0.5f, std::atan2(f.z, f.x)};
  }
  // `out` is written only here, so a failed call leaves it as it was.
  out = std::move(p);
  return true;
}

bool bay_holds_player_car(const Engine& engine) {
  for (std::string_view tag : kBayCorners)
    if (!corner_held(engine, tag)) return false;
  return true;
}

}  // namespace bl::autodrive
