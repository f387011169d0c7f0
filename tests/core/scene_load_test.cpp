/*
 * Checks when a requested scene load takes effect and what survives it. The fixture registers a
 * Progress service and a two-scene build order; components reach the service through the engine,
 * so a value written in the old scene can be read in the new one. A load requested during a frame
 * happens at that frame's end, and the new objects start in the next frame, so the tests step one
 * frame for the load and another before looking at what started.
 */
#include "core_fixture.h"

namespace bl::test {
namespace {

struct Progress {
  std::string flag;
};

// Requests a reload and, in the same step after the request, writes the flag.
class Reloader : public Component {
  BL_COMPONENT(Reloader)
 public:
  bool fire = false;

 protected:
  void update() override {
    if (!fire) return;
    fire = false;
    engine().load_scene(1);
    engine().service<Progress>()->flag = "true";
  }
};

// Records what the flag held when it started.
class FlagReader : public Component {
  BL_COMPONENT(FlagReader)
 public:
  static inline std::string seen;
  static inline FlagReader* instance = nullptr;

 protected:
  void start() override {
    instance = this;
    seen = engine().service<Progress>()->flag;
  }
  void on_destroy() override {
    // Clears only its own registration, so a reader destroyed after another has started would
    // leave the newer pointer in place.
    if (instance == this) instance = nullptr;
  }
};

class SceneLoad : public CoreTest {
 protected:
  SceneLoad() {
    engine.set_service<Progress>(&progress);
    // Position in this list is the scene's index: Boot is 0 and Main is 1, so load_scene(7) is
    // refused.
    engine.set_build_order({
        {"Boot",
         [this](Engine& e) {
           Object& boot = e.create("Boot");
           boot.add<Recorder>(log, "boot");
           e.keep_alive(boot);
           e.create("Splash").add<Recorder>(log, "splash");
         }},
        {"Main",
         [](Engine& e) {
           Object& m = e.create("Menu");
           m.add<Reloader>();
           m.add<FlagReader>();
         }},
    });
  }
  // Destroyed before the base fixture's engine, so an on_destroy callback must not read it during
  // teardown.
  Progress progress;
};

TEST_F(SceneLoad, LoadKeepsOnlyKeptAliveObjects) {
  engine.load_scene_now(0);
  frames(1);
  ASSERT_TRUE(engine.load_scene("Main"));
  EXPECT_NE(engine.find_path("Splash"), nullptr) << "the load waits for the end of the frame";
  frames(1);
  EXPECT_EQ(engine.find_path("Splash"), nullptr);
  EXPECT_NE(engine.find_path("Boot"), nullptr);
  EXPECT_NE(engine.find_path("Menu"), nullptr);
  EXPECT_EQ(engine.active_scene_name(), "Main");
  EXPECT_EQ(log.count("splash.destroy"), 1);
  EXPECT_EQ(log.count("boot.destroy"), 0);
  EXPECT_EQ(log.count("boot.start"), 1);
  EXPECT_FALSE(engine.load_scene(7));
  EXPECT_FALSE(engine.load_scene("Nope"));
}

TEST_F(SceneLoad, WriteAfterTheRequestIsSeenByTheNewScenesStart) {
  engine.load_scene_now(1);
  frames(1);
  EXPECT_EQ(FlagReader::seen, "");
  ASSERT_NE(FlagReader::instance, nullptr);
  // The id is kept instead of a reference because the object is destroyed by the load below.
  const auto old_menu = FlagReader::instance->object().id();
  engine.find_path("Menu")->get<Reloader>()->fire = true;
  frames(1);  // the request and the write; the load at the frame's end
  EXPECT_EQ(engine.resolve(old_menu), nullptr) << "the old scene is gone";
  EXPECT_EQ(FlagReader::instance, nullptr) << "the new scene has not started yet";
  frames(1);
  ASSERT_NE(FlagReader::instance, nullptr);
  EXPECT_NE(FlagReader::instance->object().id(), old_menu) << "the reader that started is the new scene's";
  EXPECT_EQ(FlagReader::seen, "true");
}

TEST_F(SceneLoad, StaticInstanceNeverDanglesAfterALoad) {
  engine.load_scene_now(1);
  frames(1);
  ASSERT_NE(FlagReader::instance, nullptr);
  engine.load_scene(0);
  frames(1);
  EXPECT_EQ(FlagReader::instance, nullptr);
}

}  // namespace
}  // namespace bl::test
