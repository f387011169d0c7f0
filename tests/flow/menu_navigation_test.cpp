// The menu's start, its panel state machine, the reload flags and the cross-promotion popup.
#include <gtest/gtest.h>

#include "flow/ad_requests.h"
#include "garage/cam.h"
#include "menu_fixture.h"
#include "platform/core/object.h"
#include "platform/core/operations.h"
#include "platform/ui/text.h"

namespace bl::test {
namespace {

// Each test drives a fresh CanvasManager over the fixture's scene, calling its methods directly
// and then reading panels, buttons, stored preferences and the advert counters. Whatever the menu
// should find at its start, such as the reload flags, has to be in the store before boot(), which
// builds the scene and runs the first frame. Panel switches are checked right after the call,
// while labels, showroom buttons and delayed relaunches are checked after further frames. The
// advert counters are static members of the fixture, so the absolute counts expected here rely on
// a test starting from zero.
class MenuNavigationTest : public FlowTest {};

// ---------------------------------------------------------------------------------------------
TEST_F(MenuNavigationTest, FirstRunOwnsOnlyCarZeroAndOpensOneLevelPerMode) {
  boot();
  EXPECT_EQ(CanvasManager::instance, &menu());
  EXPECT_EQ(prefs->get_int("Car0"), 1);
  EXPECT_EQ(menu().i, 0);
  EXPECT_TRUE(active(menu().MainPanel));
  EXPECT_FALSE(active(menu().BackBtn));
  EXPECT_EQ(menu().CoinText->text(), "0");

  // Exactly the first level of each mode is open.
  EXPECT_FALSE(menu().Locks[0]->active_self());
  EXPECT_FALSE(menu().ImpLocks[0]->active_self());
  // Both lock tables are built with the same number of entries, 27 by default, so one index serves
  // both and the loop covers 1 to 26.
  for (std::size_t k = 1; k < menu().Locks.size(); ++k) {
    EXPECT_TRUE(menu().Locks[k]->active_self()) << "Normal lock " << k;
    EXPECT_TRUE(menu().ImpLocks[k]->active_self()) << "Impossible lock " << k;
  }

  // Car 0 is owned: customise, no price; car 1 is for sale.
  menu().Play();
  // The panel has already switched inside Play(), but the buy and customise buttons and the price
  // follow the shown car in the frame after.
  frames(1);
  EXPECT_TRUE(active(menu().CustomizeBtn));
  EXPECT_FALSE(active(menu().BuyBtn));
  EXPECT_FALSE(active(&menu().CarPriceText->object()));
  menu().Next();
  frames(1);
  EXPECT_TRUE(active(menu().BuyBtn));
  EXPECT_FALSE(active(menu().CustomizeBtn));
  // Car 1 costs 1 * 1000 in the fixture, and the label's trailing space is part of the expected
  // text.
  EXPECT_EQ(menu().CarPriceText->text(), "1,000 ");

  // Both pages: 0 %, and only the left-moving arrow on the first sub-page.
  menu().CarSelect();
  menu().SetMode();
  frames(2);
  EXPECT_EQ(scene.bar_text->text(), "0%");
  EXPECT_TRUE(active(scene.left));
  EXPECT_FALSE(active(scene.right));
  // Back from the Normal page lands on the mode panel, from which the Impossible page can be
  // opened.
  menu().Back();
  menu().SetImpMode();
  frames(2);
  EXPECT_EQ(scene.imp_bar_text->text(), "0%");
  EXPECT_TRUE(active(scene.imp_left));
  EXPECT_FALSE(active(scene.imp_right));
}

// ---------------------------------------------------------------------------------------------
// One walk through every state of the menu and every Back, with the interstitial requests and the
// showroom camera moves along the way.
TEST_F(MenuNavigationTest, PanelStateMachineAndBackInEachState) {
  boot();
  auto only = [&](Object* panel) {
    for (Object* p : {menu().MainPanel, menu().GaragePanel, menu().ModePanel, menu().LevelPanel, menu().ImpLevelPanel})
      EXPECT_EQ(active(p), p == panel) << p->name() << " while " << panel->name() << " should show";
  };

  // Main: Back only hides the back button.
  menu().Back();
  only(menu().MainPanel);
  EXPECT_FALSE(active(menu().BackBtn));

  // Main -> Garage, camera to viewpoint 1.
  menu().Play();
  only(menu().GaragePanel);
  EXPECT_TRUE(active(menu().BackBtn));
  EXPECT_EQ(scene.cam->Target, scene.cam_views[1]);
  // The first request comes from Play(); the Back that follows must leave the count at 1.
  EXPECT_EQ(interstitials, 1);

  // Garage -> Back -> Main, back button hidden; no interstitial.
  menu().Back();
  only(menu().MainPanel);
  EXPECT_FALSE(active(menu().BackBtn));
  EXPECT_EQ(interstitials, 1);

  // Garage -> Mode writes the showroom car as the selected car.
  menu().Play();
  menu().Next();
  menu().Next();
  menu().CarSelect();
  only(menu().ModePanel);
  EXPECT_EQ(prefs->get_int("SelectedCar"), 2);
  // One request from the second Play() and one from CarSelect() take the count from 1 to 3; the
  // two Next() calls add none.
  EXPECT_EQ(interstitials, 3);

  // Mode -> Back -> Garage moves the showroom camera again.
  scene.cam->Target = scene.cam_views[0];
  // Play() has already left the camera on viewpoint 1, so it is moved away first; otherwise the
  // check below would pass even if Back did nothing to it.
  menu().Back();
  only(menu().GaragePanel);
  EXPECT_EQ(scene.cam->Target, scene.cam_views[1]);
  EXPECT_TRUE(active(menu().BackBtn));

  // Mode -> Normal page -> Back -> Mode.
  menu().CarSelect();
  menu().SetMode();
  only(menu().LevelPanel);
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(prefs->get_int("Mod", -1), 0);
  menu().Back();
  only(menu().ModePanel);

  // Mode -> Impossible page -> Back -> Mode.
  menu().SetImpMode();
  only(menu().ImpLevelPanel);
  EXPECT_EQ(prefs->get_int("Mod", -1), 1);
  menu().Back();
  only(menu().ModePanel);
  // Three more than the last count, over CarSelect(), both pages and the Backs between them; a
  // change to any of these that adds or drops a request shows up here.
  EXPECT_EQ(interstitials, 6);

  // Mode -> Garage -> Main: back at the start.
  menu().Back();
  menu().Back();
  only(menu().MainPanel);
  EXPECT_FALSE(active(menu().BackBtn));
}

TEST_F(MenuNavigationTest, OkReturnsToTheShowroomWithTheChosenCar) {
  boot();
  menu().Play();
  menu().CarSelect();
  menu().SetImpMode();
  // The season panel is opened by hand so that Ok() has something to close.
  menu().SeasonCarSelectPanel[1]->set_active(true);
  // The walk to this point has already made requests, so the one from Ok() is measured as a
  // difference.
  const int before = interstitials;

  menu().Ok(4);
  frames(1);
  EXPECT_EQ(menu().i, 4);
  EXPECT_TRUE(active(menu().GaragePanel));
  EXPECT_TRUE(active(menu().ImpLevelPanel)) << "Ok leaves the Impossible page alone";
  EXPECT_EQ(visible_count(menu().SeasonCarSelectPanel), 0);
  EXPECT_EQ(visible_count(menu().Cars), 1);
  EXPECT_TRUE(active(menu().Cars[4]));
  EXPECT_EQ(interstitials, before + 1);
  EXPECT_EQ(prefs->get_int("SelectedCar"), 0) << "Ok only shows the car; Drive confirms it";
}

// ---------------------------------------------------------------------------------------------
TEST_F(MenuNavigationTest, CompleteAndRestartFlagsTogetherOpenThePageThenRelaunch) {
  // Both flags are stored before boot() because the start consumes them at different times: the
  // page opens in the first frame, the relaunch follows a moment later.
  prefs->set_string("CompletePer", "true");
  prefs->set_string("RestartPer", "true");
  prefs->set_int("Levels", 4);
  boot();
  EXPECT_TRUE(active(menu().LevelPanel));
  EXPECT_TRUE(active(menu().BackBtn));
  EXPECT_FALSE(active(menu().MainPanel));
  EXPECT_EQ(prefs->get_string("CompletePer"), "no");

  // About three frames of 1/60 s, enough for the pending relaunch to happen.
  seconds(0.05f);
  EXPECT_TRUE(active(menu().Levels[4])) << "the restart relaunches level \"Levels\"";
  EXPECT_FALSE(active(menu().LevelPanel));
  EXPECT_FALSE(active(menu().BackBtn));
  EXPECT_EQ(prefs->get_string("RestartPer"), "no");
}

TEST_F(MenuNavigationTest, ImpossibleFlagsOpenTheImpossiblePageThenRelaunchImpLevels) {
  prefs->set_string("ImpCompletePer", "true");
  prefs->set_string("ImpRestartPer", "true");
  // The two stored levels differ so that reading the wrong key would open Levels[2] instead of
  // Levels[6]; both modes launch from the same Levels table.
  prefs->set_int("Levels", 2);
  prefs->set_int("ImpLevels", 6);
  boot();
  EXPECT_TRUE(active(menu().ImpLevelPanel));
  EXPECT_EQ(prefs->get_string("ImpCompletePer"), "no");

  seconds(0.05f);
  EXPECT_TRUE(active(menu().Levels[6]));
  EXPECT_FALSE(active(menu().Levels[2]));
  EXPECT_FALSE(active(menu().ImpLevelPanel));
  EXPECT_TRUE(active(menu().StarBox[1]));
  EXPECT_EQ(prefs->get_string("ImpRestartPer"), "no");
  EXPECT_EQ(prefs->get_int("Levels"), 2) << "an Impossible relaunch leaves the Normal level alone";
}

TEST_F(MenuNavigationTest, RestartWithACarTheSeasonRefusesShowsTheSeasonPanel) {
  prefs->set_string("RestartPer", "true");
  prefs->set_int("Levels", 3);
  // Level 3 does not admit car 5, so the relaunch ends at the season panel. The flag is still
  // reset to "no", which keeps the refused restart from repeating at the next start.
  prefs->set_int("SelectedCar", 5);
  boot();
  seconds(0.05f);
  EXPECT_FALSE(active(menu().MainPanel));
  EXPECT_TRUE(active(menu().SeasonCarSelectPanel[0]));
  EXPECT_FALSE(active(menu().Levels[3]));
  EXPECT_EQ(prefs->get_string("RestartPer"), "no");
}

// A flag is acted on only when it is exactly "true"; anything else stays stored as it was.
TEST_F(MenuNavigationTest, FlagsOtherThanExactlyTrueAreIgnoredAndKept) {
  const char* keys[] = {"CompletePer", "ImpCompletePer", "RestartPer", "ImpRestartPer"};
  const char* values[] = {"TRUE", "True", "true ", "yes"};
  for (int k = 0; k < 4; ++k) prefs->set_string(keys[k], values[k]);
  boot();
  // Twice the wait used by the relaunch tests, so a restart wrongly accepted would have shown its
  // level by now.
  seconds(0.1f);
  EXPECT_TRUE(active(menu().MainPanel));
  EXPECT_FALSE(active(menu().LevelPanel));
  EXPECT_FALSE(active(menu().ImpLevelPanel));
  EXPECT_FALSE(active(menu().BackBtn));
  EXPECT_EQ(visible_count(menu().Levels), 0);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(prefs->get_string(keys[k]), values[k]) << keys[k];
}

// ---------------------------------------------------------------------------------------------
TEST_F(MenuNavigationTest, CrossPromotionPopupOnlyOverTheMainPanelOncePerPermission) {
  boot();
  CrossPromo::permit();
  // One popup after several frames shows that the permission is used up by the first one rather
  // than raising another each frame.
  frames(3);
  EXPECT_EQ(popups, 1);
  EXPECT_FALSE(CrossPromo::permitted);

  // Raised while the garage shows: pending until the main panel shows again.
  menu().Play();
  CrossPromo::permit();
  frames(3);
  EXPECT_EQ(popups, 1);
  EXPECT_TRUE(CrossPromo::permitted);
  menu().Back();
  frames(3);
  EXPECT_EQ(popups, 2);
  EXPECT_FALSE(CrossPromo::permitted);
}

// ---------------------------------------------------------------------------------------------
TEST_F(MenuNavigationTest, OutsideRequestsReachThePlatformAndTheAdvertHooks) {
  boot();
  menu().OpenUrl("https://example.org/more-games");
  ASSERT_EQ(services.opened_urls().size(), 1u);
  EXPECT_EQ(services.opened_urls()[0], "https://example.org/more-games");
  menu().Skip();
  EXPECT_EQ(rewarded, 1);
  // Skip() goes to the rewarded hook alone.
  EXPECT_EQ(interstitials, 0);
  EXPECT_FALSE(services.quit_requested());
  menu().Exit();
  EXPECT_TRUE(services.quit_requested());

  // With no advertising controller the requests are skipped.
  AdHooks::interstitial = nullptr;
  AdHooks::rewarded = nullptr;
  // Play() and Skip() use one hook each, so both null cases are run; the garage must still open.
  menu().Play();
  menu().Skip();
  EXPECT_TRUE(active(menu().GaragePanel));
}

TEST_F(MenuNavigationTest, ButtonOperationsAreRegisteredUnderTheirNames) {
  for (const char* name : {"Play", "CarSelect", "SetMode", "SetImpMode", "Back", "Exit", "Skip", "Next", "Previous",
                           "Buy", "Classes", "Left", "Right"}) {
    // The pointer is asserted before use, since an unregistered name gives null.
    const Operation* op = Operations::global().find("CanvasManager", name);
    ASSERT_NE(op, nullptr) << name;
    EXPECT_EQ(op->arg_kind, OpArg::Kind::None) << name;
  }
  for (const char* name : {"Ok", "OpenClass", "SetLevel", "SetImpossibleLevel", "initializeLevel",
                           "initializeImpossibleLevel"}) {
    const Operation* op = Operations::global().find("CanvasManager", name);
    ASSERT_NE(op, nullptr) << name;
    EXPECT_EQ(op->arg_kind, OpArg::Kind::Int) << name;
  }
  const Operation* url = Operations::global().find("CanvasManager.OpenUrl");
  ASSERT_NE(url, nullptr);
  EXPECT_EQ(url->arg_kind, OpArg::Kind::String);

  // A bound button runs the same code as the call.
  boot();
  Binding play = bind(menu(), "Play");
  EXPECT_TRUE(play.invoke());
  EXPECT_TRUE(active(menu().GaragePanel));
}

TEST_F(MenuNavigationTest, InstanceIsClearedWhenTheSceneGoes) {
  boot();
  ASSERT_EQ(CanvasManager::instance, &menu());
  // The loop walks a copy of the root list, because destroying objects may change the engine's own
  // list.
  for (Object* root : std::vector<Object*>(engine.roots())) engine.destroy(*root);
  // Destruction takes effect at the end of a frame, so the static instance pointer is checked only
  // after one has run.
  frames(1);
  EXPECT_EQ(CanvasManager::instance, nullptr);
}

}  // namespace
}  // namespace bl::test
