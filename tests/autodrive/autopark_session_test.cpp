// An autopark session whose driver plans in the background ends cleanly whatever ends the level
// while the plan is being made: the player going home, a restart, the game quitting. The plan
// in flight on the tightest lot takes seconds; each end drops it and says why.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/autopark.h"
#include "app/level_proof.h"
#include "app/runtime.h"
#include "flow/canvas_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "scenes/content.h"
#include "support/temp_folder.h"

namespace bl::test {
namespace {

int level_named(const std::string& name) {
  const GameContent& c = game_content();
  for (std::size_t k = 0; k < c.levels.size(); ++k)
    if (c.levels[k].name == name) return int(k);
  return -1;
}

struct LevelEnd {
  const char* what;
  std::function<void(GameRuntime&)> end;
  const char* why;
};

TEST(AutoparkSessionTest, AnEndOfTheLevelMidPlanEndsTheSessionAndItsPlan) {
  const int level = level_named("Double Parked");
  ASSERT_GE(level, 0);
  const LevelEnd ends[] = {
      {"home", [](GameRuntime&) { CanvasManager::instance->Home(); }, "the level was left"},
      {"restart", [](GameRuntime&) { CanvasManager::instance->Restart(); }, "the level was left"},
      {"quit", [](GameRuntime& r) { r.engine().app().quit(); }, "the game is quitting"},
  };
  log_set_quiet(true);
  for (const LevelEnd& e : ends) {
    SCOPED_TRACE(e.what);
    TempFolder folder;
    GameRuntime runtime({folder.path(), 60, 7});
    std::string error;
    ASSERT_TRUE(start_level_from_button(runtime, level, false, proof_car_for_level(level), error)) << error;
    AutoparkSession session(runtime, autodrive::PlanWait::Background);
    ASSERT_FALSE(session.ended()) << session.outcome().why;
    // The driver plans once the car stands still; the frames go on meanwhile.
    for (int k = 0; k < 60 && !session.planning(); ++k) {
      session.before_frame();
      runtime.step();
      session.after_frame();
    }
    ASSERT_TRUE(session.planning());
    e.end(runtime);
    for (int k = 0; k < 600 && !session.ended(); ++k) {
      session.before_frame();
      runtime.step();
      session.after_frame();
    }
    ASSERT_TRUE(session.ended());
    EXPECT_EQ(session.outcome().end, AutoparkOutcome::End::GaveUp);
    EXPECT_EQ(session.outcome().why, e.why);
    EXPECT_FALSE(session.planning());
  }
  log_set_quiet(false);
}

}  // namespace
}  // namespace bl::test
