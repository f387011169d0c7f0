#include "level/game_end.h"

#include "level/end_of_level_view.h"
#include "level/level_panels.h"
#include "platform/analytics/analytics.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/rigid_body.h"

namespace bl {

void GameEnd::on_collision_enter(const Collision& collision) {
  // After the level has ended (parked, or out of time) a bump is no failure and shows nothing.
  if (other_end_panel_showing(engine(), LevelFailedPanel)) {
    log_info("crash: %s was hit after the level ended", object().name().c_str());
    return;
  }
  if (Analytics* analytics = engine().service<Analytics>())
    analytics->progression(ProgressionStatus::Fail, "LevelFail");
  log_info("crash: %s was hit by %s", object().name().c_str(), collision.other ? collision.other->name().c_str() : "?");
  turn_to_end_of_level_view();
  if (RigidBody* body = object().get<RigidBody>()) body->set_constraints(Constraints::FreezeAll);
  if (LevelFailedPanel) LevelFailedPanel->set_active(true);
}

}  // namespace bl
