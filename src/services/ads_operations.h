// The advertising components' public operations in the operation table, so scripts (and any
// control bound to them) call them by name: AdsManager.GameOver, AdsManager.ShowRewarded,
// AdViewScene.LoadBanner|LoadAd|ChangePosition|NextScene, InterstitialAdScene.LoadInterstitial|
// ShowInterstitial|NextScene, RewardedVideoAdScene.LoadRewardedVideo|ShowRewardedVideo|NextScene.
#pragma once

namespace bl {

void register_ads_operations();

}  // namespace bl
