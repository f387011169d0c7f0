/*
 * Plays the part of an ad network with the house's own cards. Loading an ad only starts a timer;
 * poll() runs the timers, decides between fill and failure, and hands out the queued events as
 * callbacks. Showing an ad changes the shared AdScreen at once, but its events wait for a poll, so
 * no callback runs from inside load() or show(). Events and screen listeners name an ad by id and
 * look it up again when used, because its owner may have released it meanwhile. The network holds
 * plain pointers to ads it does not own, and each ad takes itself off that list when destroyed.
 */
#include "platform/ads/house_ad_network.h"

#include <algorithm>

#include "platform/core/log.h"

// Sections:
//   one house ad object
//   HouseAdNetwork: create, queue, poll

namespace bl {

// ------------------------------------------------------------------------------------------------
// one house ad object
// ------------------------------------------------------------------------------------------------

class HouseAdNetwork::Ad final : public NetworkAd {
 public:
  Ad(HouseAdNetwork& net, std::uint64_t id, AdFormat format, std::string placement, float banner_height,
     std::uint64_t owner, AdCallbacks callbacks)
      : net_(&net), id_(id), format_(format), placement_(std::move(placement)), banner_height_(banner_height),
        owner_(owner), callbacks_(std::move(callbacks)) {}

  // Releasing an ad also clears what it has on screen: its full-screen advert is removed without
  // telling the listener, and a showing banner is hidden.
  ~Ad() override {
    if (!net_) return;
    if (advert_id_) net_->screen_.remove(advert_id_);
    if (format_ == AdFormat::Banner && state_ == AdObjectState::Showing) net_->screen_.banner().visible = false;
    // create() put this pointer in the list. Taking it out makes find() return null for the id,
    // which is how events still queued for this ad get dropped.
    net_->ads_.erase(std::find(net_->ads_.begin(), net_->ads_.end(), this));
  }

  // The network is going away first: this object goes quiet.
  void detach() {
    // With the link null, load(), show() and the destructor return early and never touch the dead
    // network.
    net_ = nullptr;
    state_ = AdObjectState::Done;
  }

  AdFormat format() const override { return format_; }
  const std::string& placement() const override { return placement_; }
  AdObjectState state() const override { return state_; }
  std::uint64_t id() const { return id_; }
  std::uint64_t owner() const { return owner_; }
  const AdCallbacks& callbacks() const { return callbacks_; }

  void load() override {
    if (!net_) return;
    state_ = AdObjectState::Loading;
    // Setting the timer afresh is what makes a second load() start over.
    seconds_left_ = net_->config_.load_seconds;
    ++net_->loads_[int(format_)];
  }

  // A load that is due: offline, no fill, or filled.
  void advance(float real_dt) {
    if (state_ != AdObjectState::Loading) return;
    seconds_left_ -= real_dt;
    if (seconds_left_ > 0.f) return;
    // The ad stays Loading with its timer already run out, so each later poll tries again and it
    // fills in the first one the cap allows.
    if (format_ == AdFormat::Interstitial && net_->cap_.holds_interstitials()) return;  // fills once the cap lets it
    if (net_->config_.offline) {
      state_ = AdObjectState::Failed;
      net_->queue(id_, EventKind::Failed, "Network is offline");
      return;
    }
    std::uniform_real_distribution<double> roll(0.0, 1.0);
    // The roll lies in 0 up to but not including 1, so a fill rate of 1 always fills and 0 never
    // does; at 0.75 a roll of 0.8 is a "No fill".
    if (roll(net_->dice_) >= net_->config_.fill_rate) {
      state_ = AdObjectState::Failed;
      net_->queue(id_, EventKind::Failed, "No fill");
      return;
    }
    state_ = AdObjectState::Loaded;
    net_->queue(id_, EventKind::Loaded);
  }

