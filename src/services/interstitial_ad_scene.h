// InterstitialAdScene: the interstitial advert shown between levels (see FullScreenAdScene for how
// it loads and reloads). Lives on the kept-alive "Ads" object.
#pragma once
#include "services/full_screen_ad_scene.h"

namespace bl {

class InterstitialAdScene final : public FullScreenAdScene {
  BL_COMPONENT(InterstitialAdScene)
 public:
  static inline InterstitialAdScene* instance = nullptr;

  InterstitialAdScene();
  NetworkAd* interstitialAd() const { return ad(); }

  void LoadInterstitial() { load(); }
  void ShowInterstitial() { show(); }
  void NextScene();

 protected:
  void awake() override;
  void on_destroy() override;
};

}  // namespace bl
