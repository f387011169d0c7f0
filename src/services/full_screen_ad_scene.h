// FullScreenAdScene: what the interstitial and the rewarded video have in common. Each owns one ad
// object of the network at a time: loads it, shows it on request, and loads a new one after every
// close or failure. Both live on the kept-alive "Ads" object.
//
//   Loading --loaded--> Loaded --show--> Showing --closed--> Loading (a new ad object)
//   Loading --failed--> Loading (a new ad object)
//
// A failed load is retried for as long as the failures come, each time with a new ad object. The
// new object is made at once, but its load starts after a short delay that doubles with each
// failure in a row, from 0.5 s up to 8 s (platform/ads/ad_retry.h), so a network that refuses at
// once is not asked sixty times a second. The first successful load resets the delay.
#pragma once
#include <memory>
#include <string>

#include "platform/ads/ad_network.h"
#include "platform/core/component.h"

namespace bl {

struct Settings;

// The log lines of one kind of full-screen advert; the reward lines only for the rewarded video.
struct FullScreenAdTexts {
  const char* component;  // names the component in warnings
  const char* loaded;
  const char* failed;  // followed by the network's error
  const char* impression;
  const char* clicked;
  const char* closed;
  const char* destroyed_unclosed;
  const char* resume;
  const char* destroyed;  // the component itself went away
  const char* reward_validated = nullptr;
  const char* reward_not_validated = nullptr;
};

class FullScreenAdScene : public Component {
 public:
  bool isLoaded = false;  // loaded and not yet shown; read by AdsManager

  bool did_close() const { return didClose; }
  int failures_in_a_row() const { return failures_in_a_row_; }
  // Seconds until a delayed load starts; 0 when none is waiting.
  float retry_in() const { return retry_in_; }

 protected:
  FullScreenAdScene(AdFormat format, std::string Settings::*placement, const FullScreenAdTexts& texts)
      : format_(format), placement_(placement), texts_(texts) {}

  NetworkAd* ad() const { return ad_.get(); }
  void load();
  // Shows the loaded ad and returns true; without one, starts loading and returns false.
  bool show();

  void awake() override;
  void update() override;
  void on_destroy() override;

 private:
  void load_now();

  AdFormat format_;
  std::string Settings::*placement_;
  const FullScreenAdTexts& texts_;
  std::unique_ptr<NetworkAd> ad_;
  bool didClose = false;
  int failures_in_a_row_ = 0;
  float retry_in_ = 0.f;
};

}  // namespace bl
