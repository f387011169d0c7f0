// Mouse_Orbit1: the garage's straight-line variant of Mouse_Orbit, with the same fields. The drag
// input moves its object along a line rather than around a circle: the local position is
// (distance, -y, x), with no pitch limit and no need of a `target`. A slider spins it about its
// own z axis. A rigid body on the object has its rotation frozen at start.
#pragma once
#include "garage/mouse_orbit.h"
#include "platform/core/component.h"

namespace bl {

class Slider;

class Mouse_Orbit1 final : public Component {
  BL_COMPONENT(Mouse_Orbit1)
 public:
  Object* target = nullptr;
  float distance = 10.f;
  float xSpeed = 250.f;
  float ySpeed = 120.f;
  float yMinLimit = -20.f;
  float yMaxLimit = 80.f;

  static float ClampAngle(float angle, float min, float max) { return Mouse_Orbit::ClampAngle(angle, min, max); }

  // Spins the object about its own z axis by -(value x 360 x frame time) degrees, once per call.
  void Rotation(const Slider& slider);
  void Rotation(float slider_value);

 protected:
  void start() override;
  void late_update() override;

 private:
  friend struct OrbitTestAccess;
  // As Mouse_Orbit's: the Mouse_Orbit on this object orbits the player's car, and the pivot's
  // orbit goes off after 0.2 s. Kept for scenes that bind it; no game code calls it.
  void SetTarget();

  float x = 0.f;
  float y = 0.f;
};

// Makes every change of `slider`'s value call `orbit`'s Rotation with the new value, as long as
// the orbit's object lives and the component is active and enabled.
void connect_rotation_slider(Slider& slider, Mouse_Orbit1& orbit);

}  // namespace bl
