// AdsManager: the advertising controller, once per run on the kept-alive "Ads" object of the boot
// scene, with the three ad components beside it (AdViewScene, InterstitialAdScene,
// RewardedVideoAdScene). Its start keeps the object alive, starts the download of the remote ad
// switch list (AdJson), starts the engine ad service with AdServiceId and loads the banner, the
// interstitial and the rewarded video. It installs the menus' ad hooks (flow/ad_requests.h), so
// the interstitial request is GameOver and the skip button's request is ShowRewarded.
//
// The ad switch list is stored in AdJsonClass and nothing reads it: it switches nothing. One
// download per run, no retry; a failure keeps the list as it was, with one log line.
#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/net/http_client.h"
#include "services/ad_json_class.h"

namespace bl {

class Text;

class AdsManager final : public Component {
  BL_COMPONENT(AdsManager)
 public:
  static inline AdsManager* instance = nullptr;  // set when created, cleared when destroyed
  std::string AdServiceId;                       // the engine ad service's game id (a setting)
  std::vector<bl::AdJsonClass> AdJsonClass;      // the remote ad switch list; empty until a download succeeds
  bool IsBannerShow = true;                      // a scene setting; nothing reads it
  Text* text = nullptr;                          // a scene setting; nothing reads it

  // The ad switch request's time limit, in the HTTP client's unit (seconds): in effect none.
  static constexpr double kAdSwitchTimeout = 1000000.0;

  // The interstitial request: the network's interstitial when one is loaded, else the engine ad
  // service's default placement when ready, else nothing.
  void GameOver();
  // The skip button: the network's rewarded video when loaded (it skips the level), else the
  // engine ad service's "rewardedVideo" when ready (it skips nothing), else nothing.
  void ShowRewarded();

  // The download task: one GET of the ad switch URL, then the list is stored or kept.
  Task AdJson();

  // Where the ad switch download stands, for the dump: "not started", "waiting", "stored",
  // "failed: <why>" or "off (no ad switch URL)".
  const std::string& ad_switch_status() const { return ad_switch_status_; }

 protected:
  void awake() override;
  void start() override;
  void on_destroy() override;

 private:
  std::string ad_switch_status_ = "not started";
  HttpClient::RequestId ad_switch_request_ = 0;
};

}  // namespace bl
