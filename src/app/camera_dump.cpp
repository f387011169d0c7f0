/*
 * Reports the main camera and its view of the player's car as one section of the script dump. The
 * section is filled from the outside in: without a camera it is null, and without a car only "car"
 * is null. Position, projection and line of sight all refer to the same body centre, so the values
 * can be compared.
 */
#include "app/camera_dump.h"

#include <cmath>

#include "app/dump_numbers.h"
#include "app/script_registry.h"
#include "level/view_line.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"

namespace bl {

namespace {

nlohmann::json triple(const Vec3& v) { return {thousandths(v.x), thousandths(v.y), thousandths(v.z)}; }

// The player's car as the cameras look at it: its collider when one shows, else the car itself.
const Object* player_car(const Engine& engine) {
  if (const Object* collider = engine.find_with_tag("PlayerCol")) return collider;
  return engine.find_with_tag("Player");
}

void fill_camera(Engine& engine, nlohmann::json& section) {
  const Camera* camera = Camera::main(engine);
  if (!camera) {
    section = nullptr;
    return;
  }
  const Object& o = camera->object();
  section["object"] = o.path();
  section["position"] = triple(o.position());
  section["forward"] = triple(o.forward());
  const Object* car = player_car(engine);
  if (!car) {
    section["car"] = nullptr;
    return;
  }
  const Vec3 centre = car_body_centre(*car);
  const Vec3 at = camera->world_to_screen(centre);
  const AppServices& app = engine.app();
  // The depth test is needed because a point behind the camera can still project to on-screen
  // pixels. The screen's edges count as inside.
  const bool in_view = at.z > camera->near_clip_plane && at.x >= 0.f && at.y >= 0.f &&
                       at.x <= float(app.screen_width()) && at.y <= float(app.screen_height());
  nlohmann::json& c = section["car"];
  c["object"] = car->path();
  c["centre"] = triple(centre);
  c["screen"] = {thousandths(at.x), thousandths(at.y)};
  c["depth"] = thousandths(at.z);
  c["in_view"] = in_view;
  const PhysicsWorld* world = physics_of(engine);
  // Worked out even when the car is out of view; without a physics world it is false.
  c["occluded"] = world && line_blocked(*world, view_filter(*car), o.position(), centre);
}

}  // namespace

void register_camera_script() { register_dump_section("camera", fill_camera); }

}  // namespace bl
