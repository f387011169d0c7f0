/*
 * Moves each placement round a cycle: poll() counts Loading down and rolls for Loaded or Failed,
 * show() turns Loaded into Showing, and the advert's ended callback starts Loading again. Failed
 * counts down in poll() just as Loading does, so a retry needs no extra state. initialize() has to
 * come first, because until then there are no placements to poll or show.
 */
#include "platform/ads/house_ad_service.h"

#include "platform/ads/ad_retry.h"
#include "platform/core/log.h"

namespace bl {

HouseAdService::HouseAdService(AdScreen& screen, const AdFrequencyCap& cap, HouseAdCards cards,
                               const HouseAdsConfig& config)
    : screen_(screen), cap_(cap), cards_(std::move(cards)), config_(config), dice_(config.seed ^ 0x9e3779b97f4a7c15ull) {}

void HouseAdService::initialize(const std::string& game_id) {
  if (initialized_) return;
  initialized_ = true;
  game_id_ = game_id;
  placements_ = {{kDefaultPlacement, AdFormat::Interstitial}, {kRewardedPlacement, AdFormat::RewardedVideo}};
  for (Placement& p : placements_) {
    p.state = AdObjectState::Loading;
    p.seconds_left = config_.load_seconds;
  }
  log_info("ads: engine ad service started for game id '%s'", game_id.c_str());
}

HouseAdService::Placement* HouseAdService::find(const std::string& name) {
  for (Placement& p : placements_)
    if (p.name == name) return &p;
  return nullptr;
}
const HouseAdService::Placement* HouseAdService::find(const std::string& name) const {
  for (const Placement& p : placements_)
    if (p.name == name) return &p;
  return nullptr;
}

bool HouseAdService::is_ready(const std::string& placement) const {
  const Placement* p = find(placement);
  // The cap leaves the placement's state alone, so a loaded interstitial is ready again once the
  // cap lifts.
  if (p && p->format == AdFormat::Interstitial && cap_.holds_interstitials()) return false;
  return p && p->state == AdObjectState::Loaded;
}

void HouseAdService::show(const std::string& placement) {
  // Unknown names stop here too, so p below is not null.
  if (!is_ready(placement)) return;
  Placement* p = find(placement);
  p->state = AdObjectState::Showing;
  ++p->shows;
  const auto& list = cards_.of(p->format);
  FullScreenAdvert advert;
  advert.format = p->format;
  advert.service = "engine ad service";
  advert.placement = p->name;
  if (!list.empty()) {
    // Both formats advance one index: with three cards in each list, an interstitial, a rewarded
    // video and an interstitial take cards 0, 1 and 2.
    const HouseAdCard& card = list[card_index_++ % list.size()];
    advert.title = card.title;
    advert.body = card.body;
    advert.picture = card.picture;
  }
  advert.video_seconds = p->format == AdFormat::RewardedVideo ? config_.video_seconds : 0.f;
  const std::string name = p->name;
  AdScreen::Listener listener;
  listener.ended = [this, name](AdScreen::End) {
    if (Placement* q = find(name)) {
      q->state = AdObjectState::Loading;
      q->seconds_left = config_.load_seconds;
    }
  };
  screen_.open(std::move(advert), std::move(listener));
}

void HouseAdService::poll(float real_dt) {
  for (Placement& p : placements_) {
    if (p.state != AdObjectState::Loading && p.state != AdObjectState::Failed) continue;
    p.seconds_left -= real_dt;
    if (p.seconds_left > 0.f) continue;
    std::uniform_real_distribution<double> roll(0.0, 1.0);
    // Rolls lie in [0, 1), so at a fill rate of 0.7 a roll of 0.69 fills and 0.7 does not. Being
    // offline uses up no roll.
    const char* error = config_.offline ? "Network is offline" : roll(dice_) >= config_.fill_rate ? "No fill" : nullptr;
    if (!error) {
      p.state = AdObjectState::Loaded;
      p.failures_in_a_row = 0;
      log_info("ads: engine ad service placement '%s' is ready", p.name.c_str());
      continue;
    }
    ++p.failures_in_a_row;
    p.state = AdObjectState::Failed;
    // The retry waits, then loads for the usual moment.
    p.seconds_left = ad_retry_delay_seconds(p.failures_in_a_row) + config_.load_seconds;
    log_info("ads: engine ad service placement '%s' did not load (%s); trying again in %.1f s", p.name.c_str(), error,
             double(ad_retry_delay_seconds(p.failures_in_a_row)));
  }
}

}  // namespace bl
