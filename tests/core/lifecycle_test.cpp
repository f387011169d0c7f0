#include "core_fixture.h"

namespace bl::test {
namespace {

using Lifecycle = CoreTest;

TEST_F(Lifecycle, CallbacksRunInFrameOrder) {
  Object& o = engine.create("A");
  o.add<Recorder>(log, "a");
  EXPECT_EQ(log.joined(), "a.awake a.enable");
  frames(2);
  EXPECT_EQ(log.joined(), "a.awake a.enable a.start a.update a.late a.update a.late");
}

TEST_F(Lifecycle, SceneBuildHoldsCallbacksUntilEveryFieldIsSet) {
  engine.build_scene([&](Engine& e) {
    Object& a = e.create("A");
    a.add<Recorder>(log, "a");
    Object& b = e.create("B", &a);
    b.add<Recorder>(log, "b");
    EXPECT_TRUE(log.lines.empty());
  });
  // every awake before any enable
  EXPECT_EQ(log.joined(), "a.awake b.awake a.enable b.enable");
}

TEST_F(Lifecycle, StartOnceOnlyWhileEnabledAndActive) {
  Object& o = engine.create("A");
  auto& r = o.add<Recorder>(log, "a");
  r.set_enabled(false);
  frames(2);
  EXPECT_EQ(log.count("a.start"), 0);
  o.set_active(false);
  r.set_enabled(true);
  frames(2);
  EXPECT_EQ(log.count("a.start"), 0) << "an inactive object gets no callbacks";
  o.set_active(true);
  frames(3);
  EXPECT_EQ(log.count("a.start"), 1);
  o.set_active(false);
  o.set_active(true);
  frames(1);
  EXPECT_EQ(log.count("a.start"), 1) << "start runs once in a component's life";
  EXPECT_EQ(log.count("a.awake"), 1);
}

TEST_F(Lifecycle, InactiveObjectGetsNoCallbacksAtAll) {
  Object& parent = engine.create("P");
  parent.set_active(false);
  Object& child = engine.create("C", &parent);
  child.add<Recorder>(log, "c");
  frames(3);
  EXPECT_TRUE(log.lines.empty()) << log.joined();
  EXPECT_TRUE(child.active_self());
  EXPECT_FALSE(child.active_in_hierarchy());
}

TEST_F(Lifecycle, ActivationCascadesAndPairsEnableWithDisable) {
  Object& root = engine.create("R");
  Object& mid = engine.create("M", &root);
  Object& leaf = engine.create("L", &mid);
  leaf.add<Recorder>(log, "l");
  frames(1);
  log.lines.clear();

  root.set_active(false);
  EXPECT_FALSE(leaf.active_in_hierarchy());
  mid.set_active(false);  // already hidden through root: no second disable
  root.set_active(true);
  EXPECT_FALSE(leaf.active_in_hierarchy()) << "mid is still hidden";
  mid.set_active(true);
  EXPECT_TRUE(leaf.active_in_hierarchy());
  EXPECT_EQ(log.joined(), "l.disable l.enable");
}

TEST_F(Lifecycle, DisablingAComponentStopsItsStepsButNotItsObject) {
  Object& o = engine.create("A");
  auto& r = o.add<Recorder>(log, "a");
  frames(1);
  log.lines.clear();
  r.set_enabled(false);
  frames(2);
  EXPECT_EQ(log.joined(), "a.disable");
  EXPECT_TRUE(o.active_in_hierarchy());
}

// A component that hides another object the first time it updates.
class Hider : public Component {
  BL_COMPONENT(Hider)
 public:
  Object* target = nullptr;

 protected:
  void update() override {
    if (target) target->set_active(false);
    target = nullptr;
  }
};

TEST_F(Lifecycle, HidingAnObjectMidFrameSkipsItsRemainingSteps) {
  Object& a = engine.create("A");
  Object& b = engine.create("B");
  a.add<Hider>().target = &b;
  b.add<Recorder>(log, "b");
  frames(1);
  EXPECT_EQ(log.joined(), "b.awake b.enable b.start b.disable");
}

TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrame) {
  Object& a = engine.create("A");
  a.add<Recorder>(log, "a");
  Object& child = engine.create("Child", &a);
  child.add<Recorder>(log, "c");
  frames(1);
  log.lines.clear();
  const auto id = a.id();
  engine.destroy(a);
  EXPECT_NE(engine.resolve(id), nullptr);
  frames(1);
  EXPECT_EQ(engine.resolve(id), nullptr);
  EXPECT_EQ(engine.find_path("A"), nullptr);
  EXPECT_EQ(log.count("a.update"), 1) << "still updated in the frame it was destroyed";
  EXPECT_EQ(log.count("a.destroy"), 1);
  EXPECT_EQ(log.count("c.destroy"), 1);
}

// ---------------------------------------------------------------------------------------------
// Timed tasks that are due run after every update and before every late step of their frame.
class TaskLogger : public Component {
  BL_COMPONENT(TaskLogger)
 public:
  explicit TaskLogger(CallLog& log) : log_(&log) {}

 protected:
  void start() override { start_task(run()); }
  void update() override { log_->add("update"); }
  void late_update() override { log_->add("late"); }

 private:
  Task run() {
    for (;;) {
      co_await next_frame();
      log_->add("task");
    }
  }
  CallLog* log_;
};

TEST_F(Lifecycle, DueTasksRunBetweenUpdateAndLateUpdate) {
  engine.create("T").add<TaskLogger>(log);
  frames(1);  // start: the task waits for the next frame
  log.lines.clear();
  frames(2);
  EXPECT_EQ(log.joined(), "update task late update task late");
}

// ---------------------------------------------------------------------------------------------
// An object that a physics step shows (as a trigger callback does) starts and updates in that
// same frame: the starts pass runs again after physics.
class Shower : public FixedStepper {
 public:
  Object* target = nullptr;
  int steps = 0;
  void fixed_step(float) override {
    ++steps;
    if (target) target->set_active(true);
    target = nullptr;
  }
};

TEST_F(Lifecycle, AnObjectShownByAPhysicsStepStartsInTheSameFrame) {
  Shower physics;
  engine.set_fixed_stepper(&physics);
  Object& shown = engine.create("Shown");
  shown.set_active(false);
  shown.add<Recorder>(log, "s");
  frames(1, 1.f / 50.f);  // one fixed step, nothing to show yet
  ASSERT_EQ(physics.steps, 1);
  physics.target = &shown;
  frames(1, 1.f / 50.f);
  ASSERT_EQ(physics.steps, 2);
  EXPECT_EQ(log.joined(), "s.awake s.enable s.start s.update s.late");
  engine.set_fixed_stepper(nullptr);
}

// ---------------------------------------------------------------------------------------------
// A frame far longer than a fixed step runs the capped number of steps and drops the rest, so
// the frame after it is an ordinary one.
TEST_F(Lifecycle, AVeryLongFrameRunsTheCappedNumberOfFixedStepsAndDropsTheRest) {
  Shower physics;
  engine.set_fixed_stepper(&physics);
  engine.step_frame(1.f);
  EXPECT_EQ(physics.steps, Engine::kMaxFixedStepsPerFrame);
  EXPECT_EQ(Engine::kMaxFixedStepsPerFrame, 8);
  engine.step_frame(1.f / 50.f);
  EXPECT_EQ(physics.steps, Engine::kMaxFixedStepsPerFrame + 1) << "one step for one step's time";
  engine.set_fixed_stepper(nullptr);
}

}  // namespace
}  // namespace bl::test
