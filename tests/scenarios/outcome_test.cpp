// How a level ends on the real main scene: completion with its rating, reward and reveal; the
// crash; the time-out; next level, restart and home with the unlock rule; pause.
#include "level_fixture.h"

#include <climits>

#include "flow/ad_requests.h"
#include "level/game_end.h"
#include "level/level_complete.h"
#include "level/star_calculator.h"
#include "level/time_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/star_gauge.h"

namespace bl::test {
namespace {

using nlohmann::json;

// Only builds the script text; nothing moves until a caller runs it, and the closing newline lets
// callers append more steps. The order counts: the lever leaves park, the car is put on the bay's
// centre in line with it, two frames pass, and the shift back to P with one more frame completes
// the level.
std::string park_in_bay(Game& game, int level) {
  return "gear D\n" + place_in_bay(game, level, 0.f, 0.f) + "frames 2\ngear P\nframes 1\n";
}

// Both clocks are looked up afresh on each call, so a test can ask again after a scene reload
// instead of holding a reference into the old scene. The path and the component must exist, since
// the results are dereferenced unchecked.
StarCalculator& star_clock(Game& game) { return *game.engine().find_path(kStarClock)->get<StarCalculator>(); }
TimeManager& countdown(Game& game) { return *game.engine().find_path(kCountdown)->get<TimeManager>(); }

// Keeps the order of the event log, so comparing the whole list also catches a repeated, surplus
// or misplaced event.
std::vector<std::string> progressions(Game& game) {
  std::vector<std::string> out;
  for (const AnalyticsEvent& e : game.runtime().analytics().events()) out.push_back(e.progression);
  return out;
}

// Counts interstitial requests while it lives, in place of the advertising controller.
struct AdCounter {
  // Static because the hook's lambda captures nothing and can reach only a variable that belongs
  // to no object. Two counters alive at once would share it.
  static inline int count = 0;
  AdCounter() {
    count = 0;
    AdHooks::interstitial = [] { ++count; };
  }
  // Leaves the hook empty instead of putting back the one it replaced, so no later request reaches
  // this count; the next boot installs hooks again.
  ~AdCounter() { AdHooks::interstitial = nullptr; }
};

// =============================================================================================
// completion
// =============================================================================================
TEST(Outcome, NormalLevelParkedFastGivesThreeStarsAndAThousandCoins) {
  Game game;
  // A balance other than zero shows that the reward is added to the saved coins: 50 + 1000 = 1050.
  game.prefs().set_int("Coins", 50);
  game.boot();
  ASSERT_EQ(launch_and_start(game, 3), "");
  ASSERT_EQ(game.script(park_in_bay(game, 3)), "");
  ASSERT_TRUE(game.active(kCompletePanel));
  EXPECT_EQ(game.prefs().get_int("Coins"), 1050) << "paid when the panel opens";
  const AnalyticsEvent& done = game.runtime().analytics().events().back();
  EXPECT_EQ(done.progression, "CareerLevelComplete");
  // For a Normal level the score is the index of the level played, not its stars or coins.
  EXPECT_EQ(done.score, 3);
  EXPECT_FALSE(star_clock(game).enabled()) << "the Normal clock stops";

  // The coin text counts up 100 a frame and stops at the reward; the stars come one by one.
  std::vector<std::string> texts;
  const std::string coins = kCompletePanel + "/Coins";
  // Each pass reads before it steps, so texts[k] is the text k frames after parking. With 200 at k
  // = 1 and 100 more a frame, 1,000 is reached at k = 9; index 10 and the read after the loop
  // check that the count stays there.
  for (int k = 0; k < 12; ++k) {
    texts.push_back(game.text(coins));
    game.frames(1);
  }
  EXPECT_EQ(texts[1], "200");
  EXPECT_EQ(texts[10], "1,000");
  EXPECT_EQ(game.text(coins), "1,000");
  json level = game.dump()["level"];
  EXPECT_EQ(level["stars"], 3);
  EXPECT_EQ(level["reward"], 1000);
  EXPECT_EQ(level["stars_shown"], 1) << "0.2 s in";
  // The loop's 12 frames made 0.2 s, so these two waits look at 0.7 s and 1.2 s, with one more
  // star showing each time. Other tests wait 1.2 s after parking for the same reason: by then
  // three stars are out.
  ASSERT_EQ(game.script("seconds 0.5\n"), "");
  EXPECT_EQ(game.dump()["level"]["stars_shown"], 2);
  ASSERT_EQ(game.script("seconds 0.5\n"), "");
  EXPECT_EQ(game.dump()["level"]["stars_shown"], 3);
  EXPECT_EQ(game.prefs().get_int("Coins"), 1050) << "paid once";
}

// The gauge's fill at the moment of parking decides the rating; exactly 0.64 and 0.32 are the
// lower ends of three and two stars, and the HUD's gauge lights as many whole stars as it pays.
TEST(Outcome, GaugeThresholdsDecideStarsAndReward) {
  struct Case {
    float fill;
    int stars, reward;
  };
  for (const Case& c : {Case{1.f, 3, 1000}, Case{0.83f, 3, 1000}, Case{0.65f, 3, 1000}, Case{0.64f, 3, 1000}, Case{0.6399f, 2, 500}, Case{0.5f, 2, 500},
                        Case{0.32f, 2, 500}, Case{0.3199f, 1, 200}, Case{0.f, 1, 200}}) {
    SCOPED_TRACE("fill " + std::to_string(c.fill));
    Game game;
    game.boot();
    ASSERT_EQ(launch_and_start(game, 0), "");
    ASSERT_EQ(game.script("gear D\n" + place_in_bay(game, 0, 0.f, 0.f) + "frames 2\n"), "");
    const Image& gauge = *star_clock(game).StarImage;
    star_clock(game).StarImage->set_fill_amount(c.fill);
    const float lit = star_gauge_position(gauge.fill_amount(), gauge.star_marks);
    EXPECT_EQ(stars_showing(lit), c.stars) << "the HUD's gauge lights the stars that parking now pays";
    EXPECT_FLOAT_EQ(lit * 3.f, float(c.stars)) << "whole stars: a part-lit star reads as half paid";
    ASSERT_EQ(game.script("gear P\nframes 1\nseconds 1.2\n"), "");
    const json level = game.dump()["level"];
    EXPECT_EQ(level["stars"], c.stars);
    EXPECT_EQ(level["stars_shown"], c.stars);
    EXPECT_EQ(game.prefs().get_int("Coins"), c.reward);
  }
}

// A completed Impossible level reports the Normal index, and its countdown stands still.
TEST(Outcome, ImpossibleCompletionFreezesTheCountdown) {
  Game game;
  // Differs from the Impossible level played, 2, so the score below shows which of the two indices
  // was reported.
  game.prefs().set_int("Levels", 7);
  game.boot();
  ASSERT_EQ(launch_and_start(game, 2, true), "");
  ASSERT_EQ(game.script(park_in_bay(game, 2)), "");
  EXPECT_EQ(game.runtime().analytics().events().back().score, 7);
  const float left = countdown(game).CurrentTime;
  const std::string text = game.text(kCountdown + "/Text");
  ASSERT_EQ(game.script("seconds 3\n"), "");
  // Exact equality is meant: a stopped countdown is not written at all, so even one frame's step
  // in these 3 s would fail here.
  EXPECT_EQ(countdown(game).CurrentTime, left);
  EXPECT_EQ(game.text(kCountdown + "/Text"), text);
  EXPECT_EQ(game.prefs().get_int("Coins"), 1000) << "its star gauge never drained: full marks";
}

// =============================================================================================
// crash and time-out
// =============================================================================================
TEST(Outcome, DrivingIntoAWallFailsTheLevelAndFreezesTheCar) {
  Game game;
  game.boot();
  AdCounter ads;  // after the boot, which installs the advertising controller's own hooks
  ASSERT_EQ(launch_and_start(game, 0), "");
  // Level 0's far wall stands across the lot at z 32; the car starts 6 m short of it.
  ASSERT_EQ(game.script("gear D\nplace " + car_path(game) + " 0 0 26 0\nframes 1\n"), "");
  // The counter is already in place during the launch, whose walk through the menus can make
  // requests of its own, so the crash is measured as a difference from here.
  const int ads_before = AdCounter::count;
  ASSERT_EQ(game.script("input Vertical 1\nseconds 4\n"), "");
  ASSERT_TRUE(game.active(kCrashPanel));
  EXPECT_EQ(progressions(game), (std::vector<std::string>{"LevelStart", "LevelFail"}));
  EXPECT_EQ(AdCounter::count, ads_before + 1) << "the car's crash hook asks for the interstitial";
  Vantor_CarControllerV3& car = car_of(game);
  EXPECT_EQ(car.rigid_body()->constraints(), Constraints::FreezeAll);
  // A copy, not a reference, so it keeps the place of the crash for the comparison a second later.
  const Vec3 at = car.object().position();
  // The wall is at z 32, so the car's origin must have stopped short of 30.1; a car that had
  // driven through the wall would be past it.
  EXPECT_LT(at.z, 32.f - 1.9f);
  ASSERT_EQ(game.script("seconds 1\n"), "");
  // Nothing has set Vertical back to 0 since the crash, so only the frozen body keeps the car in
  // place.
  EXPECT_LT(glm::length(car.object().position() - at), 1e-4f) << "frozen, though the gas is still held";
  EXPECT_EQ(CameraController::instance->Target, CameraController::instance->LoseTransform);
  EXPECT_FALSE(game.active(kCompletePanel));
  // Compares the whole object, so a panel wrongly open fails as surely as the crash panel missing.
  EXPECT_EQ(game.dump()["level"]["panels"], json({{"complete", false}, {"crash", true}, {"pause", false},
                                                  {"time_out", false}}));
}

// An "Ignore" object leaves the car alone; a bump after parking is no crash: the level ended
// when it was parked, so no fail event goes out and no crash panel comes beside the complete one.
TEST(Outcome, IgnoreAndABumpAfterParking) {
  Game game;
  game.boot();
  ASSERT_EQ(launch_and_start(game, 0), "");
  Vantor_CarControllerV3& car = car_of(game);
  Object* ground = game.engine().find_path("Levels/Level0/Ground");
  ASSERT_EQ(ground->tag(), "Ignore");
  Vantor_CarControllerV3::collision_hook(car, Collision{ground});
  EXPECT_EQ(car.rigid_body()->constraints(), Constraints::None);
  EXPECT_FALSE(game.active(kCrashPanel));

  ASSERT_EQ(game.script(park_in_bay(game, 0)), "");
  GameEnd* cone = game.engine().find_path("Levels/Level0/Cone4")->get<GameEnd>();
  ASSERT_NE(cone, nullptr);
  cone->on_collision_enter(Collision{&car.object()});
  Vantor_CarControllerV3::collision_hook(car, Collision{&cone->object()});
  ASSERT_EQ(game.script("frames 2\n"), "");
  EXPECT_EQ(progressions(game), (std::vector<std::string>{"LevelStart", "CareerLevelComplete"}));
  EXPECT_FALSE(game.active(kCrashPanel));
  EXPECT_TRUE(game.active(kCompletePanel));
  EXPECT_EQ(game.prefs().get_int("Coins"), 1000) << "the reward stays paid";
}

// Repeated bumps before the level has ended report again, each one, on the one crash panel.
TEST(Outcome, EveryCollisionBeforeTheEndReportsAgain) {
  Game game;
  game.boot();
  ASSERT_EQ(launch_and_start(game, 0), "");
  GameEnd* cone = game.engine().find_path("Levels/Level0/Cone4")->get<GameEnd>();
  ASSERT_NE(cone, nullptr);
  Vantor_CarControllerV3& car = car_of(game);
  cone->on_collision_enter(Collision{&car.object()});
  cone->on_collision_enter(Collision{&car.object()});
  EXPECT_EQ(progressions(game), (std::vector<std::string>{"LevelStart", "LevelFail", "LevelFail"}));
  EXPECT_TRUE(game.active(kCrashPanel));
}

TEST(Outcome, TimeOutShowsTheFailPanelOnly) {
  Game game;
  game.boot();
  ASSERT_EQ(launch_level(game, 0, true), "");
  game.frames(1);
  EXPECT_EQ(countdown(game).StartTime, 60.f) << "level 0's stage time";
  countdown(game).CurrentTime = 0.5f;
  ASSERT_EQ(game.script("seconds 1\n"), "");
  EXPECT_TRUE(game.active(kTimeOutPanel));
  EXPECT_EQ(game.text(kCountdown + "/Text"), "00:00");
  EXPECT_EQ(progressions(game), std::vector<std::string>{"LevelStart"}) << "no event for a time-out";
  EXPECT_EQ(car_of(game).rigid_body()->constraints(), Constraints::None);
  EXPECT_FALSE(game.active(kCrashPanel));
  EXPECT_TRUE(car_of(game).controls_let_go) << "the panel has the player's controls";
  // The level ended with the time: parking after it completes nothing, a bump crashes nothing.
  ASSERT_EQ(game.script("seconds 1.2\n" + park_in_bay(game, 0)), "");
  EXPECT_FALSE(game.active(kCompletePanel));
  EXPECT_EQ(game.prefs().get_int("Coins"), 0) << "no reward";
  Vantor_CarControllerV3::collision_hook(car_of(game), Collision{game.engine().find_path("Levels/Level0/Cone4")});
  ASSERT_EQ(game.script("frames 2\n"), "");
  EXPECT_FALSE(game.active(kCrashPanel));
  EXPECT_TRUE(game.active(kTimeOutPanel));
  EXPECT_EQ(game.dump()["level"]["panels"], json({{"complete", false}, {"crash", false}, {"pause", false},
                                                  {"time_out", true}}));
}

// A crash in Impossible mode ends the level there: the countdown stands still behind the crash
// panel and its time-up panel never comes beside it.
TEST(Outcome, ACrashStopsTheCountdownAndNoTimeUpPanelFollows) {
  Game game;
  game.boot();
  ASSERT_EQ(launch_level(game, 0, true), "");
  ASSERT_EQ(game.script("seconds 2.1\n"), "");
  countdown(game).CurrentTime = 1.5f;
  Vantor_CarControllerV3::collision_hook(car_of(game), Collision{game.engine().find_path("Levels/Level0/Cone4")});
  ASSERT_EQ(game.script("frames 1\n"), "");
  ASSERT_TRUE(game.active(kCrashPanel));
  const std::string shown = game.text(kCountdown + "/Text");
  ASSERT_EQ(game.script("seconds 3\n"), "");
  EXPECT_FALSE(game.active(kTimeOutPanel));
  EXPECT_EQ(game.text(kCountdown + "/Text"), shown) << "the countdown stopped with the crash";
  EXPECT_GT(countdown(game).CurrentTime, 1.f);
  EXPECT_EQ(game.dump()["level"]["panels"], json({{"complete", false}, {"crash", true}, {"pause", false},
                                                  {"time_out", false}}));
}

// =============================================================================================
// next level, restart, home
// =============================================================================================
TEST(Outcome, NextLevelUnlocksOnlyAfterTheHighestOpenLevelAndReopensThePage) {
  struct Case {
    bool impossible;
    int level, locks, locks_after;
  };
  // The saved number is a count of open levels, so with 5 open the highest index is 4. Completing
  // level 4 raises the count to 6, while completing level 2 leaves it at 5; the Impossible cases
  // check the same rule on their own key.
  for (const Case& c : {Case{false, 4, 5, 6}, Case{false, 2, 5, 5}, Case{true, 3, 4, 5}, Case{true, 0, 4, 4}}) {
    SCOPED_TRACE(std::string(c.impossible ? "Impossible" : "Normal") + " level " + std::to_string(c.level));
    const char* locks_key = c.impossible ? "ImpLevelLocks" : "LevelLocks";
    const char* other_key = c.impossible ? "LevelLocks" : "ImpLevelLocks";
    Game game;
    game.prefs().set_int(locks_key, c.locks);
    game.boot();
    ASSERT_EQ(launch_and_start(game, c.level, c.impossible), "");
    ASSERT_EQ(game.script(park_in_bay(game, c.level) + "press " + kCompletePanel + "/NextBtn\nframes 1\n"), "");
    // The sum accepts either of the two covers but not both and not none.
    int covers = 0;
    for (int k = 0; k < 2; ++k) covers += game.active("Canvas/Transission/Transission" + std::to_string(k));
    EXPECT_EQ(covers, 1) << "one transition cover";
    // Next has a shorter transition than Restart: 0.6 s covers it, and the two frames let the
    // reloaded scene settle before the checks.
    ASSERT_EQ(game.script("seconds 0.6\nframes 2\n"), "");
    EXPECT_EQ(game.prefs().get_int(locks_key), c.locks_after);
    // The other mode's key must not even be created, so has() is asked rather than a value with a
    // default.
    EXPECT_FALSE(game.prefs().has(other_key));
    EXPECT_TRUE(game.active(c.impossible ? kImpPage : kNormalPage)) << "the reloaded scene reopens the page";
    EXPECT_FALSE(game.active("Canvas/MainPanel"));
    // The key exists after Next, whereas Home leaves it unset. Reading "no" once the page is open
    // shows the reopening was asked for once and is not still pending.
    EXPECT_EQ(game.prefs().get_string(c.impossible ? "ImpCompletePer" : "CompletePer"), "no");
    EXPECT_FALSE(game.active("Levels/Level" + std::to_string(c.level)));
  }
}

// Parking the highest open level opens the next one as the panel opens, saved with the reward,
// so a game the phone ends on that panel (nothing pressed) has it open at the next start; the
// panel's own way out then opens nothing more.
TEST(Outcome, TheUnlockIsSavedWithTheRewardAsTheCompletePanelOpens) {
  struct Case {
    bool impossible;
    int level, locks, locks_after;
    const char* leave;
  };
  for (const Case& c : {Case{false, 4, 5, 6, "NextBtn"}, Case{false, 2, 5, 5, "NextBtn"},
                        Case{true, 3, 4, 5, "HomeBtn"}, Case{false, 0, 1, 2, "RestartBtn"}}) {
    SCOPED_TRACE(std::string(c.impossible ? "Impossible" : "Normal") + " level " + std::to_string(c.level));
    const char* locks_key = c.impossible ? "ImpLevelLocks" : "LevelLocks";
    Game game;
    game.prefs().set_int(locks_key, c.locks);
    game.boot();
    ASSERT_EQ(launch_and_start(game, c.level, c.impossible), "");
    ASSERT_EQ(game.script(park_in_bay(game, c.level)), "");
    ASSERT_TRUE(game.active(kCompletePanel));
    {
      // What the next start of the game would read.
      const std::unique_ptr<PrefStore> on_disk = PrefStore::open(game.data_folder() / GameRuntime::kPrefsName);
      ASSERT_TRUE(on_disk->persistent());
      EXPECT_EQ(on_disk->get_int(locks_key, 1), c.locks_after);
      EXPECT_EQ(on_disk->get_int("Coins"), game.prefs().get_int("Coins"));
    }
    ASSERT_EQ(game.script("press " + kCompletePanel + "/" + c.leave + "\nseconds 1.6\nframes 2\n"), "");
    EXPECT_EQ(game.prefs().get_int(locks_key), c.locks_after) << "nothing more on the way out";
  }
}

// Restart relaunches the level after the reload; from the crash panel it unlocks nothing, from
// the complete panel it applies the unlock rule.
TEST(Outcome, RestartRelaunchesTheSameLevel) {
  for (bool completed : {false, true}) {
    SCOPED_TRACE(completed ? "after parking" : "after a crash");
    Game game;
    // With two levels open, level 1 is the highest, so the unlock rule would raise the count to 3
    // if it ran. That makes the crash case, which must stay at 2, a real check.
    game.prefs().set_int("LevelLocks", 2);
    game.boot();
    ASSERT_EQ(launch_and_start(game, 1), "");
    if (completed) {
      ASSERT_EQ(game.script(park_in_bay(game, 1) + "press " + kCompletePanel + "/RestartBtn\n"), "");
    } else {
      Vantor_CarControllerV3::collision_hook(car_of(game), Collision{game.engine().find_path("Levels/Level1/Wall0")});
      ASSERT_EQ(game.script("press " + kCrashPanel + "/RestartBtn\n"), "");
    }
    // 1.4 s stays inside the 1.5 s transition and the 0.2 s further down crosses its end. The
    // level object is active at both looks, so the closed panels and the flag reset to "no" are
    // what show the relaunch.
    ASSERT_EQ(game.script("seconds 1.4\n"), "");
    EXPECT_TRUE(game.active("Levels/Level1")) << "1.5 s of transition first";
    ASSERT_EQ(game.script("seconds 0.2\n"), "");
    EXPECT_TRUE(game.active("Levels/Level1")) << "relaunched";
    EXPECT_FALSE(game.active("Canvas/MainPanel"));
    EXPECT_FALSE(game.active(kCrashPanel));
    EXPECT_FALSE(game.active(kCompletePanel));
    EXPECT_EQ(game.prefs().get_string("RestartPer"), "no");
    EXPECT_EQ(game.prefs().get_int("LevelLocks"), completed ? 3 : 2);
    // lever_position gives -1 when no level is running, so 0 also shows that the dump has a live
    // level.
    EXPECT_EQ(lever_position(game), 0) << "a fresh level, in park";
  }
}

// Home shows the main menu after the reload; it applies the unlock rule only when the level was
// completed, never from the pause panel.
TEST(Outcome, HomeShowsTheMainMenu) {
  for (bool completed : {false, true}) {
    SCOPED_TRACE(completed ? "from the complete panel" : "from the pause panel");
    Game game;
    game.boot();
    ASSERT_EQ(launch_and_start(game, 0), "");
    if (completed) {
      ASSERT_EQ(game.script(park_in_bay(game, 0) + "press " + kCompletePanel + "/HomeBtn\n"), "");
    } else {
      ASSERT_EQ(game.script("press Canvas/Hud/CameraOrbitCanvas/PauseBtn\nframes 1\n"), "");
      ASSERT_TRUE(game.active(kPausePanel));
      // Home is pressed with time stopped, so it has to set time going again itself; the scale is
      // checked to be 1 after the reload.
      EXPECT_EQ(game.engine().time().time_scale, 0.f);
      ASSERT_EQ(game.script("press " + kPausePanel + "/HomeBtn\n"), "");
    }
    ASSERT_EQ(game.script("seconds 1.5\nframes 2\n"), "");
    EXPECT_EQ(game.engine().time().time_scale, 1.f);
    EXPECT_TRUE(game.active("Canvas/MainPanel"));
    EXPECT_TRUE(game.dump()["level"].is_null());
    // With neither flag saved, the reloaded scene has no page to reopen and no level to relaunch,
    // and so shows the main panel.
    EXPECT_FALSE(game.prefs().has("CompletePer"));
    EXPECT_FALSE(game.prefs().has("RestartPer"));
    // Nothing was saved beforehand, and a missing count stands for one open level. Level 0 is then
    // the highest open one, so completing it stores 2, and leaving from pause still reads the
    // default 1.
    EXPECT_EQ(game.prefs().get_int("LevelLocks", 1), completed ? 2 : 1);
  }
}

// The time-out panel's restart relaunches the Impossible level through its own flag.
TEST(Outcome, RestartAfterATimeOutRelaunchesTheImpossibleLevel) {
  Game game;
  game.boot();
  ASSERT_EQ(launch_level(game, 5, true), "");
  game.frames(1);
  countdown(game).CurrentTime = 0.1f;
  // The steps in order: 0.5 s lets the last 0.1 s run out, the restart is pressed, 1.5 s of
  // transition and two frames bring the reload, and 0.2 s more plays in the relaunched level.
  ASSERT_EQ(game.script("seconds 0.5\npress " + kTimeOutPanel + "/RestartBtn\nseconds 1.5\nframes 2\nseconds 0.2\n"), "");
  EXPECT_TRUE(game.active("Levels/Level5"));
  EXPECT_TRUE(game.active(kCountdown));
  EXPECT_FALSE(game.active(kTimeOutPanel));
  // The old countdown had reached zero, so only a new one can read above 70; the 5 s of slack
  // cover the time played since the relaunch.
  EXPECT_GT(countdown(game).CurrentTime, 70.f) << "a fresh countdown of level 5's 75 s";
  EXPECT_EQ(game.prefs().get_string("ImpRestartPer"), "no");
  EXPECT_FALSE(game.prefs().has("RestartPer"));
  EXPECT_FALSE(game.prefs().has("ImpLevelLocks"));
}

// A saved mode that is neither Normal nor Impossible leaves the level as it is, paused or not.
TEST(Outcome, AnUnknownModeMakesTheEndActionsDoNothing) {
  Game game;
  game.boot();
  ASSERT_EQ(launch_and_start(game, 0), "");
  // The mode is changed after the launch, because opening the level page saves a valid one.
  // Pausing first lets the check below show that none of the three actions sets time going again.
  ASSERT_EQ(game.script("call CanvasManager.Pause\npref-int Mod 7\ncall CanvasManager.NextLevel\n"
                        "call CanvasManager.Restart\ncall CanvasManager.Home\nframes 5\n"),
            "");
  EXPECT_EQ(game.engine().time().time_scale, 0.f);
  for (int k = 0; k < 2; ++k) EXPECT_FALSE(game.active("Canvas/Transission/Transission" + std::to_string(k)));
  EXPECT_TRUE(game.active("Levels/Level0"));
}

// The Normal clock waits out the start intro: until the level camera lets the car go, its text is
// the scene's and the gauge holds its start fill; then both run.
TEST(Outcome, TheNormalClockStandsStillThroughTheStartIntro) {
  Game game;
  game.boot();
  ASSERT_EQ(launch_level(game, 0), "");
  StarCalculator& clock = star_clock(game);
  ASSERT_TRUE(clock.TimerText && clock.StarImage);
  const std::string text = clock.TimerText->text();
  const float fill = clock.StarImage->fill_amount();
  ASSERT_EQ(game.script("seconds 1.6\n"), "");
  ASSERT_FALSE(CameraController::instance->LetsGo) << "still in the intro";
  EXPECT_EQ(clock.TimerText->text(), text);
  EXPECT_EQ(clock.StarImage->fill_amount(), fill);
  ASSERT_EQ(game.script("seconds 2\n"), "");
  ASSERT_TRUE(CameraController::instance->LetsGo);
  EXPECT_NE(clock.TimerText->text(), text);
  EXPECT_LT(clock.StarImage->fill_amount(), fill);
}

// =============================================================================================
// pause
// =============================================================================================
TEST(Outcome, PauseStopsBothClocksAndEveryTask) {
  for (bool impossible : {false, true}) {
    SCOPED_TRACE(impossible ? "Impossible" : "Normal");
    Game game;
    game.boot();
    ASSERT_EQ(launch_level(game, 0, impossible), "");
    // Pauses halfway through the 2 s intro. 240 frames are 4 s of play, far more than the second
    // the intro has left, so a wait that ignored the pause would have ended.
    ASSERT_EQ(game.script("seconds 1\ncall CanvasManager.Pause\nframes 240\n"), "");
    EXPECT_FALSE(CameraController::instance->LetsGo) << "the intro's wait stands still";
    EXPECT_FALSE(car_of(game).engine_running());
    const float left = countdown(game).CurrentTime;
    // 1 s before the pause and 1.1 s after it make the same 2.1 s that launch_and_start waits, so
    // the paused frames counted for nothing.
    ASSERT_EQ(game.script("call CanvasManager.Resume\nseconds 1.1\n"), "");
    EXPECT_TRUE(CameraController::instance->LetsGo);
    ASSERT_EQ(game.script("seconds 1\ncall CanvasManager.Pause\n"), "");
    // Both clocks are noted in both modes, though only the mode's own one is required to have run,
    // so a pause that missed either would show.
    const float timing = star_clock(game).Timing;
    const float normal_fill = star_clock(game).StarImage->fill_amount();
    const float left_now = countdown(game).CurrentTime;
    const float countdown_fill = countdown(game).StarImage->fill_amount();
    ASSERT_EQ(game.script("frames 240\n"), "");
    EXPECT_EQ(star_clock(game).Timing, timing);
    EXPECT_EQ(star_clock(game).StarImage->fill_amount(), normal_fill);
    EXPECT_EQ(countdown(game).CurrentTime, left_now);
    EXPECT_EQ(countdown(game).StarImage->fill_amount(), countdown_fill);
    if (impossible) {
      // Guards against an empty pass: a countdown that never ran would also look unchanged across
      // the pause.
      EXPECT_LT(left_now, left) << "the countdown ran between the pauses";
    } else {
      EXPECT_GT(timing, 0.5f) << "the star clock ran between the pauses";
    }
    // The star reveal waits too.
    ASSERT_EQ(game.script("call CanvasManager.Resume\n" + park_in_bay(game, 0) + "call CanvasManager.Pause\nframes 240\n"),
              "");
    // Only the single frame at the end of park_in_bay has run since the shift to P, too short for
    // the first star, and the 240 paused frames must not bring it out.
    EXPECT_EQ(game.dump()["level"]["stars_shown"], 0);
    ASSERT_EQ(game.script("call CanvasManager.Resume\nseconds 1.2\n"), "");
    EXPECT_EQ(game.dump()["level"]["stars_shown"], 3);
  }
}

// =============================================================================================
// saved counts near the int limit
// =============================================================================================
TEST(Outcome, RewardsAndUnlocksStopAtTheIntLimit) {
  Game game;
  // The 1000 coins would pass the limit by 700; the balance must stop at INT_MAX and not wrap
  // round to a negative number.
  game.prefs().set_int("Coins", INT_MAX - 300);
  game.prefs().set_int("LevelLocks", INT_MAX);
  game.boot();
  ASSERT_EQ(launch_and_start(game, 0), "");
  ASSERT_EQ(game.script(park_in_bay(game, 0)), "");
  EXPECT_EQ(game.prefs().get_int("Coins"), INT_MAX);
  // The highest open level of a count at the limit: the unlock stays at the limit.
  ASSERT_EQ(game.script("pref-int Levels " + std::to_string(INT_MAX - 1) + "\npress " + kCompletePanel +
                        "/NextBtn\nseconds 0.6\nframes 2\n"),
            "");
  // Levels was set to INT_MAX - 1, the highest index for a count of INT_MAX, so the unlock rule
  // does apply here and one more would overflow.
  EXPECT_EQ(game.prefs().get_int("LevelLocks"), INT_MAX);
  EXPECT_TRUE(game.active(kNormalPage));
}

// A count tampered down to the lowest int opens nothing, even after the highest level index: the
// rule's "count minus one" once wrapped round to it.
TEST(Outcome, ALowestTamperedCountOpensNothing) {
  Game game;
  // The level can still be launched with no level open, because launch_level calls the button's
  // operation directly.
  game.prefs().set_int("LevelLocks", INT_MIN);
  game.boot();
  ASSERT_EQ(launch_and_start(game, 0), "");
  ASSERT_EQ(game.script(park_in_bay(game, 0)), "");
  // INT_MIN minus one wraps round to INT_MAX, which is why Levels is set to exactly that: a
  // wrapping comparison would take it for the highest open level and change the count.
  ASSERT_EQ(game.script("pref-int Levels " + std::to_string(INT_MAX) + "\npress " + kCompletePanel +
                        "/NextBtn\nseconds 0.6\nframes 2\n"),
            "");
  EXPECT_EQ(game.prefs().get_int("LevelLocks"), INT_MIN);
  EXPECT_TRUE(game.active(kNormalPage));
}

}  // namespace
}  // namespace bl::test
