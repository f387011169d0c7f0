/*
 * Drives one banner: LoadBanner creates it and starts its load, the loaded callback places and
 * shows it, and update watches for a turn of the screen. They share adView, and while it is empty
 * update and LoadAd do nothing, so LoadBanner has to come first.
 */
#include "services/ad_view_scene.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/settings/settings.h"

namespace bl {

void AdViewScene::awake() {
  instance = this;
  if (AdNetwork* net = engine().service<AdNetwork>()) net->initialize();
}

// The layout check: a turned screen places the banner again.
void AdViewScene::update() {
  if (!adView) return;
  const ScreenOrientation now = engine().app().orientation();
  if (now == currentScreenOrientation) return;
  SetAdViewPosition(currentAdViewPosition);
  currentScreenOrientation = now;
}

void AdViewScene::on_destroy() {
  if (adView) adView.reset();
  log_info("AdViewTest was destroyed!");
  // Another component may have taken the pointer in its own awake; clearing it only when it is
  // still ours keeps that one reachable.
  if (instance == this) instance = nullptr;
}

void AdViewScene::LoadBanner() {
  AdNetwork* net = engine().service<AdNetwork>();
  if (!net) {
    if (log_first_time("AdViewScene-no-network")) log_warn("AdViewScene: no ad network attached");
    return;
  }
  const Settings* settings = engine().service<Settings>();
  AdCallbacks cb;
  cb.loaded = [this] {
    // Marks the banner as placed for this orientation, so update leaves it at the top until the
    // next turn.
    currentScreenOrientation = engine().app().orientation();
    adView->set_banner_position(BannerPosition::Top);
    adView->show();
    IsLoaded = true;
  };
  // A failed banner, its impressions and clicks: nothing.
  adView = net->create(AdFormat::Banner, settings ? settings->banner_placement : std::string(), kBannerHeight,
                       object().id(), std::move(cb));
  currentAdViewPosition = BannerPosition::Custom;
  // The loaded callback reaches the banner through adView, so the load starts only after adView is
  // assigned.
  adView->load();
}

void AdViewScene::LoadAd() {
  if (adView) adView->load();
}

void AdViewScene::SetAdViewPosition(BannerPosition position) {
  if (adView) {
    if (position == BannerPosition::Custom) adView->set_banner_position(position, kCustomX, kCustomY);
    else adView->set_banner_position(position);
  }
  currentAdViewPosition = position;
}

void AdViewScene::ChangePosition() {
  // The cycle is Custom, Top, Bottom and back, so three calls return to the starting position.
  switch (currentAdViewPosition) {
    case BannerPosition::Custom: SetAdViewPosition(BannerPosition::Top); break;
    case BannerPosition::Top: SetAdViewPosition(BannerPosition::Bottom); break;
    case BannerPosition::Bottom: SetAdViewPosition(BannerPosition::Custom); break;
  }
}

void AdViewScene::NextScene() {
  if (!engine().load_scene("RewardedVideoAdScene"))
    log_info("AdViewScene: the build order has no scene 'RewardedVideoAdScene'");
}

}  // namespace bl
