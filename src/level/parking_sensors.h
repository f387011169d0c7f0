// ParkingSensors: how far the player car's bumpers are from the nearest obstacle ahead and behind,
// shown as a bar per bumper (green, then amber, then red as the gap closes) and heard as beeps
// that quicken as it closes, as a parking aid does.
//
// Each bumper casts three rays along the car (at its middle and near both corners) from the face
// of the car's box collider, at half its height. Triggers (the bay's corners) and objects tagged
// "Ignore" (the ground, the bay's markings) are passed through; the car's own body is never hit.
// A reading beyond `range` is no reading.
#pragma once
#include <optional>

#include "platform/core/component.h"

namespace bl {

class Image;
class Vantor_CarControllerV3;

class ParkingSensors final : public Component {
  BL_COMPONENT(ParkingSensors)
 public:
  static constexpr float kRange = 1.5f;  // m: nearer than this, a bar shows (green)
  static constexpr float kAmber = 0.8f;
  static constexpr float kRed = 0.3f;

  Image* FrontBar = nullptr;  // fill grows as the gap closes; hidden with no reading
  Image* RearBar = nullptr;
  bool beeps = true;          // only while a level runs

  // The latest readings, metres from each bumper; empty with nothing in range (or no car).
  std::optional<float> front() const { return front_; }
  std::optional<float> rear() const { return rear_; }

  // One bumper's reading against the physics world now; exposed for tests and the dump.
  static std::optional<float> measure(const Vantor_CarControllerV3& car, bool front_bumper);

 protected:
  void update() override;

 private:
  void show(Image* bar, std::optional<float> gap);
  void beep(std::optional<float> nearest);

  std::optional<float> front_, rear_;
  float since_beep_ = 0.f;
};

}  // namespace bl
