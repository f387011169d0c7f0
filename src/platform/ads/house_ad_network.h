// The house ad network: the AdNetwork the game runs with by default. Its adverts are our own cards
// (house_ad_cards.h) and it needs no connection, but it behaves as a network does: a load takes a
// moment (load_seconds) and can fail, "Network is offline" while offline and "No fill" for the
// share of loads the fill rate leaves out, so every load, failure, retry, show and close path of
// the game really runs. Banners go to the screen's banner strip, interstitials and rewarded
// videos to its full-screen stack (ad_screen.h).
//
// poll() runs once a frame before the game's frame: loads that are due end, and the queued
// callbacks run, each only while its ad object still lives. Interstitials keep to the frequency
// cap (ad_frequency_cap.h): a load that ends while the cap holds waits for it, unfilled, and a
// loaded one asked to show meanwhile stays off the screen.
#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/ads/ad_frequency_cap.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/ad_screen.h"
#include "platform/ads/house_ad_cards.h"
#include "platform/ads/house_ads_config.h"

namespace bl {

class HouseAdNetwork final : public AdNetwork {
 public:
  HouseAdNetwork(AdScreen& screen, const AdFrequencyCap& cap, HouseAdCards cards, HouseAdsConfig config);
  ~HouseAdNetwork() override;
  HouseAdNetwork(const HouseAdNetwork&) = delete;
  HouseAdNetwork& operator=(const HouseAdNetwork&) = delete;

  void initialize() override;
  bool initialized() const override { return initialized_; }
  std::unique_ptr<NetworkAd> create(AdFormat format, const std::string& placement, float banner_height,
                                    std::uint64_t owner_id, AdCallbacks callbacks) override;

  void poll(float real_dt);

  HouseAdsConfig& config() { return config_; }
  const HouseAdsConfig& config() const { return config_; }
  // Loads started and ad objects alive, per format, for the dump and tests.
  int loads_started(AdFormat format) const { return loads_[int(format)]; }
  int live_ads() const { return int(ads_.size()); }

 private:
  class Ad;
  enum class EventKind { Loaded, Failed, Impression, Clicked, Closed, ScreenDestroyed, RewardValidated,
                         RewardNotValidated };
  struct Event {
    std::uint64_t ad_id;
    EventKind kind;
    std::string text;
  };
  friend class Ad;
  void queue(std::uint64_t ad_id, EventKind kind, std::string text = {});
  Ad* find(std::uint64_t ad_id) const;
  const HouseAdCard& next_card(AdFormat format);

  AdScreen& screen_;
  const AdFrequencyCap& cap_;
  HouseAdCards cards_;
  HouseAdsConfig config_;
  std::mt19937_64 dice_;
  bool initialized_ = false;
  std::vector<Ad*> ads_;
  std::vector<Event> queue_;
  std::vector<Event> delivering_;  // the events poll() is running now
  std::uint64_t next_ad_id_ = 1;
  int loads_[3] = {0, 0, 0};
  std::size_t card_index_[3] = {0, 0, 0};
};

}  // namespace bl
