// The menu's and the levels' requests to the advertising controller. The controller (AdsManager)
// installs the hooks when it starts and removes them when it is destroyed; while no controller
// exists a request is skipped, and nothing the controller does is reported back.
#pragma once

namespace bl {

struct AdHooks {
  static inline void (*interstitial)() = nullptr;  // AdsManager.GameOver
  static inline void (*rewarded)() = nullptr;      // AdsManager.ShowRewarded
};

// The interstitial request: the last step of most menu and level transitions.
void request_interstitial();
// The rewarded video offered by the skip button.
void request_rewarded();

}  // namespace bl
