// The boot scene: the object that boots the game (kept alive for the whole run) and the title
// shown for the boot wait.
//
//   Boot                 initialize, GameInitialize (kept alive: the analytics start runs once)
//   Ads                  AdsManager, AdViewScene, InterstitialAdScene, RewardedVideoAdScene (kept
//                        alive by AdsManager: the advertising object, once per run)
//   BootCanvas/Title     "Bayline", and a line saying it is getting ready
#pragma once
#include "platform/core/engine.h"

namespace bl {

inline constexpr const char* kBootSceneName = "Boot";

void build_boot_scene(Engine& engine);

}  // namespace bl