  void show() override {
    if (!net_) return;
    if (state_ != AdObjectState::Loaded) {
      log_warn("ads: a %s that is %s cannot be shown", format_name(format_), state_name(state_));
      return;
    }
    if (format_ == AdFormat::Interstitial && net_->cap_.holds_interstitials()) {
      // Loaded before the cap began (ahead of a rewarded video, say); it waits for a later show.
      log_info("ads: the house network holds an interstitial back for %.0f s more (frequency cap)",
               double(net_->cap_.seconds_left()));
      return;
    }
    state_ = AdObjectState::Showing;
    // The card is picked only after the checks above, so a refused show does not use up a turn in
    // the rotation.
    const HouseAdCard& card = net_->next_card(format_);
    if (format_ == AdFormat::Banner) {
      BannerView& b = net_->screen_.banner();
      b.visible = true;
      b.height = banner_height_;
      b.position = position_;
      b.x = x_;
      b.y = y_;
      b.text = card.title + (card.body.empty() ? "" : " - " + card.body);
      b.title = card.title;
      b.body = card.body;
      b.picture = card.picture;
      net_->queue(id_, EventKind::Impression);
      return;
    }
    FullScreenAdvert advert;
    advert.format = format_;
    advert.service = "ad network";
    advert.placement = placement_;
    advert.title = card.title;
    advert.body = card.body;
    advert.picture = card.picture;
    advert.video_seconds = format_ == AdFormat::RewardedVideo ? net_->config_.video_seconds : 0.f;
    // The listeners capture the id and the network rather than `this`, since the ad object can be
    // gone by the time they run.
    const std::uint64_t me = id_;
    HouseAdNetwork* net = net_;
    AdScreen::Listener listener;
    listener.ended = [net, me, format = format_](AdScreen::End how) {
      if (Ad* ad = net->find(me)) {
        // The advert has already left the screen, so the destructor must not try to remove it
        // again.
        ad->advert_id_ = 0;
        ad->state_ = AdObjectState::Done;
        // Only a player's close before the video's end refuses the reward; a screen that was taken
        // down queues no verdict. The refusal goes in ahead of Closed, so the owner hears of the
        // reward first.
        if (how == AdScreen::End::Closed && format == AdFormat::RewardedVideo && !ad->finished_)
          net->queue(me, EventKind::RewardNotValidated);
      }
      if (how == AdScreen::End::Closed) net->queue(me, EventKind::Closed);
      net->queue(me, EventKind::ScreenDestroyed);
    };
    // Remember the finish on the ad itself, so an early close can tell.
    listener.finished = [net, me] {
      if (Ad* ad = net->find(me)) ad->finished_ = true;
      net->queue(me, EventKind::RewardValidated);
    };
    if (format_ == AdFormat::Interstitial) listener.finished = nullptr;
    advert_id_ = net_->screen_.open(std::move(advert), std::move(listener));
    net_->queue(id_, EventKind::Impression);
  }

  void set_banner_position(BannerPosition position, float x, float y) override {
    // Kept even when nothing is showing, so a position set before show() is used by it; a banner
    // already up moves at once.
    position_ = position;
    x_ = x;
    y_ = y;
    if (!net_ || format_ != AdFormat::Banner || state_ != AdObjectState::Showing) return;
    BannerView& b = net_->screen_.banner();
    b.position = position;
    b.x = x;
    b.y = y;
  }

