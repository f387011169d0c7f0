// Frame times the engine does not take as they come: a NaN or infinite one counts as no time (and
// is logged once), a hitch longer than the cap counts as one capped frame, scaled or not; and time
// scales it keeps to a finite range.
#include "core_fixture.h"

#include <cmath>
#include <limits>

namespace bl::test {
namespace {

using FrameTime = CoreTest;

// Counts its per-frame steps and the frame time each one saw.
class Stepper : public Component {
  BL_COMPONENT(Stepper)
 public:
  int updates = 0;
  float last_dt = -1.f;

 protected:
  void update() override {
    ++updates;
    last_dt = engine().time().delta_time;
  }
};

TEST_F(FrameTime, NonFiniteAndHugeFrameTimesAdvanceGameTimeByAtMostTheCap) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kCap = Engine::kMaxFrameSeconds;
  struct Case {
    const char* name;
    float dt;
    float advances;  // game time the frame adds
  };
  const Case cases[] = {
      {"NaN", std::numeric_limits<float>::quiet_NaN(), 0.f},
      {"+infinity", kInf, 0.f},
      {"-infinity", -kInf, 0.f},
      {"a 10 s hitch", 10.f, kCap},
      {"the largest float", std::numeric_limits<float>::max(), kCap},
      {"a normal frame", 1.f / 60.f, 1.f / 60.f},
      {"negative", -0.5f, 0.f},
  };
  Stepper& stepper = engine.create("S").add<Stepper>();
  frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double before = engine.time().time, unscaled_before = engine.time().unscaled_time;
    const int updates = stepper.updates;
    engine.step_frame(c.dt);
    EXPECT_TRUE(std::isfinite(engine.time().time));
    EXPECT_TRUE(std::isfinite(engine.time().unscaled_time));
    EXPECT_NEAR(engine.time().time - before, c.advances, 1e-6);
    EXPECT_NEAR(engine.time().unscaled_time - unscaled_before, c.advances, 1e-6);
    EXPECT_EQ(stepper.updates, updates + 1) << "the frame still runs";
    EXPECT_NEAR(stepper.last_dt, c.advances, 1e-6) << "what components see as the frame time";
    if (std::isnan(c.dt)) {
      // The first non-finite frame time is logged; later ones are not logged again.
      EXPECT_NE(log_last_line().find("not a number of seconds"), std::string_view::npos) << log_last_line();
      log_info("after the first non-finite frame");
    }
  }
  EXPECT_NE(log_last_line().find("after the first non-finite frame"), std::string_view::npos) << log_last_line();
}

// The time scale takes what is a speed: below 0 stands still, past the highest runs at the highest,
// and a NaN or an infinity leaves the scale as it was (a NaN would make game time NaN for good).
// Whatever it was given, the next frame advances game time by a finite amount within the cap.
TEST_F(FrameTime, TimeScaleKeepsToAFiniteRange) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kKept = 0.5f;  // the scale set before each case
  struct Case {
    const char* name;
    float scale;
    float becomes;
    const char* logged;  // a warning that names it, or empty
  };
  const Case cases[] = {
      {"pause", 0.f, 0.f, ""},
      {"real time", 1.f, 1.f, ""},
      {"slow motion", 0.25f, 0.25f, ""},
      {"the highest", Engine::kMaxTimeScale, Engine::kMaxTimeScale, ""},
      {"negative", -1.f, 0.f, "outside 0 to 100"},
      {"negative zero", -0.f, 0.f, ""},
      {"past the highest", 1e30f, Engine::kMaxTimeScale, "outside 0 to 100"},
      {"NaN", std::numeric_limits<float>::quiet_NaN(), kKept, "is not a speed"},
      {"+infinity", kInf, kKept, "is not a speed"},
      {"-infinity", -kInf, kKept, "is not a speed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_begin_run();  // each case's warning is its run's first
    engine.set_time_scale(kKept);
    log_info("before the case");
    engine.set_time_scale(c.scale);
    EXPECT_EQ(engine.time().time_scale, c.becomes);
    if (*c.logged)
      EXPECT_NE(log_last_line().find(c.logged), std::string_view::npos) << log_last_line();
    else
      EXPECT_NE(log_last_line().find("before the case"), std::string_view::npos) << log_last_line();
    const double before = engine.time().time;
    engine.step_frame(1.f / 60.f);
    const double advanced = engine.time().time - before;
    EXPECT_TRUE(std::isfinite(engine.time().time));
    EXPECT_GE(advanced, 0.0);
    EXPECT_LE(advanced, double(Engine::kMaxFrameSeconds) + 1e-6);
    EXPECT_NEAR(advanced, std::min(double(c.becomes) / 60.0, double(Engine::kMaxFrameSeconds)), 1e-6);
  }
}

// A hitch slows the game instead of skipping it: a 1 s wait is not over after one 10 s frame,
// and a time scale above 1 is capped as well.
class Waits : public Component {
  BL_COMPONENT(Waits)
 public:
  bool done = false;
  Task run() {
    co_await wait_seconds(1.f);
    done = true;
  }

 protected:
  void start() override { start_task(run()); }
};

TEST_F(FrameTime, AHitchSlowsTheGameInsteadOfSkippingIt) {
  Waits& w = engine.create("W").add<Waits>();
  frames(1);
  engine.step_frame(10.f);
  EXPECT_FALSE(w.done);
  frames(3, 10.f);
  EXPECT_TRUE(w.done) << "four capped frames make more than a second";

  const double before = engine.time().time;
  engine.set_time_scale(4.f);
  engine.step_frame(0.25f);
  EXPECT_NEAR(engine.time().time - before, Engine::kMaxFrameSeconds, 1e-6);
}

}  // namespace
}  // namespace bl::test
