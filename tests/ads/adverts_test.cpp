// The advertising controller and its three ad components with the house adverts on screen: what
// the interstitial and rewarded requests show, the skip, reloading after close and failure, the
// banner, the game standing still behind an advert, and the log texts.
#include <string>

#include "ads/ads_fixture.h"
#include "flow/ad_requests.h"
#include "platform/ads/ad_retry.h"
#include "platform/prefs/pref_store.h"
#include "services/ad_view_scene.h"
#include "services/ads_manager.h"
#include "services/interstitial_ad_scene.h"
#include "services/rewarded_video_ad_scene.h"

namespace bl {
namespace {

using nlohmann::json;
using test::AdsGame;

std::string front_service(AdsGame& game) {
  const json front = game.ads()["screen"]["front"];
  return front.is_null() ? "none" : front["service"].get<std::string>() + " " + front["format"].get<std::string>();
}

TEST(Adverts, EverythingLoadsAtStartAndTheBannerShowsAtTheTop) {
  AdsGame game;
  game.boot();
  const json ads = game.ads();
  EXPECT_EQ(ads["interstitial"]["isLoaded"], true);
  EXPECT_EQ(ads["rewarded"]["isLoaded"], true);
  EXPECT_EQ(ads["engine_service"]["placements"], json({{"video", "loaded"}, {"rewardedVideo", "loaded"}}));
  EXPECT_EQ(ads["engine_service"]["game_id"], "bayline-house");
  EXPECT_EQ(ads["banner"]["IsLoaded"], true);
  EXPECT_EQ(ads["banner"]["currentAdViewPosition"], "custom") << "left at custom offset when it loads";
  EXPECT_EQ(ads["screen"]["banner"]["position"], "top");
  EXPECT_EQ(ads["screen"]["banner"]["height"], 50.0);
  EXPECT_EQ(game.log_count("Interstitial ad loaded."), 1);
  EXPECT_EQ(game.log_count("RewardedVideo ad loaded."), 1);
  EXPECT_TRUE(game.engine().find_path("Ads")->kept_alive());
}

// Two requests in a row, as at a level launch: the network's interstitial, then the engine ad
// service's default placement in front of it. The game stands still until both are closed.
TEST(Adverts, TwoInterstitialRequestsInARowShowTheNetworksThenTheEngineServices) {
  AdsGame game;
  game.boot();
  ASSERT_EQ(game.script("call AdsManager.GameOver\ncall AdsManager.GameOver\n"), "");
  EXPECT_EQ(game.ads()["screen"]["stack"], 2);
  EXPECT_EQ(front_service(game), "engine ad service interstitial");
  EXPECT_EQ(game.ads()["interstitial"]["isLoaded"], false);

  const auto frame = game.engine().time().frame_count;
  ASSERT_EQ(game.script("frames 30\n"), "");
  EXPECT_EQ(game.engine().time().frame_count, frame) << "no game frame runs behind an advert";
  EXPECT_NE(game.script("press Canvas/MainPanel/PlayBtn\n").find("an advert covers the screen"), std::string::npos);
  EXPECT_NE(game.script("seconds 1\n").find("an advert covers the screen"), std::string::npos);

  ASSERT_EQ(game.script("ad close\n"), "");
  EXPECT_EQ(front_service(game), "ad network interstitial");
  ASSERT_EQ(game.script("ad close\nframes 1\n"), "");
  EXPECT_EQ(game.log_count("Interstitial ad logged impression."), 1);
  EXPECT_EQ(game.log_count("Interstitial ad did close."), 1);
  EXPECT_EQ(front_service(game), "none");
  EXPECT_GT(game.engine().time().frame_count, frame) << "closing the last advert resumes the game";
  // A new ad object loads at once after the close.
  ASSERT_EQ(game.script("seconds 0.5\n"), "");
  EXPECT_EQ(game.ads()["interstitial"]["isLoaded"], true);
  EXPECT_EQ(game.ads()["loads"]["interstitial"], 2);
  EXPECT_EQ(game.log_count("Interstitial ad loaded."), 2);
}

// The window shows the advert that holds the game: each held frame is drawn, no game frame runs.
TEST(Adverts, AFrameHeldByAnAdvertIsStillDrawn) {
  struct Counter final : FrameDrawer {
    int draws = 0;
    void draw(Engine&) override { ++draws; }
  } counter;
  AdsGame game;
  game.boot();
  game.engine().set_drawer(&counter);
  ASSERT_EQ(game.script("call AdsManager.GameOver\n"), "");
  ASSERT_TRUE(game.runtime().game_held_by_advert());
  const int draws = counter.draws;
  const auto frame = game.engine().time().frame_count;
  game.frames(5);
  EXPECT_EQ(counter.draws, draws + 5);
  EXPECT_EQ(game.engine().time().frame_count, frame);
  game.engine().set_drawer(nullptr);
}

TEST(Adverts, ARequestWhileTheInterstitialLoadsStartsNoSecondLoad) {
  AdsGame game;
  game.boot();
  ASSERT_EQ(game.script("call InterstitialAdScene.LoadInterstitial\n"), "");
  const json loads = game.ads()["loads"]["interstitial"];
  ASSERT_EQ(game.ads()["interstitial"]["ad"], "loading");
  ASSERT_EQ(game.script("call AdsManager.GameOver\n"), "");
  EXPECT_EQ(front_service(game), "engine ad service interstitial") << "the engine ad service's ad when ready";
  EXPECT_EQ(game.ads()["loads"]["interstitial"], loads);
  ASSERT_EQ(game.script("ad close\n"), "");

  // With the engine ad service's placement not ready either: nothing at all.
  ASSERT_EQ(game.script("call AdsManager.GameOver\n"), "");
  EXPECT_EQ(front_service(game), "none");
  EXPECT_EQ(game.ads()["loads"]["interstitial"], loads);
  EXPECT_EQ(game.ads()["engine_service"]["placements"]["video"], "loading");
}

// The skip with the network's video: the next-level step starts at once, and a video closed early
// still skips (no reward is waited for).
TEST(Adverts, SkipWithTheNetworksVideoMovesToTheNextLevelEvenWhenClosedEarly) {
  AdsGame game;
  game.runtime().prefs().set_int("Mod", 0);
  game.boot();
  ASSERT_EQ(game.script("call CanvasManager.Skip\n"), "");
  EXPECT_EQ(front_service(game), "ad network rewarded video");
  EXPECT_EQ(game.ads()["rewarded"]["isLoaded"], false);
  ASSERT_EQ(game.script("frames 60\nad close\nframes 40\n"), "");  // one second of a five-second video
  // The next-level step ran: the main scene reloaded onto the level page, and the transition's
  // own interstitial request put the network's interstitial up.
  EXPECT_EQ(game.log_count("scene loaded: Main"), 2);
  EXPECT_EQ(front_service(game), "ad network interstitial");
  ASSERT_EQ(game.script("ad close\nframes 2\n"), "");
  EXPECT_TRUE(game.engine().find_path("Canvas/LevelPanel")->active_in_hierarchy());
  EXPECT_EQ(game.log_count("Rewarded video ad not validated, or no response from server"), 1);
  EXPECT_EQ(game.log_count("Rewarded video ad validated by server"), 0);
  EXPECT_EQ(game.log_count("Rewarded video ad did close."), 1);
  EXPECT_EQ(game.log_count("RewardedVideo ad logged impression."), 1);
}

TEST(Adverts, AVideoWatchedToTheEndIsValidated) {
  AdsGame game;
  game.boot();
  ASSERT_EQ(game.script("call AdsManager.ShowRewarded\n"), "");
  ASSERT_EQ(game.script("frames 200\n"), "");
  EXPECT_EQ(game.ads()["screen"]["front"]["seconds_left"], 1.67) << "counts down in real time";
  ASSERT_EQ(game.script("frames 120\n"), "");
  EXPECT_EQ(game.ads()["screen"]["front"]["finished"], true);
  EXPECT_EQ(game.log_count("Rewarded video ad validated by server"), 1);
  EXPECT_EQ(front_service(game), "ad network rewarded video") << "an ended video waits for its close";
  ASSERT_EQ(game.script("ad close\n"), "");
}

// With only the engine ad service's "rewardedVideo" ready: that video shows, and nothing is skipped.
TEST(Adverts, SkipWithOnlyTheEngineServicesVideoSkipsNothing) {
  AdsGame game;
  game.runtime().prefs().set_int("Mod", 0);
  game.boot();
  ASSERT_EQ(game.script("call RewardedVideoAdScene.LoadRewardedVideo\n"), "");  // the network's is loading
  ASSERT_EQ(game.script("call CanvasManager.Skip\n"), "");
  EXPECT_EQ(front_service(game), "engine ad service rewarded video");
  ASSERT_EQ(game.script("ad close\nseconds 1\n"), "");
  EXPECT_EQ(game.log_count("scene loaded: Main"), 1) << "the level is not skipped";
  EXPECT_NE(game.log().find("rewardedVideo (the level is not skipped)"), std::string::npos);
}

// With the engine ad service's default placement just shown (so reloading) and only its
// "rewardedVideo" ready, a rewarded request shows the engine's rewarded video.
TEST(Adverts, TheRewardedFallbackAsksForTheRewardedPlacement) {
  AdsGame game;
  game.boot();
  ASSERT_EQ(game.script("call InterstitialAdScene.LoadInterstitial\ncall AdsManager.GameOver\n"), "");
  ASSERT_EQ(front_service(game), "engine ad service interstitial");
  ASSERT_EQ(game.script("ad close\ncall RewardedVideoAdScene.LoadRewardedVideo\n"), "");
  ASSERT_EQ(game.ads()["engine_service"]["placements"], json({{"video", "loading"}, {"rewardedVideo", "loaded"}}));
  ASSERT_EQ(game.script("call AdsManager.ShowRewarded\n"), "");
  EXPECT_EQ(front_service(game), "engine ad service rewarded video");
  ASSERT_EQ(game.script("ad close\n"), "");
}

// The network's rewarded video asked for while nothing is loaded: a load starts, nothing shows and
// the level is not skipped; the video is there once the load is done.
TEST(Adverts, ShowRewardedVideoWithNothingLoadedStartsALoadAndSkipsNothing) {
  AdsGame game;
  game.runtime().prefs().set_int("Mod", 0);
  game.boot();
  ASSERT_EQ(game.script("call RewardedVideoAdScene.LoadRewardedVideo\n"), "");
  const int loads = game.ads()["loads"]["rewarded"].get<int>();
  ASSERT_EQ(game.ads()["rewarded"]["isLoaded"], false);
  ASSERT_EQ(game.script("call RewardedVideoAdScene.ShowRewardedVideo\n"), "");
  EXPECT_EQ(game.ads()["loads"]["rewarded"], loads + 1);
  EXPECT_EQ(front_service(game), "none");
  ASSERT_EQ(game.script("seconds 1\n"), "");
  EXPECT_EQ(game.log_count("scene loaded: Main"), 1) << "the level was skipped";
  EXPECT_EQ(game.ads()["rewarded"]["isLoaded"], true);
}

// Offline: every load fails and is tried again, for as long as the failures come, with a new ad
// object each time and a growing, capped wait; back online, the next attempt loads.
TEST(Adverts, OfflineTheyKeepReloadingAndLoadOnceBackOnline) {
  AdsGame game(R"({"ad_switch_url": "", "ads_fill_rate": 1, "ads_offline": true})");
  ASSERT_EQ(game.script("seconds 60\n"), "");
  const int inter = game.ads()["loads"]["interstitial"].get<int>();
  const int rewarded = game.ads()["loads"]["rewarded"].get<int>();
  // 0.4 s a load plus 0.5, 1, 2, 4, then 8 s waits: 11 attempts in a minute; per frame would be 3600.
  EXPECT_GE(inter, 10);
  EXPECT_LE(inter, 12);
  EXPECT_EQ(rewarded, inter);
  EXPECT_EQ(game.log_count("Interstitial ad failed to load with error: Network is offline"), inter);
  EXPECT_EQ(game.log_count("RewardedVideo ad failed to load with error: Network is offline"), rewarded);
  EXPECT_EQ(game.ads()["banner"]["IsLoaded"], false);
  EXPECT_EQ(game.ads()["loads"]["banner"], 1) << "a failed banner is not tried again";
  EXPECT_EQ(game.ads()["interstitial"]["isLoaded"], false);
  ASSERT_EQ(game.script("call AdsManager.GameOver\ncall AdsManager.ShowRewarded\n"), "");
  EXPECT_EQ(front_service(game), "none") << "nothing loaded anywhere: the requests do nothing";

  ASSERT_EQ(game.script("ad offline off\nseconds 9\n"), "");
  EXPECT_EQ(game.ads()["interstitial"]["isLoaded"], true);
  EXPECT_EQ(game.ads()["rewarded"]["isLoaded"], true);
  EXPECT_EQ(game.ads()["interstitial"]["failures_in_a_row"], 0);
}

// Offline, frame by frame: after the first failed load the next one starts only once the first
// step of the wait (0.5 s) is over, and after the second failure once the next step (1 s) is.
TEST(Adverts, AReloadAfterAFailedLoadWaitsItsStep) {
  AdsGame game(R"({"ad_switch_url": "", "ads_fill_rate": 1, "ads_offline": true, "ads_min_interval_s": 0})");
  game.frames(2);  // the start sequence's first load
  std::vector<int> failed_at, loaded_at;  // frames at which failures came and loads started
  int failures = 0, loads = game.ads()["loads"]["interstitial"].get<int>();
  ASSERT_EQ(loads, 1);
  ASSERT_EQ(game.ads()["interstitial"]["failures_in_a_row"], 0);
  for (int frame = 1; frame <= 200 && loaded_at.size() < 2; ++frame) {
    game.frames(1);
    const json ads = game.ads();
    if (const int f = ads["interstitial"]["failures_in_a_row"].get<int>(); f != failures) {
      failures = f;
      failed_at.push_back(frame);
    }
    if (const int l = ads["loads"]["interstitial"].get<int>(); l != loads) {
      EXPECT_EQ(l, loads + 1) << "two loads started in one frame";
      loads = l;
      loaded_at.push_back(frame);
    }
  }
  ASSERT_EQ(loaded_at.size(), 2u);
  ASSERT_GE(failed_at.size(), 2u);
  EXPECT_NEAR(loaded_at[0] - failed_at[0], 30, 2) << "0.5 s at 60 frames a second";
  EXPECT_NEAR(loaded_at[1] - failed_at[1], 60, 2) << "then 1 s";
}

TEST(Adverts, TheRetryWaitDoublesFromHalfASecondToEightAndStaysThere) {
  const float expected[] = {0.5f, 1.f, 2.f, 4.f, 8.f, 8.f, 8.f};
  for (int k = 0; k < 7; ++k) EXPECT_FLOAT_EQ(ad_retry_delay_seconds(k + 1), expected[k]) << k + 1;
  EXPECT_FLOAT_EQ(ad_retry_delay_seconds(1000000), kAdRetryMaxSeconds);
}

// An advert's screen taken down without a close: the Part's two lines, and a new load, since
// nothing else would ever load the next one.
TEST(Adverts, AScreenDestroyedWithoutACloseSaysSoAndLoadsAgain) {
  AdsGame game;
  game.boot();
  ASSERT_EQ(game.script("call AdsManager.GameOver\nad drop\nframes 1\n"), "");
  EXPECT_EQ(game.log_count("Interstitial activity destroyed without being closed first."), 1);
  EXPECT_EQ(game.log_count("Game should resume."), 1);
  EXPECT_EQ(game.log_count("Interstitial ad did close."), 0);
  ASSERT_EQ(game.script("call AdsManager.ShowRewarded\nad drop\nframes 1\n"), "");
  EXPECT_EQ(game.log_count("Rewarded video activity destroyed without being closed first."), 1);
  EXPECT_EQ(game.log_count("Game should resume. User should not get a reward."), 1);
  ASSERT_EQ(game.script("seconds 0.5\n"), "");
  EXPECT_EQ(game.ads()["interstitial"]["isLoaded"], true);
  EXPECT_EQ(game.ads()["rewarded"]["isLoaded"], true);
}

TEST(Adverts, TheBannerCyclesItsPositionsAndMovesToTheCustomOffsetWhenTheScreenTurns) {
  AdsGame game;
  game.boot();
  const auto banner = [&] { return game.ads()["screen"]["banner"]; };
  // The first turn places it again at currentAdViewPosition: the custom offset.
  game.runtime().services().set_screen_size(720, 1280);
  game.frames(1);
  EXPECT_EQ(banner()["position"], "custom");
  EXPECT_EQ(banner()["y"], 100.0);
  game.runtime().services().set_screen_size(1280, 720);
  const char* cycle[] = {"top", "bottom", "custom", "top"};
  for (const char* want : cycle) {
    ASSERT_EQ(game.script("call AdViewScene.ChangePosition\n"), "");
    EXPECT_EQ(banner()["position"], want);
    EXPECT_EQ(game.ads()["banner"]["currentAdViewPosition"], want);
  }
  game.frames(1);  // turned back: placed again where ChangePosition left it
  EXPECT_EQ(banner()["position"], "top");
}

TEST(Adverts, TheComponentsSayWhenTheyAreDestroyedAndTheHooksGo) {
  AdsGame game;
  game.boot();
  ASSERT_NE(AdHooks::interstitial, nullptr);
  game.end();
  EXPECT_EQ(game.log_count("AdViewTest was destroyed!"), 1);
  EXPECT_EQ(game.log_count("InterstitialAdTest was destroyed!"), 1);
  EXPECT_EQ(game.log_count("RewardedVideoAdTest was destroyed!"), 1);
  EXPECT_EQ(AdHooks::interstitial, nullptr);
  EXPECT_EQ(AdsManager::instance, nullptr);
}

// Headless without --ads: the same requests, loads and closes, but an advert never holds the game.
TEST(Adverts, WithAdvertsOffTheyAreLoggedAndCloseByThemselves) {
  AdsGame game(R"({"ad_switch_url": "", "ads_fill_rate": 1})", /*on_screen=*/false);
  game.runtime().prefs().set_int("Mod", 0);
  game.boot();
  ASSERT_EQ(game.script("press Canvas/MainPanel/PlayBtn\nframes 1\n"), "");
  EXPECT_EQ(game.log_count("Interstitial ad logged impression."), 1);
  EXPECT_EQ(game.log_count("Interstitial ad did close."), 1);
  EXPECT_FALSE(game.runtime().game_held_by_advert());
  ASSERT_EQ(game.script("call CanvasManager.Skip\nseconds 1\n"), "");
  EXPECT_EQ(game.log_count("scene loaded: Main"), 2) << "the skip reloaded the main scene";
  EXPECT_EQ(game.log_count("Rewarded video ad validated by server"), 1) << "a video nobody sees counts as played";
  EXPECT_EQ(game.log_count("Rewarded video ad did close."), 1);
}

}  // namespace
}  // namespace bl
