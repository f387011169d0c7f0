// Reaches the orbit classes' private SetTarget, which scenes may bind but no game code calls.
#pragma once
#include "garage/mouse_orbit.h"
#include "garage/mouse_orbit1.h"

namespace bl {

struct OrbitTestAccess {
  static void SetTarget(Mouse_Orbit& orbit) { orbit.SetTarget(); }
  static void SetTarget(Mouse_Orbit1& orbit) { orbit.SetTarget(); }
};

}  // namespace bl
