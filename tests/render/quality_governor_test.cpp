#include "platform/render/quality_governor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace bl {
namespace {

constexpr double kBudget = 1.0 / 60.0;
// A ladder of eight rungs, started on the fourth: as a scene's resolution from 35 % to 70 % of
// the window in steps of 5 %, started at 50 %.
constexpr int kRungs = 8, kStart = 3;
float scale_of(const QualityGovernor& g) { return 0.35f + 0.05f * float(g.rung()); }

// Feeds `count` frames of `seconds` each; returns how many times the rung changed.
int feed(QualityGovernor& g, double seconds, int count) {
  int changes = 0;
  for (int k = 0; k < count; ++k) changes += g.frame(seconds) ? 1 : 0;
  return changes;
}

TEST(QualityGovernor, StepsAfterSustainedLoadAndHoldsInBetween) {
  struct Case {
    const char* what;
    double frame_ms;
    int frames;
    int expected;  // from the start, rung 3
  };
  const Case cases[] = {
      {"on budget: stays", 16.0, 600, 3},
      {"a little over, within the margin: stays", 17.2, 600, 3},
      {"a little under, above the margin for more: stays", 13.5, 600, 3},
      {"over budget: one step once the wait is over", 25.0, 20, 2},
      {"over budget, not yet long enough: stays", 25.0, 19, 3},
      {"far over budget for long: down to the cheapest, no further", 40.0, 400, 0},
      {"plenty to spare for three seconds: one step up", 8.0, 180, 4},
      {"plenty to spare, not yet three seconds: stays", 8.0, 179, 3},
      {"plenty to spare for a minute more: the next step", 5.0, 180 + 3600, 5},
      {"plenty to spare, not yet a minute more: stays", 5.0, 180 + 3599, 4},
      {"plenty to spare for long: up to the top, no further", 5.0, 30000, 7},
      {"a little over the margin in the first seconds: a step down", 18.0, 20, 2},
  };
  for (const Case& c : cases) {
    QualityGovernor g(kStart, kRungs);
    feed(g, c.frame_ms / 1000.0, c.frames);
    EXPECT_EQ(g.rung(), c.expected) << c.what;
  }
}

TEST(QualityGovernor, LongFramesAndNonsenseAreLeftOut) {
  QualityGovernor g(kStart, kRungs);
  // A level loading, a dragged window, a clock that went backwards: none is a drawing cost.
  EXPECT_EQ(feed(g, 0.4, 100), 0);
  EXPECT_EQ(feed(g, 0.0, 100), 0);
  EXPECT_EQ(feed(g, -0.01, 100), 0);
  EXPECT_EQ(g.rung(), kStart);
  // Hitches between fast frames do not hold back the step up.
  int changes = 0;
  for (int k = 0; k < 180; ++k) {
    changes += g.frame(0.008) ? 1 : 0;
    if (k % 30 == 0) changes += g.frame(1.0) ? 1 : 0;
  }
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(g.rung(), kStart + 1);
}

// A renderer whose frame time follows the pixels it draws settles where it fits the budget and
// does not go back and forth: the margins are wider than one step's change in cost.
TEST(QualityGovernor, SettlesWithoutPulsing) {
  for (double full_cost_ms : {20.0, 40.0, 60.0, 90.0}) {
    QualityGovernor g(kStart, kRungs);
    const auto frame_ms = [&] { return 3.0 + full_cost_ms * double(scale_of(g) * scale_of(g)); };
    std::vector<int> seen;
    for (int k = 0; k < 60 * 60 * 6; ++k)
      if (g.frame(frame_ms() / 1000.0)) seen.push_back(g.rung());
    // Once settled, no change in the last half.
    int late = 0;
    for (int k = 0; k < 3000; ++k) late += g.frame(frame_ms() / 1000.0) ? 1 : 0;
    EXPECT_EQ(late, 0) << full_cost_ms;
    // Where it settled, the frame fits the budget unless the cheapest rung stops it.
    if (g.rung() > 0) {
      EXPECT_LE(frame_ms(), kBudget * 1000.0 * 1.05) << full_cost_ms;
    }
    // And it went only one way.
    for (std::size_t k = 1; k < seen.size(); ++k)
      EXPECT_EQ(seen[k] < seen[k - 1], seen[0] < kStart) << full_cost_ms;
  }
}

// A machine whose load comes and goes, or a cost just over the budget one step up: each step up
// taken back makes the next try wait twice as long, so the picture changes a few times in the
// first minutes and then about every five minutes, not every few seconds.
TEST(QualityGovernor, AStepUpTakenBackWaitsLongerBeforeTheNextTry) {
  QualityGovernor g(kStart, kRungs);
  const auto frame_ms = [&] { return g.rung() > kStart ? 18.0 : 12.0; };  // the rung above runs over
  std::vector<int> ups;  // the frames at which it stepped up
  for (int k = 0; k < 60 * 60 * 20; ++k) {
    const int before = g.rung();
    if (g.frame(frame_ms() / 1000.0) && g.rung() > before) ups.push_back(k);
  }
  ASSERT_GE(ups.size(), 3u);
  for (std::size_t k = 2; k < ups.size(); ++k) EXPECT_GE(ups[k] - ups[k - 1], ups[k - 1] - ups[k - 2]) << k;
  EXPECT_LE(ups.size(), 10u);  // in twenty minutes
  EXPECT_GE(ups.back() - ups[ups.size() - 2], 5 * 60 * 60);

  // Once the load has gone for good, a step up that holds resets the wait. Six tries, each taken
  // back by frames that miss badly: the wait is now 64 times three seconds, past the minute.
  QualityGovernor h(kStart, kRungs);
  int changes = 0;
  for (int k = 0; k < 6; ++k) {
    changes += feed(h, 0.012, k == 0 ? 180 : std::max(180 << k, 3600));
    changes += feed(h, 0.03, 20);
  }
  EXPECT_EQ(changes, 12);
  EXPECT_EQ(feed(h, 0.008, (180 << 6) - 1), 0);
  EXPECT_EQ(feed(h, 0.008, 1), 1);
  // That step holds ten seconds past the minute in which it could have been taken back: the
  // wait is back to three seconds, long over, and the next step comes at once.
  EXPECT_EQ(feed(h, 0.008, 3600 + 599), 0);
  EXPECT_EQ(feed(h, 0.008, 1), 1);
}

// A window that shrinks past the size its cheapest rungs are for leaves them at once, and slow
// frames no longer take it below its new floor; grown again, the floor goes and slow frames may
// take it down again, as for any change.
TEST(QualityGovernor, TheLowestRungHoldsAgainstSlowFramesAndIsLeftAtOnce) {
  QualityGovernor g(0, kRungs);
  EXPECT_FALSE(g.set_lowest(0));
  EXPECT_TRUE(g.set_lowest(kStart));
  EXPECT_EQ(g.rung(), kStart);
  EXPECT_EQ(feed(g, 0.04, 600), 0) << "far over budget, and still on the floor";
  EXPECT_FALSE(g.set_lowest(1)) << "a lower floor moves nothing by itself";
  // The frames have been over budget all along: the next one steps down.
  EXPECT_EQ(feed(g, 0.04, 1), 1);
  EXPECT_EQ(g.rung(), kStart - 1);
  EXPECT_EQ(feed(g, 0.04, 600), 1);
  EXPECT_EQ(g.rung(), 1);
  // A floor past the top is the top.
  EXPECT_TRUE(g.set_lowest(kRungs + 3));
  EXPECT_EQ(g.rung(), kRungs - 1);
}

// A load that comes and goes around the budget (the driver planning, a busier part of a level)
// changes the picture at most once a minute after the first seconds; frames that miss badly
// still step down at once, however recent the last change.
TEST(QualityGovernor, AfterTheFirstSecondsAtMostOneChangeAMinuteUnlessFramesMissBadly) {
  QualityGovernor g(kStart, kRungs);
  std::vector<int> changes;  // the frames at which the rung changed
  for (int k = 0; k < 60 * 60 * 20; ++k) {
    const double ms = (k / 200) % 2 ? 19.0 : 9.0;  // over, then well under, every few seconds
    if (g.frame(ms / 1000.0)) changes.push_back(k);
  }
  ASSERT_GE(changes.size(), 2u);
  for (std::size_t k = 1; k < changes.size(); ++k) {
    if (changes[k - 1] >= 300) {
      EXPECT_GE(changes[k] - changes[k - 1], 3600) << k;
    }
  }

  QualityGovernor bad(kStart, kRungs);
  feed(bad, 0.008, 180);  // a step up in the first seconds
  EXPECT_EQ(bad.rung(), kStart + 1);
  feed(bad, 0.008, 600);
  EXPECT_EQ(feed(bad, 0.03, 20), 1);  // twice the budget: down within twenty frames
  EXPECT_EQ(feed(bad, 0.03, 20), 1);  // and again twenty frames after that, not a minute
}

TEST(QualityGovernor, StartIsKeptOnTheLadder) {
  EXPECT_EQ(QualityGovernor(-2, 3).rung(), 0);
  EXPECT_EQ(QualityGovernor(5, 3).rung(), 2);
  EXPECT_EQ(QualityGovernor(1, 3).rung(), 1);
  // A ladder of one rung never moves.
  QualityGovernor one(0, 1);
  EXPECT_EQ(feed(one, 0.05, 600) + feed(one, 0.004, 6000), 0);
}

}  // namespace
}  // namespace bl
