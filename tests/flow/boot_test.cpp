// The boot scene's wait and the analytics start.
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "services/game_initialize.h"
#include "services/initialize.h"

namespace bl::test {
namespace {

class BootTest : public FlowTest {
 protected:
  // Each test calls this before its first load. Boot is scene 0 and Main is scene 1, and Main's
  // builder counts its runs so that an unexpected extra load shows up.
  void set_build_order() {
    engine.set_build_order({
        {"Boot", [](Engine& e) { e.create("Boot").add<initialize>(); }},
        {"Main", [this](Engine& e) {
           ++main_builds;
           e.create("Main");
         }},
    });
  }
  int main_builds = 0;
};

// The two checks bracket the wait: scene 0 is still active after 2.1 s, and scene 1 has been built
// once by 2.3 s.
TEST_F(BootTest, BootWaitsThenLoadsTheNextSceneAndStaysAlive) {
  set_build_order();
  engine.load_scene_now(0);
  seconds(2.1f);
  EXPECT_EQ(engine.active_scene_index(), 0);
  EXPECT_EQ(main_builds, 0);
  seconds(0.2f);
  EXPECT_EQ(engine.active_scene_index(), 1);
  EXPECT_EQ(main_builds, 1);
  ASSERT_NE(engine.find_path("Boot"), nullptr) << "the boot object outlives the load";
  EXPECT_NE(engine.find_path("Main"), nullptr);
}

TEST_F(BootTest, ReloadsOfTheMainSceneNeverBringTheWaitBack) {
  set_build_order();
  engine.load_scene_now(0);
  seconds(2.5f);
  ASSERT_EQ(engine.active_scene_index(), 1);
  for (int k = 0; k < 3; ++k) {
    engine.load_scene(1);
    frames(1);
    // Longer than the boot wait, so a wait that began again after the reload would end in here and
    // add a build.
    seconds(3.f);
  }
  EXPECT_EQ(engine.active_scene_index(), 1);
  // One build from the boot object's own load plus three from the loop.
  EXPECT_EQ(main_builds, 4) << "three reloads, no load of its own from the boot object";
  std::size_t boots = 0;
  for (Object* root : engine.roots()) boots += root->name() == "Boot" ? 1 : 0;
  EXPECT_EQ(boots, 1u);
}

TEST_F(BootTest, TheBootWaitIsInGameTime) {
  set_build_order();
  engine.load_scene_now(0);
  engine.set_time_scale(0.f);
  // 300 frames of 1/60 s are five real seconds, well past the wait, but at scale 0 no game time
  // passes.
  for (int k = 0; k < 300; ++k) engine.step_frame(1.f / 60.f);
  EXPECT_EQ(engine.active_scene_index(), 0);
  engine.set_time_scale(1.f);
  seconds(2.3f);
  EXPECT_EQ(engine.active_scene_index(), 1);
}

// ---------------------------------------------------------------------------------------------
TEST_F(BootTest, GameInitializeStartsTheAnalyticsService) {
  Analytics fresh("");
  engine.set_service<Analytics>(&fresh);
  ASSERT_FALSE(fresh.initialized());
  engine.build_scene([](Engine& e) { e.create("Analytics").add<GameInitialize>(); });
  frames(1);
  EXPECT_TRUE(fresh.initialized());
  EXPECT_TRUE(fresh.progression(ProgressionStatus::Start, "LevelStart", 0));
  // The engine was given a pointer to the local service, so the fixture's own goes back before
  // that local is destroyed.
  engine.set_service<Analytics>(&analytics);
}

// Counts its frames: the scene around a component that met a fault keeps running.
class FrameCounter : public Component {
  BL_COMPONENT(FrameCounter)
 public:
  int updates = 0;

 protected:
  void update() override { ++updates; }
};

// Without an analytics service the start says so in the log and the game carries on: the
// component stays in its scene, started, and the components after it keep running.
TEST_F(BootTest, GameInitializeWithoutAServiceCarriesOn) {
  engine.set_service<Analytics>(nullptr);
  FrameCounter* counter = nullptr;
  engine.build_scene([&counter](Engine& e) {
    Object& o = e.create("Analytics");
    o.add<GameInitialize>();
    // Added after GameInitialize on the same object, so its count shows whether components behind
    // the failed start still get their updates.
    counter = &o.add<FrameCounter>();
  });
  frames(2);
  // Reads only the last line logged, so this also requires that nothing else is logged after the
  // message in the two frames.
  EXPECT_NE(log_last_line().find("GameInitialize: no analytics service attached"), std::string_view::npos)
      << log_last_line();
  const Object* o = engine.find_path("Analytics");
  ASSERT_NE(o, nullptr);
  EXPECT_TRUE(o->active_in_hierarchy());
  EXPECT_TRUE(o->get<GameInitialize>()->enabled());
  EXPECT_EQ(counter->updates, 2) << "the scene kept running";
  engine.set_service<Analytics>(&analytics);
}

}  // namespace
}  // namespace bl::test
