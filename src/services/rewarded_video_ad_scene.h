// RewardedVideoAdScene: owns the ad network's rewarded video: loads it, shows it on request and
// then runs the next-level step at once (the skip), and loads a new one after every close or
// failure. Lives on the kept-alive "Ads" object.
//
//   Loading --loaded--> Loaded --ShowRewardedVideo--> Showing --closed--> Loading (a new ad object)
//   Loading --failed--> Loading (a new ad object)
//
// A failed load is retried for as long as the failures come, each time with a new ad object. The
// new object is made at once, but its load starts after a short delay that doubles with each
// failure in a row, from 0.5 s up to 8 s (platform/ads/ad_retry.h), so a network that refuses at
// once is not asked sixty times a second. The first successful load resets the delay.
#pragma once
#include <memory>

#include "platform/ads/ad_network.h"
#include "platform/core/component.h"

namespace bl {

class RewardedVideoAdScene final : public Component {
  BL_COMPONENT(RewardedVideoAdScene)
 public:
  static inline RewardedVideoAdScene* instance = nullptr;
  std::unique_ptr<NetworkAd> rewardedVideoAd;
  bool isLoaded = false;  // loaded and not yet shown; read by AdsManager

  void LoadRewardedVideo();
  void ShowRewardedVideo();
  void NextScene();

  bool did_close() const { return didClose; }
  int failures_in_a_row() const { return failures_in_a_row_; }
  // Seconds until a delayed load starts; 0 when none is waiting.
  float retry_in() const { return retry_in_; }

 protected:
  void awake() override;
  void update() override;
  void on_destroy() override;

 private:
  void load_now();

  bool didClose = false;
  int failures_in_a_row_ = 0;
  float retry_in_ = 0.f;
};

}  // namespace bl
