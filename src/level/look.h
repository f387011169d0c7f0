// look: remembers the player's car (tagged "Player") when it starts; empty when none is showing.
#pragma once
#include "platform/core/component.h"

namespace bl {

class look final : public Component {
  BL_COMPONENT(look)
 public:
  Object* Target = nullptr;

 protected:
  void start() override;
};

}  // namespace bl
