#include "services/interstitial_ad_scene.h"

#include "platform/ads/ad_retry.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/settings/settings.h"

namespace bl {

void InterstitialAdScene::awake() {
  instance = this;
  if (AdNetwork* net = engine().service<AdNetwork>()) net->initialize();
}

// Waits out a retry delay in real time: the delay is the network's, not the game's, and a pause
// must not hold the next advert back.
void InterstitialAdScene::update() {
  if (retry_in_ <= 0.f) return;
  retry_in_ -= engine().time().unscaled_delta_time;
  if (retry_in_ <= 0.f) load_now();
}

void InterstitialAdScene::on_destroy() {
  interstitialAd.reset();
  log_info("InterstitialAdTest was destroyed!");
  if (instance == this) instance = nullptr;
}

void InterstitialAdScene::LoadInterstitial() {
  AdNetwork* net = engine().service<AdNetwork>();
  if (!net) {
    if (log_first_time("InterstitialAdScene-no-network")) log_warn("InterstitialAdScene: no ad network attached");
    return;
  }
  const Settings* settings = engine().service<Settings>();
  AdCallbacks cb;
  cb.loaded = [this] {
    log_info("Interstitial ad loaded.");
    isLoaded = true;
    didClose = false;
    failures_in_a_row_ = 0;
  };
  cb.failed = [this](const std::string& error) {
    log_info("Interstitial ad failed to load with error: %s", error.c_str());
    ++failures_in_a_row_;
    LoadInterstitial();
  };
  cb.impression = [] { log_info("Interstitial ad logged impression."); };
  cb.clicked = [] { log_info("Interstitial ad clicked."); };
  cb.closed = [this] {
    log_info("Interstitial ad did close.");
    didClose = true;
    interstitialAd.reset();
    LoadInterstitial();
  };
  cb.screen_destroyed = [this] {
    if (didClose) return;
    log_info("Interstitial activity destroyed without being closed first.");
    log_info("Game should resume.");
    // Without a close nothing would ever load the next interstitial for the rest of the run.
    LoadInterstitial();
  };
  // The replaced ad object, if any, is released here.
  interstitialAd = net->create(AdFormat::Interstitial, settings ? settings->interstitial_placement : std::string(), 0.f,
                               object().id(), std::move(cb));
  isLoaded = false;
  if (failures_in_a_row_ > 0) {
    retry_in_ = ad_retry_delay_seconds(failures_in_a_row_);
    return;
  }
  load_now();
}

void InterstitialAdScene::load_now() {
  retry_in_ = 0.f;
  if (interstitialAd) interstitialAd->load();
}

void InterstitialAdScene::ShowInterstitial() {
  if (!isLoaded) {
    LoadInterstitial();
    return;
  }
  interstitialAd->show();
  isLoaded = false;
}

void InterstitialAdScene::NextScene() {
  if (!engine().load_scene("AdViewScene")) log_info("InterstitialAdScene: the build order has no scene 'AdViewScene'");
}

}  // namespace bl
