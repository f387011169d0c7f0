#include "core_fixture.h"

namespace bl::test {
namespace {

using Tasks = CoreTest;

// Marks when its task passes each step, in game time.
class Waiter : public Component {
  BL_COMPONENT(Waiter)
 public:
  float seconds = 1.f;
  std::vector<double> stamps;
  bool finished = false;

  Task run() {
    stamps.push_back(engine().time().time);
    co_await wait_seconds(seconds);
    stamps.push_back(engine().time().time);
    co_await wait_seconds(seconds);
    stamps.push_back(engine().time().time);
    finished = true;
  }

 protected:
  void start() override { start_task(run()); }
};

TEST_F(Tasks, WaitInGameTime) {
  struct Case {
    float fps;
    float seconds;
  };
  for (const Case c : {Case{60.f, 2.2f}, Case{50.f, 2.2f}, Case{30.f, 0.01f}, Case{50.f, 5.f}}) {
    HeadlessServices s("/tmp");
    Engine e(s);
    Object& o = e.create("W");
    auto& w = o.add<Waiter>();
    w.seconds = c.seconds;
    const int frames_needed = int(std::ceil(c.seconds * c.fps - 1e-3f));
    e.step_frame(1.f / c.fps);  // start: the task runs up to its first wait
    for (int k = 0; k < frames_needed - 1; ++k) e.step_frame(1.f / c.fps);
    EXPECT_EQ(w.stamps.size(), 1u) << "resumed a frame early at " << c.fps << " fps, " << c.seconds << " s";
    e.step_frame(1.f / c.fps);
    ASSERT_EQ(w.stamps.size(), 2u) << c.fps << " fps, " << c.seconds << " s";
    const double waited = w.stamps[1] - w.stamps[0];
    EXPECT_GE(waited, c.seconds - 1e-4);
    EXPECT_LT(waited, c.seconds + 1.0 / c.fps);
  }
}

TEST_F(Tasks, TaskRunsAtOnceUpToItsFirstWait) {
  Object& o = engine.create("W");
  auto& w = o.add<Waiter>();
  frames(1);
  EXPECT_EQ(w.stamps.size(), 1u);
}

TEST_F(Tasks, TimeScaleZeroFreezesWaits) {
  Object& o = engine.create("W");
  auto& w = o.add<Waiter>();
  w.seconds = 1.f;
  frames(30);                 // half a second
  engine.set_time_scale(0.f);
  frames(600);                // ten real seconds of pause
  EXPECT_EQ(w.stamps.size(), 1u);
  engine.set_time_scale(1.f);
  frames(31);
  EXPECT_EQ(w.stamps.size(), 2u);
}

TEST_F(Tasks, StopsWithItsOwnersObject) {
  Object& o = engine.create("W");
  auto& w = o.add<Waiter>();
  frames(10);
  o.set_active(false);
  frames(200);
  o.set_active(true);  // start has run already: nothing restarts the task
  frames(200);
  EXPECT_EQ(w.stamps.size(), 1u);
  EXPECT_FALSE(w.finished);
}

TEST_F(Tasks, DisablingTheComponentAloneDoesNotStopIt) {
  Object& o = engine.create("W");
  auto& w = o.add<Waiter>();
  frames(1);
  w.set_enabled(false);
  frames(130);
  EXPECT_TRUE(w.finished);
}

// A task that hides its own object mid-step: it must stop at its next wait, without a crash.
class SelfHider : public Component {
  BL_COMPONENT(SelfHider)
 public:
  int steps = 0;
  Task run() {
    co_await wait_seconds(0.1f);
    object().set_active(false);
    ++steps;
    co_await wait_seconds(0.1f);
    ++steps;
  }

 protected:
  void start() override { start_task(run()); }
};

TEST_F(Tasks, TaskThatHidesItsOwnerStopsCleanly) {
  Object& o = engine.create("S");
  auto& s = o.add<SelfHider>();
  frames(60);
  EXPECT_EQ(s.steps, 1);
}

TEST_F(Tasks, DestroyedOwnerFreesItsTasks) {
  Object& o = engine.create("W");
  o.add<Waiter>();
  frames(5);
  engine.destroy(o);
  frames(200);  // sanitizer builds catch a resumed frame of a freed task
  SUCCEED();
}

}  // namespace
}  // namespace bl::test
