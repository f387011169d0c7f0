// The seat in the game: the active player car of one engine, driven through the named axes
// "Vertical" (gas up, brake down) and "Horizontal" (steering) as a script or an on-screen control
// holds them, and the dashboard's gear lever, moved as a finger moves it (its scroll bar's value,
// which tells the lever's own listener). Whether the bay holds the car is asked of `bay_check`,
// which the game answers from the bay's corner triggers.
#pragma once
#include <functional>

#include "autodrive/driver_seat.h"

namespace bl {
class Engine;
class Vantor_CarControllerV3;
}

namespace bl::autodrive {

class PlayerSeat final : public DriverSeat {
 public:
  PlayerSeat(Engine& engine, std::function<bool()> bay_check);

  bool read(CarReading& out) const override;
  void press(const DriveCommand& command) override;
  void release() override;
  bool bay_holds_car() const override { return bay_check_ && bay_check_(); }

  // The car this seat drives, or null.
  Vantor_CarControllerV3* car() const;

 private:
  Engine* engine_;
  std::function<bool()> bay_check_;
};

// The footprint and steering of a built car (platform/vehicle/vehicle_builder.h): its body box
// (the collider on its child "Collider" or "PlayerCol"), its wheels and its steering mechanics.
CarShape car_shape_of(const Vantor_CarControllerV3& car);

// The car's pose on the ground, its centre and heading.
Pose2 ground_pose_of(const Vantor_CarControllerV3& car);

}  // namespace bl::autodrive