 private:
  HouseAdNetwork* net_;  // null once the network is gone
  std::uint64_t id_;
  AdFormat format_;
  std::string placement_;
  float banner_height_;
  std::uint64_t owner_;
  AdCallbacks callbacks_;
  AdObjectState state_ = AdObjectState::New;
  float seconds_left_ = 0.f;
  std::uint64_t advert_id_ = 0;
  bool finished_ = false;
  BannerPosition position_ = BannerPosition::Top;
  float x_ = 0.f, y_ = 0.f;
};

// ------------------------------------------------------------------------------------------------
// HouseAdNetwork
// ------------------------------------------------------------------------------------------------

HouseAdNetwork::HouseAdNetwork(AdScreen& screen, const AdFrequencyCap& cap, HouseAdCards cards, HouseAdsConfig config)
    : screen_(screen), cap_(cap), cards_(std::move(cards)), config_(config), dice_(config.seed) {}

// Ad objects normally go first (their components are destroyed with the engine); any left over
// only lose their link to this network.
HouseAdNetwork::~HouseAdNetwork() {
  for (Ad* ad : ads_) ad->detach();
}

void HouseAdNetwork::initialize() {
  if (initialized_) return;
  initialized_ = true;
  log_info("ads: house ad network started (fill rate %.2f%s)", config_.fill_rate, config_.offline ? ", offline" : "");
}

std::unique_ptr<NetworkAd> HouseAdNetwork::create(AdFormat format, const std::string& placement, float banner_height,
                                                  std::uint64_t owner_id, AdCallbacks callbacks) {
  // Ids come from a running counter and are not handed out again, so a late event cannot reach a
  // newer ad.
  auto ad = std::make_unique<Ad>(*this, next_ad_id_++, format, placement, banner_height, owner_id, std::move(callbacks));
  // The caller owns the ad; this is only a pointer for polling and lookup, valid until the ad's
  // destructor erases it.
  ads_.push_back(ad.get());
  return ad;
}

void HouseAdNetwork::queue(std::uint64_t ad_id, EventKind kind, std::string text) {
  queue_.push_back({ad_id, kind, std::move(text)});
}

HouseAdNetwork::Ad* HouseAdNetwork::find(std::uint64_t ad_id) const {
  for (Ad* ad : ads_)
    if (ad->id() == ad_id) return ad;
  return nullptr;
}

const HouseAdCard& HouseAdNetwork::next_card(AdFormat format) {
  const auto& list = cards_.of(format);
  static const HouseAdCard plain{"Bayline", "", {}};
  // An empty list must be caught here, as the remainder below would divide by zero.
  if (list.empty()) return plain;
  // Each format has its own counter, so its cards take turns: with three cards, index 2 is
  // followed by index 0.
  return list[card_index_[int(format)]++ % list.size()];
}

void HouseAdNetwork::poll(float real_dt) {
  // A load's end only queues its callback, so the list cannot change under this loop; and a
  // steady frame allocates nothing here.
  for (Ad* ad : ads_) ad->advance(real_dt);
  if (queue_.empty()) return;
  // Callbacks may load or show ads and so queue more events. Those land in the emptied queue_ and
  // wait for the next poll, while the list being walked stays unchanged.
  delivering_.swap(queue_);
  for (const Event& e : delivering_) {
    // Looked up afresh for each event, because an earlier callback in this same loop may have
    // released the ad.
    Ad* ad = find(e.ad_id);
    if (!ad) continue;  // released: its callbacks are gone with it
    // A copy of the callback: it may release the very ad object it belongs to.
    const AdCallbacks& cb = ad->callbacks();
    switch (e.kind) {
      case EventKind::Loaded: if (auto f = cb.loaded) f(); break;
      case EventKind::Failed: if (auto f = cb.failed) f(e.text); break;
      case EventKind::Impression: if (auto f = cb.impression) f(); break;
      case EventKind::Clicked: if (auto f = cb.clicked) f(); break;
      case EventKind::Closed: if (auto f = cb.closed) f(); break;
      case EventKind::ScreenDestroyed: if (auto f = cb.screen_destroyed) f(); break;
      case EventKind::RewardValidated: if (auto f = cb.reward_validated) f(); break;
      case EventKind::RewardNotValidated: if (auto f = cb.reward_not_validated) f(); break;
    }
  }
  // Emptied after the loop so that the next swap hands queue_ an empty list and no event is
  // delivered twice.
  delivering_.clear();
}

}  // namespace bl
