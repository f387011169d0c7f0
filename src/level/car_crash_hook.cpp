/*
 * Turns a car's collision into a failed level: two early returns filter out hits, and no state is
 * kept here between calls.
 */
#include "level/car_crash_hook.h"

#include "flow/ad_requests.h"
#include "level/end_of_level_view.h"
#include "level/level_panels.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vantor_car_controller_v3.h"

namespace bl {

void car_crash_hook(Vantor_CarControllerV3& car, const Collision& collision) {
  const Object* hit = collision.other;
  log_info("car %s hit %s", car.object().name().c_str(), hit ? hit->name().c_str() : "?");
  // A collision with no object skips this test, so it can still fail the level.
  if (hit && hit->tag() == "Ignore") return;
  // A bump after the level has ended (parked, or out of time) ends nothing more.
  if (other_end_panel_showing(car.engine(), car.LevelFailedPanel)) return;
  turn_to_end_of_level_view();
  if (RigidBody* body = car.rigid_body()) body->set_constraints(Constraints::FreezeAll);
  if (car.LevelFailedPanel) car.LevelFailedPanel->set_active(true);
  request_interstitial();
}

// The hook is one static pointer, so installing again only stores the same address.
void install_car_crash_hook() { Vantor_CarControllerV3::collision_hook = &car_crash_hook; }

}  // namespace bl
