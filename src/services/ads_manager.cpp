/*
 * Answers each advert request from one of two sources, trying the ad network's component first and
 * the engine ad service second. Requests come through the two AdHooks functions or the operation
 * table; the hooks find the manager through instance, which awake sets and on_destroy clears. The
 * ad switch download runs beside this as a task spread over frames. It shares ad_switch_request_
 * with on_destroy, so a request still under way can be cancelled.
 */
#include "services/ads_manager.h"

#include <memory>
#include <optional>

#include "flow/ad_requests.h"
#include "platform/ads/ad_network.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/settings/settings.h"
#include "services/ad_view_scene.h"
#include "services/interstitial_ad_scene.h"
#include "services/rewarded_video_ad_scene.h"

namespace bl {

void AdsManager::awake() { instance = this; }

// The start sequence, in order.
void AdsManager::start() {
  engine().keep_alive(object());
  start_task(AdJson());
  if (EngineAdService* service = engine().service<EngineAdService>()) service->initialize(AdServiceId);
  else log_warn("AdsManager: no engine ad service attached; its adverts are off");
  // Each ad component sets its instance pointer in awake, so one that has not woken by now is
  // passed over and its first load is not started here.
  if (AdViewScene::instance) AdViewScene::instance->LoadBanner();
  if (InterstitialAdScene::instance) InterstitialAdScene::instance->LoadInterstitial();
  if (RewardedVideoAdScene::instance) RewardedVideoAdScene::instance->LoadRewardedVideo();
  // The hooks capture nothing and look instance up at each call, so they hold no pointer to a
  // manager that may be gone.
  AdHooks::interstitial = [] {
    if (instance) instance->GameOver();
  };
  AdHooks::rewarded = [] {
    if (instance) instance->ShowRewarded();
  };
}

void AdsManager::on_destroy() {
  // This comes before the instance check because the request belongs to this object, whichever
  // manager instance points to.
  if (ad_switch_request_)
    if (HttpClient* http = engine().service<HttpClient>()) http->cancel(ad_switch_request_);
  // When another manager has taken over, the hooks already lead to it through instance and must
  // stay installed.
  if (instance != this) return;
  instance = nullptr;
  AdHooks::interstitial = nullptr;
  AdHooks::rewarded = nullptr;
}

void AdsManager::GameOver() {
  // isLoaded is tested here because ShowInterstitial without a loaded advert would start a new
  // load, replacing the ad object in progress, and the fallback below would never be tried.
  if (InterstitialAdScene::instance && InterstitialAdScene::instance->isLoaded) {
    log_info("ads: interstitial request: the ad network's interstitial");
    InterstitialAdScene::instance->ShowInterstitial();
    return;
  }
  EngineAdService* service = engine().service<EngineAdService>();
  if (service && service->is_ready(EngineAdService::kDefaultPlacement)) {
    log_info("ads: interstitial request: the engine ad service's default placement");
    service->show(EngineAdService::kDefaultPlacement);
    return;
  }
  log_info("ads: interstitial request: nothing is ready");
}

void AdsManager::ShowRewarded() {
  if (RewardedVideoAdScene::instance && RewardedVideoAdScene::instance->isLoaded) {
    log_info("ads: rewarded request: the ad network's rewarded video");
    RewardedVideoAdScene::instance->ShowRewardedVideo();
    return;
  }
  EngineAdService* service = engine().service<EngineAdService>();
  if (service && service->is_ready(EngineAdService::kRewardedPlacement)) {
    log_info("ads: rewarded request: the engine ad service's rewardedVideo (the level is not skipped)");
    service->show(EngineAdService::kRewardedPlacement);
    return;
  }
  log_info("ads: rewarded request: nothing is ready");
}

// AdJson: the remote ad switch download. Waits frame by frame for the request, which never
// blocks one; the completion runs on the main thread and only sets the shared result.
Task AdsManager::AdJson() {
  HttpClient* http = engine().service<HttpClient>();
  const Settings* settings = engine().service<Settings>();
  const std::string url = settings ? settings->ad_switch_url : std::string();
  // A missing HTTP client ends here too, under the same status text as an empty URL.
  if (!http || url.empty()) {
    ad_switch_status_ = "off (no ad switch URL)";
    log_info("ads: no ad switch URL is set; the ad switch list is not fetched");
    co_return;
  }
  HttpRequest request;
  request.url = url;
  request.timeout_seconds = kAdSwitchTimeout;
  request.max_body_bytes = kMaxAdSwitchBytes;
  // The task and the completion callback both own the result, so the callback has somewhere valid
  // to write even if the task is gone.
  auto result = std::make_shared<std::optional<HttpResponse>>();
  ad_switch_status_ = "waiting";
  ad_switch_request_ = http->send(request, [result](const HttpResponse& r) { *result = r; });
  while (!result->has_value()) co_await next_frame();
  // Zero means no request is waiting, so on_destroy has nothing to cancel from here on.
  ad_switch_request_ = 0;
  const HttpResponse& r = **result;
  if (!r.ok()) {
    ad_switch_status_ = "failed: " + r.error;
    log_info("ads: the ad switch list was not downloaded (%s: %s); the list keeps its %zu entries",
             outcome_name(r.outcome), r.error.c_str(), AdJsonClass.size());
    co_return;
  }
  std::string why;
  if (!parse_ad_switch(r.body, AdJsonClass, why)) {
    ad_switch_status_ = "failed: " + why;
    log_info("ads: the ad switch list was not read (%s); the list keeps its %zu entries", why.c_str(),
             AdJsonClass.size());
    co_return;
  }
  ad_switch_status_ = "stored";
  log_info("ads: the ad switch list holds %zu entries", AdJsonClass.size());
}

}  // namespace bl
