// LevelViews: the view the player picks for a level, cycled by the HUD's view button (and a key
// and a gamepad button): the follow view behind the car (the default, with its orbit), a high view
// over the car and the bay, and a low view from the front bumper. The choice is kept in saved
// progress ("CameraView", 0-2) and applies from the level's first frame.
//
// The view from above keeps the lot's own north up the screen (it never turns with the car) and
// puts the car, and the bay once it is near, in the middle of the screen that the HUD leaves free
// (free_middle.h), as near as that allows. The bumper view keeps the line from the car's body to
// its eye clear, as the follow view does (follow_clearance.h): against a wall it draws back over
// the bonnet rather than looking out through the wall.
//
// It works by giving the level camera another target: the camera keeps its own intro, glide and
// rates, and once the end-of-level view has become its target (a crash or parking) this component
// leaves it alone, so that view takes over from any chosen one.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bl {

class Text;
class Vantor_CarControllerV3;

class LevelViews final : public Component {
  BL_COMPONENT(LevelViews)
 public:
  enum View { Follow = 0, Overhead = 1, Bumper = 2, kViewCount = 3 };

  Object* OverheadAnchor = nullptr;  // placed every frame over the car and the bay
  Object* BumperAnchor = nullptr;    // placed every frame at the front bumper
  Text* ViewLabel = nullptr;         // the view button's label
  std::vector<Object*> Hud;          // the HUD's parts the view from above keeps the car clear of

  static constexpr float kOverheadPitch = 66.f;   // degrees down from level
  static constexpr float kRoomAroundCar = 2.5f;   // metres of lot framed on every side of the car
  static constexpr float kBayNear = 8.f;          // metres: a bay this near is framed whole,
  static constexpr float kBayFar = 20.f;          // and one this far not at all
  static constexpr float kOverheadNearest = 10.f;  // metres from the framed point, at least
  static constexpr float kOverheadFarthest = 60.f;
  static constexpr float kBumperRoom = 0.2f;      // metres kept between the bumper's eye and a wall

  void NextView();
  View view() const;  // the stored choice, a tampered value read as the follow view

  static const char* view_name(View v);

 protected:
  void update() override;

 private:
  void place_overhead(const Vantor_CarControllerV3& car);
  void place_bumper(const Vantor_CarControllerV3& car);

  std::vector<Vec3> framed_;  // scratch of place_overhead, kept so a frame allocates nothing
};

void register_level_view_operations();

}  // namespace bl
