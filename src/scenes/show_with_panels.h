// ShowWithPanels: draws its object's mesh only while one of `Panels` is open, and hides it
// otherwise, without deactivating the object, whose other components (the picture loader on the
// picture board) must run from the scene's start.
#pragma once
#include <vector>

#include "platform/core/component.h"

namespace bl {

class ShowWithPanels final : public Component {
  BL_COMPONENT(ShowWithPanels)
 public:
  std::vector<Object*> Panels;  // scene

  void update() override;
};

}  // namespace bl
