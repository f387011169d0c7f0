// SteeringWheel: an on-screen wheel that steers as it is turned with a drag, for touch screens
// where the arrows feel like keys. A finger (or the mouse) that goes down on the wheel turns it by
// the angle it sweeps round the wheel's centre, up to `max_angle` either way; let go, the wheel
// returns to the centre. Clockwise steers right. The wheel drives the named axis "Horizontal",
// which the car reads with its other controls, and writes it only while it is turned or coming
// back, so it never holds the axis against a gamepad or a script.
//
// `Marker` is a knob on the wheel's rim, moved round as the wheel turns (the drawing needs no
// rotated images).
#pragma once
#include <glm/vec2.hpp>

#include "platform/core/component.h"

namespace bl {

class SteeringWheel final : public Component {
  BL_COMPONENT(SteeringWheel)
 public:
  float max_angle = 135.f;     // degrees of wheel for full lock
  float return_rate = 540.f;   // degrees a second back to the centre once let go
  Object* Marker = nullptr;
  bool pointer_control = true;  // follow the primary pointer; a touch router drives it otherwise

  float angle() const { return angle_; }            // degrees, positive clockwise
  float steer() const { return angle_ / max_angle; }  // -1 .. 1
  bool grabbed() const { return grabbed_; }

  // A finger at screen point `p` (pixels, origin bottom left): grab takes it only inside the wheel.
  bool grab(glm::vec2 p);
  void drag(glm::vec2 p);
  void let_go();

 protected:
  void update() override;
  void on_disable() override;

 private:
  glm::vec2 centre() const;
  float radius() const;
  void place_marker();

  float angle_ = 0.f;
  float last_bearing_ = 0.f;
  bool grabbed_ = false;
  bool writing_ = false;  // the axis holds our value, to be given back at the centre
};

}  // namespace bl
