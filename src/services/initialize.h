// initialize: the boot scene's component. Keeps its object alive for the whole run, waits 2.2 s
// of game time and loads the scene after the boot scene in the build order. Its start runs once
// per run, so the main scene's reloads never bring the wait back.
#pragma once
#include "platform/core/component.h"

namespace bl {

class initialize final : public Component {
  BL_COMPONENT(initialize)
 public:
  static constexpr float kBootSeconds = 2.2f;

  Task wait();

 protected:
  void start() override;
};

}  // namespace bl
