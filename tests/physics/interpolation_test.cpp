// What is shown between physics steps: at 60 frames per second against 50 steps per second a
// body moving at a constant speed must move the same distance every frame, while the
// simulation keeps its own pose and a body put somewhere by game code is shown where it was put.
#include <algorithm>

#include "physics_fixture.h"

namespace bl::test {
namespace {

class InterpolationTest : public PhysicsTest {};

TEST_F(InterpolationTest, ConstantSpeedMovesTheSameDistanceEveryFrame) {
  Object& b = ball("Ball", {0.f, 5.f, 0.f}, 0.3f, false);
  RigidBody& rb = body_of(b);
  rb.drag = 0.f;
  rb.refresh();
  rb.set_velocity({3.f, 0.f, 0.f});
  frames(3);
  float lo = 1e9f, hi = 0.f;
  float last = b.position().x;
  for (int k = 0; k < 30; ++k) {
    frames(1);
    const float step = b.position().x - last;
    last = b.position().x;
    lo = std::min(lo, step);
    hi = std::max(hi, step);
  }
  // 5 cm a frame; without interpolation one frame in six stands still.
  EXPECT_NEAR(lo, 3.f / 60.f, 0.001f);
  EXPECT_LT((hi - lo) / lo, 0.03f);
  // The simulation is ahead of what is shown, by less than one step.
  const float ahead = rb.simulated_position().x - b.position().x;
  EXPECT_GE(ahead, 0.f);
  EXPECT_LE(ahead, 3.f / 50.f + 1e-4f);
}

TEST_F(InterpolationTest, ABodyPutSomewhereIsShownThereAndARestingOneStaysPut) {
  ground();
  Object& crate = box("Crate", {0.f, 0.25f, 0.f}, {0.5f, 0.5f, 0.5f});
  body_of(crate).set_velocity({2.f, 0.f, 0.f});
  frames(2);
  crate.set_position({10.f, 0.25f, 0.f});
  frames(1);  // whether or not this frame holds a step
  EXPECT_NEAR(crate.position().x, 10.f, 0.05f);
  frames(1);
  EXPECT_NEAR(crate.position().x, 10.f, 0.05f);

  seconds(4.f);  // asleep: not a hair of movement from frame to frame
  ASSERT_TRUE(body_of(crate).sleeping());
  const Vec3 rest = crate.position();
  for (int k = 0; k < 7; ++k) {
    frames(1);
    EXPECT_EQ(crate.position(), rest);
  }
}

}  // namespace
}  // namespace bl::test
