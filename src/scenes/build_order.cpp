/*
 * Lists the game's scenes, boot before main, each name with its builder.
 */
#include "scenes/build_order.h"

#include "scenes/boot_scene.h"
#include "scenes/main_scene.h"

namespace bl {

std::vector<SceneDef> game_build_order() {
  return {{kBootSceneName, build_boot_scene}, {kMainSceneName, build_main_scene}};
}

}  // namespace bl
