// ViewFraming: keeps some of the showroom camera's viewpoints framing the car on show in the part
// of the screen that the garage's panels leave free, whatever the window's shape. Such a viewpoint
// keeps the direction it was given and is moved along it, and across it, so that the car's body
// (its box, turning with the turntable) lies in that free middle (free_middle.h) as near as it
// can. The camera's glide (Cam) does the rest, so a panel that opens or closes under a view eases
// the car into the room it leaves.
//
// The other viewpoints are left where the scene put them. Without a car on show, a screen or a
// free middle, nothing moves.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bl {

class ViewFraming final : public Component {
  BL_COMPONENT(ViewFraming)
 public:
  struct Framed {
    Object* view = nullptr;  // the viewpoint placed
    Quat turn;               // the way it looks
  };
  std::vector<Framed> Views;
  std::vector<Object*> Cars;   // the car on show is the active one; its child "Body" is framed
  std::vector<Object*> Parts;  // the garage's panels, bars and titles (while they show)
  float field_of_view = 50.f;  // the showroom camera's, degrees

  static constexpr float kMargin = 0.08f;   // of the free middle's size, kept on every side
  static constexpr float kNearest = 2.5f;   // metres from the car's middle
  static constexpr float kFarthest = 30.f;

 protected:
  void update() override;

 private:
  std::vector<Vec3> corners_;  // scratch, kept so a frame allocates nothing
};

}  // namespace bl
