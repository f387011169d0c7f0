// Runtimes one after another in one process, as the test programs and a tool that plays several
// levels make them: each starts clean, whatever the run before it left behind or whatever else in
// the process changed in between. The game's hooks into the vehicle package were once installed
// once per process: a vehicle-only test that cleared them between two runs left the second run's
// car without its input step, and its level never ended.
#include <gtest/gtest.h>

#include "app/level_proof.h"
#include "flow/canvas_manager.h"
#include "garage/cam.h"
#include "garage/canvas_camera.h"
#include "garage/flow.h"
#include "level/camera_controller.h"
#include "level/time_manager.h"
#include "platform/crosspromo/cross_promo.h"
#include "platform/ui/button.h"
#include "platform/vehicle/vantor_car_controller_v3.h"
#include "platform/vehicle/vantor_ui_dashboard_button.h"
#include "scenarios/game_fixture.h"
#include "services/ads_manager.h"

namespace bl::test {
namespace {

// The first run: a level parked through the `autopark` script command, the way the script test
// plays it.
void park_through_the_script() {
  Game game;
  game.boot();
  ASSERT_EQ(game.script(kFirstNormalLevelByTaps +
                        "frames 1\n"
                        "autopark\n"
                        "expect active Canvas/LevelCompletePanel\n"),
            "");
}

// The second: a level played from its button in a runtime of its own, as the level proof does.
void park_from_the_button(int level, bool impossible) {
  TempFolder folder;
  const LevelPlay play = play_level_from_button(folder.path(), level, impossible, proof_car_for_level(level));
  ASSERT_TRUE(play.error.empty()) << play.error;
  EXPECT_TRUE(play.outcome.parked()) << describe(play.outcome);
}

// What the process holds between runs: no instance of a destroyed scene, no registered car or
// lever, and none of the game's hooks.
void expect_nothing_left_of_the_run() {
  EXPECT_EQ(CanvasManager::instance, nullptr);
  EXPECT_EQ(TimeManager::Instance, nullptr);
  EXPECT_EQ(CameraController::instance, nullptr);
  EXPECT_EQ(Cam::instance, nullptr);
  EXPECT_EQ(CanvasCamera::instance, nullptr);
  EXPECT_EQ(Flow::instance, nullptr);
  EXPECT_EQ(AdsManager::instance, nullptr);
  EXPECT_EQ(Vantor_CarControllerV3::active_player(), nullptr);
  EXPECT_TRUE(Vantor_UIDashboardButton::enabled_controls().empty());
  EXPECT_FALSE(Vantor_CarControllerV3::input_step_hook);
  EXPECT_FALSE(Vantor_CarControllerV3::collision_hook);
  EXPECT_FALSE(Vantor_UIDashboardButton::gear_changed_hook);
  EXPECT_FALSE(Button::press_hook);
}

TEST(RuntimesInARow, EachStartsCleanAfterTheOneBefore) {
  park_through_the_script();
  expect_nothing_left_of_the_run();

  // Something else in the process uses the vehicle package on its own in between and sets the
  // hooks as it needs them (a vehicle test clears them).
  Vantor_CarControllerV3::input_step_hook = nullptr;
  Vantor_CarControllerV3::collision_hook = [](Vantor_CarControllerV3&, const Collision&) {};
  Vantor_UIDashboardButton::gear_changed_hook = nullptr;

  park_from_the_button(0, false);
  park_from_the_button(1, true);
  expect_nothing_left_of_the_run();
}

// A cross-promotion raised in one run and never shown (the main menu was not on screen again) is
// that run's: the next run's main menu shows no popup for it.
TEST(RuntimesInARow, APendingCrossPromotionStaysWithItsRun) {
  {
    Game game;
    game.boot();
    ASSERT_EQ(game.script("press Canvas/MainPanel/PlayBtn\nframes 1\n"), "");
    CrossPromo::permit();
    game.frames(2);
    ASSERT_TRUE(CrossPromo::permitted) << "pending while the garage shows";
  }
  Game next;
  next.boot();
  EXPECT_FALSE(CrossPromo::permitted);
  EXPECT_FALSE(next.active("Canvas/CrossPromoPopup"));
}

// Two at once (a replay checked against the run it came from): the hooks stay while either lives.
TEST(RuntimesInARow, TheHooksStayWhileAnyRuntimeLives) {
  auto first = std::make_unique<Game>();
  {
    Game second;
    EXPECT_TRUE(Vantor_CarControllerV3::input_step_hook);
  }
  EXPECT_TRUE(Vantor_CarControllerV3::input_step_hook);
  EXPECT_TRUE(Vantor_CarControllerV3::collision_hook);
  EXPECT_TRUE(Vantor_UIDashboardButton::gear_changed_hook);
  EXPECT_TRUE(Button::press_hook);
  first.reset();
  EXPECT_FALSE(Vantor_CarControllerV3::input_step_hook);
}

}  // namespace
}  // namespace bl::test
