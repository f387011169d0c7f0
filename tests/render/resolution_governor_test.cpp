#include "platform/render/resolution_governor.h"

#include <gtest/gtest.h>

#include <vector>

namespace bl {
namespace {

constexpr double kBudget = 1.0 / 60.0;

// Feeds `count` frames of `seconds` each; returns how many times the scale changed.
int feed(ResolutionGovernor& g, double seconds, int count) {
  int changes = 0;
  for (int k = 0; k < count; ++k) changes += g.frame(seconds) ? 1 : 0;
  return changes;
}

TEST(ResolutionGovernor, StepsAfterSustainedLoadAndHoldsInBetween) {
  struct Case {
    const char* what;
    double frame_ms;
    int frames;
    float expected;  // from a start of 0.5 with steps of 0.05
  };
  const Case cases[] = {
      {"on budget: stays", 16.0, 600, 0.5f},
      {"a little over, within the margin: stays", 17.2, 600, 0.5f},
      {"a little under, above the margin for more: stays", 13.5, 600, 0.5f},
      {"over budget: one step once the wait is over", 25.0, 20, 0.45f},
      {"over budget, not yet long enough: stays", 25.0, 19, 0.5f},
      {"far over budget for long: down to the floor, no further", 40.0, 400, 0.35f},
      {"plenty to spare for three seconds: one step up", 8.0, 180, 0.55f},
      {"plenty to spare, not yet three seconds: stays", 8.0, 179, 0.5f},
      {"plenty to spare for long: up to the ceiling, no further", 5.0, 5000, 0.7f},
  };
  for (const Case& c : cases) {
    ResolutionGovernor g(0.5f, {});
    feed(g, c.frame_ms / 1000.0, c.frames);
    EXPECT_NEAR(g.scale(), c.expected, 1e-4) << c.what;
  }
}

TEST(ResolutionGovernor, LongFramesAndNonsenseAreLeftOut) {
  ResolutionGovernor g(0.5f, {});
  // A level loading, a dragged window, a clock that went backwards: none is a drawing cost.
  EXPECT_EQ(feed(g, 0.4, 100), 0);
  EXPECT_EQ(feed(g, 0.0, 100), 0);
  EXPECT_EQ(feed(g, -0.01, 100), 0);
  EXPECT_FLOAT_EQ(g.scale(), 0.5f);
  // Hitches between fast frames do not hold back the step up.
  int changes = 0;
  for (int k = 0; k < 180; ++k) {
    changes += g.frame(0.008) ? 1 : 0;
    if (k % 30 == 0) changes += g.frame(1.0) ? 1 : 0;
  }
  EXPECT_EQ(changes, 1);
  EXPECT_NEAR(g.scale(), 0.55f, 1e-4);
}

// A renderer whose frame time follows the pixels it draws settles where it fits the budget and
// does not go back and forth: the margins are wider than one step's change in cost.
TEST(ResolutionGovernor, SettlesWithoutPulsing) {
  for (double full_cost_ms : {20.0, 40.0, 60.0, 90.0}) {
    ResolutionGovernor g(0.5f, {});
    const auto frame_ms = [&] { return 3.0 + full_cost_ms * double(g.scale() * g.scale()); };
    std::vector<float> seen;
    for (int k = 0; k < 6000; ++k)
      if (g.frame(frame_ms() / 1000.0)) seen.push_back(g.scale());
    // Once settled, no change in the last half.
    int late = 0;
    for (int k = 0; k < 3000; ++k) late += g.frame(frame_ms() / 1000.0) ? 1 : 0;
    EXPECT_EQ(late, 0) << full_cost_ms;
    // Where it settled, the frame fits the budget unless the floor stops it.
    if (g.scale() > 0.35f + 1e-4f) {
      EXPECT_LE(frame_ms(), kBudget * 1000.0 * 1.05) << full_cost_ms;
    }
    // And it went only one way.
    for (std::size_t k = 1; k < seen.size(); ++k)
      EXPECT_EQ(seen[k] < seen[k - 1], seen[0] < 0.5f) << full_cost_ms;
  }
}

// A machine whose load comes and goes, or a cost just over the budget one step up: each step up
// taken back makes the next try wait twice as long, so the picture changes a few times in the
// first minutes and then about every five minutes, not every few seconds.
TEST(ResolutionGovernor, AStepUpTakenBackWaitsLongerBeforeTheNextTry) {
  ResolutionGovernor g(0.5f, {});
  const auto frame_ms = [&] { return g.scale() > 0.52f ? 18.0 : 12.0; };  // 0.55 runs over
  std::vector<int> ups;  // the frames at which it stepped up
  for (int k = 0; k < 60 * 60 * 20; ++k) {
    const float before = g.scale();
    if (g.frame(frame_ms() / 1000.0) && g.scale() > before) ups.push_back(k);
  }
  ASSERT_GE(ups.size(), 3u);
  for (std::size_t k = 2; k < ups.size(); ++k) EXPECT_GE(ups[k] - ups[k - 1], ups[k - 1] - ups[k - 2]) << k;
  EXPECT_LE(ups.size(), 10u);  // in twenty minutes
  EXPECT_GE(ups.back() - ups[ups.size() - 2], 5 * 60 * 60);

  // Once the load has gone for good, a step up that holds resets the wait.
  ResolutionGovernor h(0.5f, {});
  int changes = 0;
  for (int k = 0; k < 3; ++k) {  // three failed tries: the wait is now eight times as long
    changes += feed(h, 0.012, 180 << k);
    changes += feed(h, 0.018, 20);
  }
  EXPECT_EQ(changes, 6);
  EXPECT_EQ(feed(h, 0.008, 1439), 0);
  EXPECT_EQ(feed(h, 0.008, 1), 1);  // the eightfold wait, 1440 frames
  // That step holds for ten seconds: the wait is back to three seconds, long over by then.
  EXPECT_EQ(feed(h, 0.008, 599), 0);
  EXPECT_EQ(feed(h, 0.008, 1), 1);
  EXPECT_EQ(feed(h, 0.008, 179), 0);
  EXPECT_EQ(feed(h, 0.008, 1), 1);
}

TEST(ResolutionGovernor, StartIsKeptWithinLimits) {
  ResolutionGovernor::Limits limits;
  limits.min_scale = 0.4f;
  limits.max_scale = 0.6f;
  EXPECT_FLOAT_EQ(ResolutionGovernor(0.2f, limits).scale(), 0.4f);
  EXPECT_FLOAT_EQ(ResolutionGovernor(0.9f, limits).scale(), 0.6f);
  EXPECT_FLOAT_EQ(ResolutionGovernor(0.5f, limits).scale(), 0.5f);
}

}  // namespace
}  // namespace bl
