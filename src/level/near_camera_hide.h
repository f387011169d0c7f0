// NearCameraHide: hides its object's drawing (its MeshRenderer, not the object) while the main
// camera is within `distance` of it, so a camera that glides through the guide arrow floating
// over the bay (the follow view behind a car that has rolled past it) does not fill the screen
// with the inside of its faces. The object stays active, so whatever shows or asks for it is
// unchanged; it is drawn again as soon as the camera has moved off.
#pragma once
#include "platform/core/component.h"

namespace bl {

class NearCameraHide final : public Component {
  BL_COMPONENT(NearCameraHide)
 public:
  float distance = 3.5f;  // metres from the object's middle to the camera

 protected:
  void late_update() override;
};

}  // namespace bl
