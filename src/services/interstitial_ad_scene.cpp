/*
 * Gives FullScreenAdScene the interstitial's format, placement setting and log lines; the base
 * does the loading, showing and reloading, while this class keeps the static pointer to the
 * current component.
 */
#include "services/interstitial_ad_scene.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/settings/settings.h"

namespace bl {

namespace {

// The reward lines stay null, so load() sets no reward callbacks. The base keeps only a reference,
// so this must outlive the component.
const FullScreenAdTexts kInterstitialTexts{
    .component = "InterstitialAdScene",
    .loaded = "Interstitial ad loaded.",
    .failed = "Interstitial ad failed to load with error: ",
    .impression = "Interstitial ad logged impression.",
    .clicked = "Interstitial ad clicked.",
    .closed = "Interstitial ad did close.",
    .destroyed_unclosed = "Interstitial activity destroyed without being closed first.",
    .resume = "Game should resume.",
    .destroyed = "InterstitialAdTest was destroyed!",
};

}  // namespace

InterstitialAdScene::InterstitialAdScene()
    : FullScreenAdScene(AdFormat::Interstitial, &Settings::interstitial_placement, kInterstitialTexts) {}

void InterstitialAdScene::awake() {
  instance = this;
  FullScreenAdScene::awake();
}

void InterstitialAdScene::on_destroy() {
  FullScreenAdScene::on_destroy();
  // If another component has since taken the pointer in awake, it keeps it.
  if (instance == this) instance = nullptr;
}

void InterstitialAdScene::NextScene() {
  if (!engine().load_scene("AdViewScene")) log_info("InterstitialAdScene: the build order has no scene 'AdViewScene'");
}

}  // namespace bl
