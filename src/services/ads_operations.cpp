/*
 * Fills the global operation table with the advertising components' methods, each stored under its
 * component type and a method name. The type is part of the key in effect: NextScene is added
 * three times, once for each ad scene component, and each entry calls its own class's method.
 */
#include "services/ads_operations.h"

#include "platform/core/operations.h"
#include "services/ad_view_scene.h"
#include "services/ads_manager.h"
#include "services/interstitial_ad_scene.h"
#include "services/rewarded_video_ad_scene.h"

namespace bl {

void register_ads_operations() {
  // The flag lasts for the whole run, so a second call returns before it can add the same entries
  // again.
  static bool done = false;
  if (done) return;
  done = true;
  Operations& ops = Operations::global();
  ops.add<AdsManager>("GameOver", &AdsManager::GameOver);
  ops.add<AdsManager>("ShowRewarded", &AdsManager::ShowRewarded);
  ops.add<AdViewScene>("LoadBanner", &AdViewScene::LoadBanner);
  ops.add<AdViewScene>("LoadAd", &AdViewScene::LoadAd);
  ops.add<AdViewScene>("ChangePosition", &AdViewScene::ChangePosition);
  ops.add<AdViewScene>("NextScene", &AdViewScene::NextScene);
  ops.add<InterstitialAdScene>("LoadInterstitial", &InterstitialAdScene::LoadInterstitial);
  ops.add<InterstitialAdScene>("ShowInterstitial", &InterstitialAdScene::ShowInterstitial);
  ops.add<InterstitialAdScene>("NextScene", &InterstitialAdScene::NextScene);
  ops.add<RewardedVideoAdScene>("LoadRewardedVideo", &RewardedVideoAdScene::LoadRewardedVideo);
  ops.add<RewardedVideoAdScene>("ShowRewardedVideo", &RewardedVideoAdScene::ShowRewardedVideo);
  ops.add<RewardedVideoAdScene>("NextScene", &RewardedVideoAdScene::NextScene);
}

}  // namespace bl
