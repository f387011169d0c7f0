#include "scenes/build_order.h"

namespace bl {

// Filled in as the scenes are built; an empty order is a runner error, reported there.
std::vector<SceneDef> game_build_order() { return {}; }

}  // namespace bl
