// AdViewScene: owns the ad network's banner, the standard 50 units high. Made and loaded once at
// start; when it loads it shows at the top of the screen and stays for the whole run. A banner
// that fails to load is not tried again.
//
// When the screen turns (its orientation differs from the one the banner was placed in), the
// banner is placed again at currentAdViewPosition, which is the custom offset (x 0, y 100) unless
// ChangePosition has moved it on; so after the first turn a banner that showed at the top moves
// to the custom offset.
#pragma once
#include <memory>

#include "platform/ads/ad_network.h"
#include "platform/core/app_services.h"
#include "platform/core/component.h"

namespace bl {

class AdViewScene final : public Component {
  BL_COMPONENT(AdViewScene)
 public:
  static constexpr float kBannerHeight = 50.f;
  static constexpr float kCustomX = 0.f, kCustomY = 100.f;

  static inline AdViewScene* instance = nullptr;
  std::unique_ptr<NetworkAd> adView;
  BannerPosition currentAdViewPosition = BannerPosition::Custom;
  ScreenOrientation currentScreenOrientation = ScreenOrientation::Landscape;
  bool IsLoaded = false;

  void LoadBanner();
  void LoadAd();
  void ChangePosition();
  void NextScene();

 protected:
  void awake() override;
  void update() override;
  void on_destroy() override;

 private:
  void SetAdViewPosition(BannerPosition position);
};

}  // namespace bl
