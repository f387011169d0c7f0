// The house engine ad service: the EngineAdService the game runs with by default. Once started it
// keeps two placements filled, the default one ("video", an interstitial card) and
// "rewardedVideo" (a video with a countdown). A placement loads for a moment and can fail as the
// house network's loads fail (offline, fill rate); it then tries again after a short delay that
// grows while the failures come (ad_retry.h). After a show it loads again once the advert closes.
// The default placement keeps to the frequency cap it shares with the house network
// (ad_frequency_cap.h): it is not ready while the cap holds.
#pragma once
#include <random>
#include <string>
#include <vector>

#include "platform/ads/ad_frequency_cap.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/ad_screen.h"
#include "platform/ads/house_ad_cards.h"
#include "platform/ads/house_ads_config.h"

namespace bl {

class HouseAdService final : public EngineAdService {
 public:
  HouseAdService(AdScreen& screen, const AdFrequencyCap& cap, HouseAdCards cards, const HouseAdsConfig& config);

  void initialize(const std::string& game_id) override;
  bool initialized() const override { return initialized_; }
  bool is_ready(const std::string& placement) const override;
  void show(const std::string& placement) override;

  // Once a frame, in real time.
  void poll(float real_dt);

  struct Placement {
    std::string name;
    AdFormat format;
    AdObjectState state = AdObjectState::New;
    float seconds_left = 0.f;
    int failures_in_a_row = 0;
    int shows = 0;
  };
  const std::vector<Placement>& placements() const { return placements_; }
  const std::string& game_id() const { return game_id_; }

 private:
  Placement* find(const std::string& name);
  const Placement* find(const std::string& name) const;

  AdScreen& screen_;
  const AdFrequencyCap& cap_;
  HouseAdCards cards_;
  const HouseAdsConfig& config_;
  std::mt19937_64 dice_;
  bool initialized_ = false;
  std::string game_id_;
  std::vector<Placement> placements_;
  std::size_t card_index_ = 0;
};

}  // namespace bl
