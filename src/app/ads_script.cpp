/*
 * Gives scripts a JSON picture of the advert system and commands that act on it. Registration
 * binds both; a dump then goes from the game's advert scenes down to the engine's ad services and
 * writes each layer under its own key. Scene pointers are static and may belong to another engine,
 * so they are compared with the engine being dumped before use. The commands work on the runtime
 * their call carries and return false on a bad argument count or a failed action.
 */
#include "app/ads_script.h"

#include <cmath>

#include "app/runtime.h"
#include "app/script_registry.h"
#include "platform/ads/ad_screen.h"
#include "platform/ads/house_ad_network.h"
#include "platform/ads/house_ad_service.h"
#include "platform/core/engine.h"
#include "services/ad_view_scene.h"
#include "services/ads_manager.h"
#include "services/interstitial_ad_scene.h"
#include "services/rewarded_video_ad_scene.h"

namespace bl {

namespace {

using nlohmann::json;

// The rounding is done in double because a widened float prints its binary tail: 0.1f would appear
// as 0.10000000149011612, while here it becomes 10 / 100 = 0.1.
double hundredths(float v) { return std::round(double(v) * 100.0) / 100.0; }

json ad_state(const NetworkAd* ad) { return ad ? json(state_name(ad->state())) : json(nullptr); }

json advert_json(const FullScreenAdvert& a) {
  return {{"format", format_name(a.format)}, {"service", a.service},       {"placement", a.placement},
          {"title", a.title},                {"body", a.body},             {"seconds_left", hundredths(a.seconds_left)},
          {"finished", a.finished}};
}

// A template, since it only needs both scene types to offer the same members. The ad comes in
// separately because each scene names its accessor differently.
template <class Scene>
json full_screen_component(const Scene* scene, const NetworkAd* ad) {
  // A missing scene gives null for the whole entry, while a scene without an ad gives an object
  // whose "ad" is null.
  if (!scene) return nullptr;
  return {{"isLoaded", scene->isLoaded},
          {"didClose", scene->did_close()},
          {"ad", ad_state(ad)},
          {"failures_in_a_row", scene->failures_in_a_row()},
          {"retry_in", hundredths(scene->retry_in())}};
}

// The switch, scene, engine_service and screen keys are written on each dump, with null or a
// placeholder when there is nothing to show. "cap" and "loads" are left out when their service is
// absent.
void fill_ads(Engine& engine, json& section) {
  json sw = {{"status", "no AdsManager"}, {"entries", json::array()}};
  if (const AdsManager* m = AdsManager::instance; m && &m->engine() == &engine) {
    sw["status"] = m->ad_switch_status();
    for (const AdJsonClass& e : m->AdJsonClass) sw["entries"].push_back({{"ID", e.ID}, {"IsActive", e.IsActive}});
  }
  section["switch"] = sw;
  const AdViewScene* banner = AdViewScene::instance && &AdViewScene::instance->engine() == &engine ? AdViewScene::instance : nullptr;
  section["banner"] = banner ? json{{"IsLoaded", banner->IsLoaded},
                                    {"currentAdViewPosition", position_name(banner->currentAdViewPosition)},
                                    {"ad", ad_state(banner->adView.get())}}
                             : json(nullptr);
  const auto* inter = InterstitialAdScene::instance;
  // Cleared before the next line asks for its ad, so one null test there covers both no scene and
  // another engine's scene.
  if (inter && &inter->engine() != &engine) inter = nullptr;
  section["interstitial"] = full_screen_component(inter, inter ? inter->interstitialAd() : nullptr);
  const auto* rewarded = RewardedVideoAdScene::instance;
  if (rewarded && &rewarded->engine() != &engine) rewarded = nullptr;
  section["rewarded"] = full_screen_component(rewarded, rewarded ? rewarded->rewardedVideoAd() : nullptr);

  json service = nullptr;
  // The cast gives null both for no service and for another implementation, and the key then stays
  // null.
  if (const auto* s = dynamic_cast<const HouseAdService*>(engine.service<EngineAdService>())) {
    service = {{"game_id", s->game_id()}, {"placements", json::object()}};
    // Keyed by name, so of two placements with the same name the later one is kept.
    for (const auto& p : s->placements()) service["placements"][p.name] = state_name(p.state);
  }
  section["engine_service"] = service;

  json screen = nullptr;
  if (const AdScreen* ads = engine.service<AdScreen>()) {
    const BannerView& b = ads->banner();
    // "stack" is the number of adverts, not a list. The front advert and the banner are tested
    // separately, so either can be null while the other is shown.
    screen = {{"on_screen", ads->on_screen()},
              {"front", ads->top() ? advert_json(*ads->top()) : json(nullptr)},
              {"stack", ads->stack().size()},
              {"banner", b.visible ? json{{"position", position_name(b.position)},
                                          {"x", hundredths(b.x)},
                                          {"y", hundredths(b.y)},
                                          {"height", hundredths(b.height)},
                                          {"text", b.text}}
                                   : json(nullptr)}};
  }
  section["screen"] = screen;
  if (const AdFrequencyCap* cap = engine.service<AdFrequencyCap>())
    section["cap"] = {{"min_interval_s", hundredths(cap->min_interval_seconds())},
                      {"holds", cap->holds_interstitials()},
                      {"seconds_left", hundredths(cap->seconds_left())},
                      {"window_away", cap->window_away()}};
  if (const auto* net = dynamic_cast<const HouseAdNetwork*>(engine.service<AdNetwork>()))
    section["loads"] = {{"banner", net->loads_started(AdFormat::Banner)},
                        {"interstitial", net->loads_started(AdFormat::Interstitial)},
                        {"rewarded", net->loads_started(AdFormat::RewardedVideo)}};
}

bool cmd_ad_close(ScriptCall& call) {
  if (!call.expect_count(0, 0)) return false;
  // The result of close_top is the only test for an advert being up; ad drop relies on destroy_top
  // in the same way.
  if (!call.runtime.ad_screen().close_top()) return call.fail("no advert is on screen");
  return true;
}

bool cmd_ad_drop(ScriptCall& call) {
  if (!call.expect_count(0, 0)) return false;
  if (!call.runtime.ad_screen().destroy_top()) return call.fail("no advert is on screen");
  return true;
}

bool cmd_ad_offline(ScriptCall& call) {
  if (!call.expect_count(1, 1)) return false;
  const std::string& v = call.arg(0);
  // The match is exact, so "On" or "1" fails and leaves the network setting as it was.
  if (v != "on" && v != "off") return call.fail("'" + v + "' is neither on nor off");
  call.runtime.ad_network().config().offline = v == "on";
  return true;
}

}  // namespace

void register_ads_script() {
  // The bare name has a handler that can only fail, which answers a call reaching it with the
  // accepted forms.
  register_script_command("ad", "ad close|drop|offline on|off", [](ScriptCall& call) {
    return call.fail("unknown ad command; use ad close, ad drop or ad offline on|off");
  });
  register_script_command("ad close", "ad close", cmd_ad_close);
  register_script_command("ad drop", "ad drop", cmd_ad_drop);
  register_script_command("ad offline", "ad offline on|off", cmd_ad_offline);
  register_dump_section("ads", fill_ads);
}

}  // namespace bl
