#include "scenes/boot_scene.h"

#include "platform/ui/canvas.h"
#include "platform/ui/rect_layout.h"
#include "scenes/ui_build.h"
#include "platform/settings/settings.h"
#include "services/ad_view_scene.h"
#include "services/ads_manager.h"
#include "services/ads_operations.h"
#include "services/game_initialize.h"
#include "services/initialize.h"
#include "services/interstitial_ad_scene.h"
#include "services/rewarded_video_ad_scene.h"

namespace bl {

void build_boot_scene(Engine& engine) {
  // The title lives on its own root: the boot object outlives the scene, the title must not.
  Object& canvas = engine.create("BootCanvas");
  canvas.add<Canvas>();
  canvas.add<RectLayout>().size = {Canvas::kReferenceWidth, Canvas::kReferenceHeight};
  ui::panel(engine, &canvas, "Backdrop", {0.f, 0.f}, {1280.f, 720.f}, {0.03f, 0.05f, 0.08f, 1.f});
  ui::label(engine, &canvas, "Title", "Bayline", {0.f, 40.f}, {900.f, 140.f}, 110.f).bold = true;
  ui::label(engine, &canvas, "Loading", "Warming up...", {0.f, -80.f}, {900.f, 40.f}, 28.f);

  // GameInitialize rides on the boot object: it lives for the whole run, so the analytics start
  // happens once, before the main scene and with it any level launch.
  Object& boot = engine.create("Boot");
  boot.add<initialize>();
  boot.add<GameInitialize>();

  // The advertising object: built once, with the boot scene, so it exists before the first
  // interstitial request; AdsManager keeps it alive from then on.
  register_ads_operations();
  Object& ads = engine.create("Ads");
  AdsManager& manager = ads.add<AdsManager>();
  if (const Settings* settings = engine.service<Settings>()) manager.AdServiceId = settings->ad_service_game_id;
  ads.add<AdViewScene>();
  ads.add<InterstitialAdScene>();
  ads.add<RewardedVideoAdScene>();
}

}  // namespace bl
