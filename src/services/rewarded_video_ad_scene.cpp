#include "services/rewarded_video_ad_scene.h"

#include "platform/ads/ad_retry.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/operations.h"
#include "platform/settings/settings.h"

namespace bl {

void RewardedVideoAdScene::awake() {
  instance = this;
  if (AdNetwork* net = engine().service<AdNetwork>()) net->initialize();
}

// Real time, as for the interstitial: a pause must not hold the next video back.
void RewardedVideoAdScene::update() {
  if (retry_in_ <= 0.f) return;
  retry_in_ -= engine().time().unscaled_delta_time;
  if (retry_in_ <= 0.f) load_now();
}

void RewardedVideoAdScene::on_destroy() {
  rewardedVideoAd.reset();
  log_info("RewardedVideoAdTest was destroyed!");
  if (instance == this) instance = nullptr;
}

void RewardedVideoAdScene::LoadRewardedVideo() {
  AdNetwork* net = engine().service<AdNetwork>();
  if (!net) {
    if (log_first_time("RewardedVideoAdScene-no-network")) log_warn("RewardedVideoAdScene: no ad network attached");
    return;
  }
  const Settings* settings = engine().service<Settings>();
  AdCallbacks cb;
  cb.loaded = [this] {
    log_info("RewardedVideo ad loaded.");
    isLoaded = true;
    didClose = false;
    failures_in_a_row_ = 0;
  };
  cb.failed = [this](const std::string& error) {
    log_info("RewardedVideo ad failed to load with error: %s", error.c_str());
    ++failures_in_a_row_;
    LoadRewardedVideo();
  };
  cb.impression = [] { log_info("RewardedVideo ad logged impression."); };
  cb.clicked = [] { log_info("RewardedVideo ad clicked."); };
  cb.reward_validated = [] { log_info("Rewarded video ad validated by server"); };
  cb.reward_not_validated = [] { log_info("Rewarded video ad not validated, or no response from server"); };
  cb.closed = [this] {
    log_info("Rewarded video ad did close.");
    didClose = true;
    rewardedVideoAd.reset();
    LoadRewardedVideo();
  };
  cb.screen_destroyed = [this] {
    if (didClose) return;
    log_info("Rewarded video activity destroyed without being closed first.");
    log_info("Game should resume. User should not get a reward.");
    // Without a close nothing would ever load the next video for the rest of the run.
    LoadRewardedVideo();
  };
  // The replaced ad object, if any, is released here.
  rewardedVideoAd = net->create(AdFormat::RewardedVideo, settings ? settings->rewarded_placement : std::string(), 0.f,
                                object().id(), std::move(cb));
  isLoaded = false;
  if (failures_in_a_row_ > 0) {
    retry_in_ = ad_retry_delay_seconds(failures_in_a_row_);
    return;
  }
  load_now();
}

void RewardedVideoAdScene::load_now() {
  retry_in_ = 0.f;
  if (rewardedVideoAd) rewardedVideoAd->load();
}

// The skip: the next-level step runs at once, without waiting for the video or its reward.
void RewardedVideoAdScene::ShowRewardedVideo() {
  if (!isLoaded) {
    LoadRewardedVideo();
    return;
  }
  rewardedVideoAd->show();
  isLoaded = false;
  // Through the operation table, as a button would call it, so no pointer into the main scene is
  // kept here across its reloads.
  const Operation* next = Operations::global().find("CanvasManager", "NextLevel");
  Component* menu = engine().find_component("CanvasManager");
  if (!next || !menu) {
    log_warn("RewardedVideoAdScene: no CanvasManager.NextLevel to run; the level is not skipped");
    return;
  }
  next->invoke(*menu, OpArg::none());
}

void RewardedVideoAdScene::NextScene() {
  if (!engine().load_scene("InterstitialAdScene"))
    log_info("RewardedVideoAdScene: the build order has no scene 'InterstitialAdScene'");
}

}  // namespace bl
