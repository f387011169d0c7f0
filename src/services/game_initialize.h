// GameInitialize: starts the analytics service when it starts. It must start before the first
// level launch, since the service refuses events it gets before that.
#pragma once
#include "platform/core/component.h"

namespace bl {

class GameInitialize final : public Component {
  BL_COMPONENT(GameInitialize)

 protected:
  void start() override;
};

}  // namespace bl
