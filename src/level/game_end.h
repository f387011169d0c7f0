// GameEnd: the crash detector on an obstacle the car can hit (walls, cones, pillars, parked
// cars). Every collision its object receives, whatever hit it, fails the level: the analytics
// event "LevelFail" (no score), the name of what hit it to the device log, the level camera's
// end-of-level view, its own body frozen on every axis, and LevelFailedPanel shown. It asks for
// no advert; the car's own crash hook does that (car_crash_hook.h).
//
// A repeated collision repeats all of it, a second "LevelFail" included. Obstacles are static
// bodies, so resting on the ground never counts as a collision: only a moving body (the car)
// can set one off.
#pragma once
#include "platform/core/component.h"

namespace bl {

class GameEnd final : public Component {
  BL_COMPONENT(GameEnd)
 public:
  Object* LevelFailedPanel = nullptr;

  void on_collision_enter(const Collision& collision) override;
};

}  // namespace bl
