// ViewFraming: keeps some of the showroom camera's viewpoints framing the car on show in the part
// of the screen that the interface leaves free, whatever the window's shape. Such a viewpoint
// keeps the direction it was given and is moved along it, and across it, so that the car's body
// (its box, turning with the turntable) lies in that free middle (free_middle.h), centred and as
// near as it can, inside the showroom's wall. The camera's glide (Cam) does the rest, so a panel
// that opens or closes under a view eases the car into the room it leaves.
//
// A margin is kept round the car; where the room is so short that the car would only fit in it
// from beyond the wall (a dense phone's grown buttons), the margin gives way first.
//
// The other viewpoints are left where the scene put them. Without a car on show, a screen or a
// free middle, nothing moves; nor while none of the parts shows, so a view whose screen has gone
// keeps where it was framed for that screen, and is not pulled in on the car behind the next one.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/hit_test.h"

namespace bl {

struct ScreenLens;

class ViewFraming final : public Component {
  BL_COMPONENT(ViewFraming)
 public:
  struct Framed {
    Object* view = nullptr;  // the viewpoint placed
    Quat turn;               // the way it looks
  };
  std::vector<Framed> Views;
  std::vector<Object*> Cars;   // the car on show is the active one; its child "Body" is framed
  std::vector<Object*> Parts;  // the panels, bars, buttons and titles round it (while they show)
  float field_of_view = 50.f;  // the showroom camera's, degrees
  Object* Stage = nullptr;     // the middle of the room the views stay in (none: anywhere)
  float wall = 0.f;            // metres from the stage's middle, on the ground, a view keeps within

  static constexpr float kMargin = 0.08f;   // of the free middle's size, kept on every side
  static constexpr float kNearest = 2.5f;   // metres from the car's middle
  static constexpr float kFarthest = 30.f;

 protected:
  void update() override;

 private:
  bool fit(const ScreenLens& lens, const ScreenRect& free, float margin, const Vec3& aim, Vec3& eye) const;
  float reach(const Vec3& from, const Vec3& back) const;
  std::vector<Vec3> corners_;  // scratch, kept so a frame allocates nothing
};

}  // namespace bl
