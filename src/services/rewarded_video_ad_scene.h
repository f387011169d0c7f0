// RewardedVideoAdScene: the rewarded video behind the Skip button: shows it on request and then runs
// the next-level step at once, the skip (see FullScreenAdScene for how it loads and reloads). Lives
// on the kept-alive "Ads" object.
#pragma once
#include "services/full_screen_ad_scene.h"

namespace bl {

class RewardedVideoAdScene final : public FullScreenAdScene {
  BL_COMPONENT(RewardedVideoAdScene)
 public:
  static inline RewardedVideoAdScene* instance = nullptr;

  RewardedVideoAdScene();
  NetworkAd* rewardedVideoAd() const { return ad(); }

  void LoadRewardedVideo() { load(); }
  void ShowRewardedVideo();
  void NextScene();

 protected:
  void awake() override;
  void on_destroy() override;
};

}  // namespace bl
