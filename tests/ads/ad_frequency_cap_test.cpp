// The house adverts' frequency cap on the real game with adverts on screen: within the interval
// after a full-screen advert no interstitial shows from either service, after it one does; the
// rewarded video is never held and its close starts the interval; the window's absence holds them.
#include <string>

#include "ads/ads_fixture.h"

namespace bl {
namespace {

using nlohmann::json;
using test::AdsGame;

const std::string kCapped = R"({"ad_switch_url": "", "ads_fill_rate": 1, "ads_min_interval_s": 20})";

int adverts_opened(AdsGame& game) { return int(game.screen().adverts_opened()); }

TEST(AdFrequencyCap, RequestsWithinTheIntervalShowNothingAndOneAfterItShowsOne) {
  AdsGame game(kCapped);
  game.boot();
  // Two requests in a row, as at a level launch: only the first shows.
  ASSERT_EQ(game.script("call AdsManager.GameOver\ncall AdsManager.GameOver\n"), "");
  EXPECT_EQ(game.ads()["screen"]["stack"], 1);
  ASSERT_EQ(game.script("ad close\nframes 1\n"), "");
  EXPECT_EQ(adverts_opened(game), 1);

  // A request in the interval, from either service, finds nothing ready; the loads wait unfilled.
  ASSERT_EQ(game.script("seconds 10\ncall AdsManager.GameOver\nframes 1\n"), "");
  EXPECT_EQ(adverts_opened(game), 1);
  EXPECT_EQ(game.ads()["interstitial"]["isLoaded"], false);
  EXPECT_EQ(game.ads()["cap"]["holds"], true);
  EXPECT_EQ(game.log_count("ads: interstitial request: nothing is ready"), 2);

  // After the interval one request shows one advert.
  ASSERT_EQ(game.script("seconds 11\n"), "");
  EXPECT_EQ(game.ads()["cap"]["holds"], false);
  EXPECT_EQ(game.ads()["interstitial"]["isLoaded"], true);
  ASSERT_EQ(game.script("call AdsManager.GameOver\ncall AdsManager.GameOver\n"), "");
  EXPECT_EQ(adverts_opened(game), 2);
  EXPECT_EQ(game.ads()["screen"]["front"]["service"], "ad network");
}

TEST(AdFrequencyCap, TheRewardedVideoIsNeverHeldAndItsCloseStartsTheInterval) {
  AdsGame game(kCapped);
  game.boot();
  ASSERT_EQ(game.script("call AdsManager.GameOver\nad close\nframes 1\n"), "");
  ASSERT_EQ(game.script("seconds 0.5\ncall AdsManager.ShowRewarded\n"), "");
  ASSERT_NE(game.ads()["screen"]["front"], nullptr) << "the player asked for the video";
  EXPECT_EQ(game.ads()["screen"]["front"]["format"], "rewarded video");
  ASSERT_EQ(game.script("ad close\nframes 1\n"), "");

  // An interstitial that loaded before the video (the interval had passed) stays back after it.
  ASSERT_EQ(game.script("seconds 21\ncall AdsManager.ShowRewarded\nad close\nframes 1\n"), "");
  ASSERT_EQ(game.ads()["interstitial"]["isLoaded"], true);
  const int before = adverts_opened(game);
  ASSERT_EQ(game.script("call AdsManager.GameOver\nframes 1\n"), "");
  EXPECT_EQ(adverts_opened(game), before) << "no interstitial straight after the video";
  EXPECT_EQ(game.ads()["screen"]["front"], nullptr);
  ASSERT_EQ(game.script("seconds 21\ncall AdsManager.GameOver\n"), "");
  EXPECT_EQ(adverts_opened(game), before + 1) << "the interval over, the next request shows one";
}

TEST(AdFrequencyCap, NoInterstitialWhileTheWindowIsAway) {
  AdsGame game(R"({"ad_switch_url": "", "ads_fill_rate": 1, "ads_min_interval_s": 0})");
  game.boot();
  game.runtime().ad_cap().set_window_away(true);
  ASSERT_EQ(game.script("call AdsManager.GameOver\nframes 1\n"), "");
  EXPECT_EQ(adverts_opened(game), 0);
  game.runtime().ad_cap().set_window_away(false);
  ASSERT_EQ(game.script("frames 1\ncall AdsManager.GameOver\n"), "");
  EXPECT_EQ(adverts_opened(game), 1);
}

}  // namespace
}  // namespace bl
