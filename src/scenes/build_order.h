// The game's scenes in build order: the boot scene first, the main scene second.
#pragma once
#include <vector>

#include "platform/core/engine.h"

namespace bl {

std::vector<SceneDef> game_build_order();

}  // namespace bl
