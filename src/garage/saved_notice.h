// SavedNotice: a short "Saved" under the garage's title after a Select, so a player knows the
// look is kept (Select changes nothing on screen: the car already wears the preview). It shows for
// `seconds` of real time, so a paused or slowed game does not keep it up, and a second Select
// while it shows starts it again.
#pragma once
#include "platform/core/component.h"

namespace bl {

class SavedNotice final : public Component {
  BL_COMPONENT(SavedNotice)
 public:
  Object* Notice = nullptr;
  float seconds = 1.5f;

  void Show();

 protected:
  void update() override;

 private:
  float left_ = 0.f;
};

}  // namespace bl
