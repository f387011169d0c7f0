// LevelViews: the view the player picks for a level, cycled by the HUD's view button (and a key
// and a gamepad button): the follow view behind the car (the default, with its orbit), a high view
// over the car and the bay, and a low view from the front bumper. The choice is kept in saved
// progress ("CameraView", 0-2) and applies from the level's first frame.
//
// It works by giving the level camera another target: the camera keeps its own intro, glide and
// rates, and once the end-of-level view has become its target (a crash or parking) this component
// leaves it alone, so that view takes over from any chosen one.
#pragma once
#include "platform/core/component.h"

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

  void NextView();
  View view() const;  // the stored choice, a tampered value read as the follow view

  static const char* view_name(View v);

 protected:
  void update() override;

 private:
  void place_overhead(const Vantor_CarControllerV3& car);
  void place_bumper(const Vantor_CarControllerV3& car);
};

void register_level_view_operations();

}  // namespace bl
