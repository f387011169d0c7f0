// The countdown's clock text, the star clock's seconds, the rating edges and the saturating addition
// that keeps saved counts from wrapping round.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "level/level_complete.h"
#include "level/time_manager.h"
#include "platform/core/number_text.h"
#include "platform/core/saturating.h"

namespace bl::test {
namespace {

// Whole seconds are rounded (halves up) before minutes and seconds are split, so a remainder of
// 59.5 s or more carries into the minutes instead of reading :60.
TEST(ClockText, CountdownReadsAsASoundClock) {
  struct Case {
    float left;
    const char* text;
  };
  for (const Case& c : {Case{59.7f, "01:00"}, Case{119.6f, "02:00"}, Case{59.5f, "01:00"}, Case{59.4f, "00:59"},
                        Case{90.2f, "01:30"}, Case{600.f, "10:00"}, Case{5.2f, "00:05"}, Case{0.4f, "00:00"},
                        Case{0.5f, "00:01"}, Case{-0.01f, "00:00"}, Case{-3.f, "00:00"}, Case{3599.6f, "60:00"},
                        Case{6000.f, "100:00"}}) {
    std::string out = "leftover";
    format_countdown(out, c.left);
    EXPECT_EQ(out, c.text) << c.left << " s left";
  }
}

// The star clock's "0#": whole seconds, halves up, at least two digits.
TEST(ClockText, StarClockSeconds) {
  EXPECT_EQ(format_two_digits(4.4), "04");
  EXPECT_EQ(format_two_digits(4.5), "05");
  EXPECT_EQ(format_two_digits(123.2), "123");
}

TEST(Rating, FillEdgesDecideStarsAndReward) {
  struct Case {
    float fill;
    int stars, reward;
  };
  for (const Case& c : {Case{1.f, 3, 1000}, Case{0.64f, 3, 1000}, Case{0.6399f, 2, 500}, Case{0.32f, 2, 500},
                        Case{0.3199f, 1, 200}, Case{0.f, 1, 200}}) {
    EXPECT_EQ(LevelComplete::stars_for_fill(c.fill), c.stars) << c.fill;
    EXPECT_EQ(LevelComplete::reward_for_stars(c.stars), c.reward) << c.stars;
  }
}

TEST(SaturatingAdd, StopsAtTheIntLimits) {
  struct Case {
    int a, b, sum;
  };
  for (const Case& c : {Case{1, 1, 2}, Case{INT_MAX - 1000, 1000, INT_MAX}, Case{INT_MAX - 999, 1000, INT_MAX},
                        Case{INT_MAX, 1, INT_MAX}, Case{INT_MAX, 0, INT_MAX}, Case{INT_MIN, -1, INT_MIN},
                        Case{-5, 3, -2}, Case{INT_MIN, 200, INT_MIN + 200}}) {
    EXPECT_EQ(saturating_add(c.a, c.b), c.sum) << c.a << " + " << c.b;
  }
}

}  // namespace
}  // namespace bl::test
