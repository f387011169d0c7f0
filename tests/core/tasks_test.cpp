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

// What a task of a destroyed owner leaves behind, kept outside the owner, which is gone.
struct TaskTrace {
  int resumed = 0;        // steps past the first wait
  int frames_freed = 0;   // the coroutine's locals destroyed: its frame was freed
};

struct FreedMarker {
  TaskTrace* trace;
  ~FreedMarker() { ++trace->frames_freed; }
};

class TracedWaiter : public Component {
  BL_COMPONENT(TracedWaiter)
 public:
  explicit TracedWaiter(TaskTrace& trace) : trace_(&trace) {}

 protected:
  void start() override { start_task(run()); }

 private:
  Task run() {
    FreedMarker marker{trace_};
    co_await wait_seconds(1.f);
    ++trace_->resumed;
  }
  TaskTrace* trace_;
};

TEST_F(Tasks, DestroyedOwnerFreesItsTasks) {
  TaskTrace trace;
  Object& o = engine.create("W");
  o.add<TracedWaiter>(trace);
  frames(5);
  const auto id = o.id();
  engine.destroy(o);
  EXPECT_EQ(trace.frames_freed, 0) << "the destroy waits for the end of the frame";
  frames(200);  // long past the wait; sanitizer builds also catch a resumed frame of a freed task
  EXPECT_EQ(engine.resolve(id), nullptr);
  EXPECT_EQ(trace.resumed, 0) << "the task never ran past its wait";
  EXPECT_EQ(trace.frames_freed, 1) << "its coroutine frame was freed, once";
}

// next_frame() resumes in the next frame, whether the task waits from a start, an update or its
// own resumption in the task pass.
class FrameStamper : public Component {
  BL_COMPONENT(FrameStamper)
 public:
  bool from_update = false;
  std::vector<std::uint64_t> stamps;

 protected:
  void start() override {
    if (!from_update) start_task(run());
  }
  void update() override {
    if (from_update && stamps.empty()) start_task(run());
  }

 private:
  Task run() {
    stamps.push_back(engine().time().frame_count);
    co_await next_frame();
    stamps.push_back(engine().time().frame_count);
    co_await next_frame();
    stamps.push_back(engine().time().frame_count);
  }
};

TEST_F(Tasks, NextFrameResumesInTheNextFrameNotTheSameOne) {
  for (bool from_update : {false, true}) {
    SCOPED_TRACE(from_update ? "waiting from an update" : "waiting from a start");
    FrameStamper& s = engine.create("S").add<FrameStamper>();
    s.from_update = from_update;
    frames(5);
    ASSERT_EQ(s.stamps.size(), 3u);
    EXPECT_EQ(s.stamps[1], s.stamps[0] + 1);
    EXPECT_EQ(s.stamps[2], s.stamps[0] + 2);
  }
}

}  // namespace
}  // namespace bl::test
