// ClosePanel: the close button of a notice the game opens but never closes itself (the
// not-enough-coins panel, the cross-promotion popup). Its one operation hides `Panel`; put it on
// the close button and bind the button to "ClosePanel.Close". The season car-choice panels close
// through CanvasManager.CloseCarChoice instead, which also keeps a menu on screen.
#pragma once
#include "platform/core/component.h"

namespace bl {

class ClosePanel final : public Component {
  BL_COMPONENT(ClosePanel)
 public:
  Object* Panel = nullptr;  // the panel this button closes (scene)

  // Hides Panel; nothing to close (no Panel set) is a scene fault, logged once.
  void Close();
};

}  // namespace bl
