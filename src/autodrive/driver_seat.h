// The driver's seat: what the automatic driver can see of its car and the controls it can work,
// which are the player's own. The game's seat (autodrive/player_seat.h) reads the active player
// car and works the input axes and the dashboard's gear lever.
#pragma once
#include "autodrive/path_tracker.h"

namespace bl::autodrive {

class DriverSeat {
 public:
  virtual ~DriverSeat() = default;
  // False when there is no car to drive.
  virtual bool read(CarReading& out) const = 0;
  // Holds the pedal and the steering at the command's values and moves the lever when it stands
  // elsewhere.
  virtual void press(const DriveCommand& command) = 0;
  // Lets go of the pedal and the steering.
  virtual void release() = 0;
  // What the bay shows: all four corners hold the car.
  virtual bool bay_holds_car() const = 0;
};

}  // namespace bl::autodrive
