// Mouse_Orbit: swings its object around its parent by drag input. The level camera's follow
// anchor (tagged "PlayerCam") carries one, which the level camera switches on once it has
// settled; the garage uses it on orbit pivots.
//
// The accumulated yaw `x` and pitch `y` (degrees) place the object at `distance` behind the
// parent's origin, turned by that pitch and yaw; the object's own orientation is left alone. The
// drag gain is per frame, not per second (a drag reading of 1 turns xSpeed x 0.02 degrees each
// frame whatever the frame rate), and the wheel steps `distance` by 1 per frame it turns, within
// [minDistance, maxDistance]. By default the range has no ends: past 0 the object swings to the
// other side of its parent. Nothing moves while `target` is empty. A rigid body on the object has
// its rotation frozen at start.
#pragma once
#include <limits>

#include "platform/core/component.h"

namespace bl {

struct OrbitTestAccess;

class Mouse_Orbit final : public Component {
  BL_COMPONENT(Mouse_Orbit)
 public:
  Object* target = nullptr;
  float distance = 10.f;
  float xSpeed = 250.f;
  float ySpeed = 120.f;
  float yMinLimit = -20.f;
  float yMaxLimit = 80.f;
  // The wheel's range; a scene that orbits a car sets one so the view never passes through it.
  // With the nearest above the farthest, the nearest wins.
  float minDistance = std::numeric_limits<float>::lowest();
  float maxDistance = std::numeric_limits<float>::max();

  // Wraps a full turn off (below -360 or above 360), then clamps to [min, max]. With min above
  // max the result is min for angles below min and max for the rest, never undefined.
  static float ClampAngle(float angle, float min, float max);

 protected:
  void start() override;
  void late_update() override;

 private:
  friend struct OrbitTestAccess;
  // Orbit the player's car, and after 0.2 s switch off the orbit of the pivot (tagged "Pivot").
  // Kept for scenes that bind it; no game code calls it.
  void SetTarget();

  float x = 0.f;
  float y = 0.f;
};

// The drag gain's fixed step of both orbit classes: a drag reading of 1 turns (or moves) this
// fraction of the speed each frame.
inline constexpr float kOrbitDragStep = 0.02f;

// The pause that SetTarget of both orbit classes waits before switching the pivot's orbit off.
inline constexpr float kPivotOffDelay = 0.2f;

// Both orbits place their object by hand, so a rigid body on it must not also turn it: its
// rotation is frozen (position freezes it already has are kept).
void freeze_body_rotation(Object& object);

// The shared part of both SetTargets: `self`'s Mouse_Orbit (if any) orbits the object tagged
// "Player" (if any), and a task of `owner` switches off the pivot's Mouse_Orbit after the delay.
void orbit_player_and_release_pivot(Component& owner);

}  // namespace bl
