#include "services/full_screen_ad_scene.h"

#include "platform/ads/ad_retry.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/settings/settings.h"

namespace bl {

void FullScreenAdScene::awake() {
  if (AdNetwork* net = engine().service<AdNetwork>()) net->initialize();
}

// Waits out a retry delay in real time: the delay is the network's, not the game's, and a pause
// must not hold the next advert back.
void FullScreenAdScene::update() {
  if (retry_in_ <= 0.f) return;
  retry_in_ -= engine().time().unscaled_delta_time;
  if (retry_in_ <= 0.f) load_now();
}

void FullScreenAdScene::on_destroy() {
  ad_.reset();
  log_info("%s", texts_.destroyed);
}

void FullScreenAdScene::load() {
  AdNetwork* net = engine().service<AdNetwork>();
  if (!net) {
    if (log_first_time(std::string(texts_.component) + "-no-network")) log_warn("%s: no ad network attached", texts_.component);
    return;
  }
  const Settings* settings = engine().service<Settings>();
  AdCallbacks cb;
  cb.loaded = [this] {
    log_info("%s", texts_.loaded);
    isLoaded = true;
    didClose = false;
    failures_in_a_row_ = 0;
  };
  cb.failed = [this](const std::string& error) {
    log_info("%s%s", texts_.failed, error.c_str());
    ++failures_in_a_row_;
    load();
  };
  cb.impression = [this] { log_info("%s", texts_.impression); };
  cb.clicked = [this] { log_info("%s", texts_.clicked); };
  if (texts_.reward_validated) cb.reward_validated = [this] { log_info("%s", texts_.reward_validated); };
  if (texts_.reward_not_validated) cb.reward_not_validated = [this] { log_info("%s", texts_.reward_not_validated); };
  cb.closed = [this] {
    log_info("%s", texts_.closed);
    didClose = true;
    ad_.reset();
    load();
  };
  cb.screen_destroyed = [this] {
    if (didClose) return;
    log_info("%s", texts_.destroyed_unclosed);
    log_info("%s", texts_.resume);
    // Without a close nothing would ever load the next advert for the rest of the run.
    load();
  };
  // The replaced ad object, if any, is released here.
  ad_ = net->create(format_, settings ? settings->*placement_ : std::string(), 0.f, object().id(), std::move(cb));
  isLoaded = false;
  if (failures_in_a_row_ > 0) {
    retry_in_ = ad_retry_delay_seconds(failures_in_a_row_);
    return;
  }
  load_now();
}

void FullScreenAdScene::load_now() {
  retry_in_ = 0.f;
  if (ad_) ad_->load();
}

bool FullScreenAdScene::show() {
  if (!isLoaded) {
    load();
    return false;
  }
  ad_->show();
  isLoaded = false;
  return true;
}

}  // namespace bl
