#include "services/rewarded_video_ad_scene.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/operations.h"
#include "platform/settings/settings.h"

namespace bl {

namespace {

const FullScreenAdTexts kRewardedTexts{
    .component = "RewardedVideoAdScene",
    .loaded = "RewardedVideo ad loaded.",
    .failed = "RewardedVideo ad failed to load with error: ",
    .impression = "RewardedVideo ad logged impression.",
    .clicked = "RewardedVideo ad clicked.",
    .closed = "Rewarded video ad did close.",
    .destroyed_unclosed = "Rewarded video activity destroyed without being closed first.",
    .resume = "Game should resume. User should not get a reward.",
    .destroyed = "RewardedVideoAdTest was destroyed!",
    .reward_validated = "Rewarded video ad validated by server",
    .reward_not_validated = "Rewarded video ad not validated, or no response from server",
};

}  // namespace

RewardedVideoAdScene::RewardedVideoAdScene()
    : FullScreenAdScene(AdFormat::RewardedVideo, &Settings::rewarded_placement, kRewardedTexts) {}

void RewardedVideoAdScene::awake() {
  instance = this;
  FullScreenAdScene::awake();
}

void RewardedVideoAdScene::on_destroy() {
  FullScreenAdScene::on_destroy();
  if (instance == this) instance = nullptr;
}

// The skip: the next-level step runs at once, without waiting for the video or its reward.
void RewardedVideoAdScene::ShowRewardedVideo() {
  if (!show()) return;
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
