// CarSound: the sound of the player's car, read from the car every frame rather than told by it,
// so the vehicle package knows nothing of sound. The engine's note follows its speed and throttle;
// a stopped engine is silent, except for the car on show in the showroom, which idles. The
// starter turns as the engine starts, a paused game is silent, the tyres squeal as they slide, every impact thuds with a
// power that follows its speed, and the gear lever clicks at each position.
#pragma once
#include "platform/core/component.h"

namespace bl {

class Audio;
class Vantor_CarControllerV3;

class CarSound final : public Component {
  BL_COMPONENT(CarSound)
 public:
  float idle_rpm = 850.f;           // the showroom's idle
  float full_thud_speed = 10.f;     // m/s: an impact this fast thuds at full power
  float squeal_start_speed = 1.5f;  // m/s of sideways slip where the squeal begins
  float squeal_full_speed = 5.f;    // ... and where it is at its loudest

  // The engine's firing rate at `rpm`: a four-stroke four-cylinder fires twice a revolution.
  static float firing_hz(float rpm) { return rpm / 30.f; }
  // The thud's gain for an impact speed: its power (gain squared) grows in step with the speed.
  float thud_gain(float impact_speed) const;

 protected:
  void late_update() override;
  void on_disable() override;

 private:
  void follow(Audio& audio, Vantor_CarControllerV3& car);
  float slide_speed(const Vantor_CarControllerV3& car) const;
  bool showroom_showing() const;

  const Vantor_CarControllerV3* car_ = nullptr;  // the car the events below were last read from
  int impacts_ = 0;
  int lever_ = 0;  // 1 forward, -1 reverse, 2 park
  bool running_ = false;
};

}  // namespace bl
