// FaceTarget: after every per-frame step, turns its object to face the player's car (tagged
// "Player", looked up every frame), pitching up or down as well as turning, with the world's up as
// up. The turn is immediate. With no car showing, or the car on the object's own spot, the
// object keeps the rotation it has.
#pragma once
#include "platform/core/component.h"

namespace bl {

class FaceTarget final : public Component {
  BL_COMPONENT(FaceTarget)
 public:
  Object* Target = nullptr;  // overwritten every frame

 protected:
  void late_update() override;
};

}  // namespace bl
