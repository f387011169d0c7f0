// The label number texts, as tables.
#include "platform/core/number_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace bl {
namespace {

// Restores the invariant culture whatever a test sets.
class NumberTextTest : public ::testing::Test {
 protected:
  void TearDown() override { set_number_culture({}); }
};

TEST_F(NumberTextTest, GroupedByThousandsInTheInvariantCulture) {
  const struct {
    long long value;
    const char* grouped;
  } cases[] = {
      {0, "0"},  // a player reads no number as none at all
      {5, "5"},
      {200, "200"},
      {999, "999"},
      {1000, "1,000"},
      {1500, "1,500"},
      {99999, "99,999"},
      {100000, "100,000"},
      {1234567, "1,234,567"},
      {-1, "-1"},
      {-999, "-999"},
      {-1234, "-1,234"},
      {INT_MAX, "2,147,483,647"},
      {INT_MIN, "-2,147,483,648"},
      {LLONG_MIN, "-9,223,372,036,854,775,808"},
  };
  std::string reused;
  for (const auto& c : cases) {
    EXPECT_EQ(format_grouped(c.value), c.grouped) << c.value;
    EXPECT_EQ(format_grouped_space(c.value), std::string(c.grouped) + " ") << c.value;
    format_grouped(reused, c.value);
    EXPECT_EQ(reused, c.grouped) << c.value;
  }
  EXPECT_EQ(format_grouped_space(0), "0 ");
}

TEST_F(NumberTextTest, GroupedWithTheCulturesSeparator) {
  set_number_culture({"."});
  EXPECT_EQ(format_grouped(1234567), "1.234.567");
  EXPECT_EQ(format_grouped_space(1500), "1.500 ");
  EXPECT_EQ(format_grouped(-1234), "-1.234");
  EXPECT_EQ(format_grouped(999), "999");

  set_number_culture({"\u202F"});  // narrow no-break space, three bytes in UTF-8
  EXPECT_EQ(format_grouped(1234567), "1\u202F234\u202F567");
  EXPECT_EQ(format_grouped_space(1000), "1\u202F000 ");
  EXPECT_EQ(format_grouped(0), "0");
  EXPECT_EQ(number_culture().group_separator, "\u202F");

  set_number_culture({});
  EXPECT_EQ(format_grouped(1000), "1,000");
}

// Halves go away from zero; a result of zero carries no sign.
TEST_F(NumberTextTest, FixedPointWithoutDecimalsRounds) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {0.4, "0"},
      {0.5, "1"},
      {1.5, "2"},
      {2.5, "3"},
      {3.7, "4"},
      {-0.4, "0"},
      {-0.5, "-1"},
      {-2.5, "-3"},
      {0.49999999999999994, "0"},  // the largest double below 0.5: adding 0.5 and truncating gives 1
      {99.5, "100"},
      {100.0, "100"},
      {double(1.0f / 27.0f * 100.0f), "4"},  // a level bar one level in of 27
      {double(1.0f / 3.0f * 100.0f), "33"},
      {1e15 + 0.5, "1000000000000001"},  // exactly representable half
      {1e20, "100000000000000000000"},
      {-1e20, "-100000000000000000000"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
  };
  std::string reused;
  for (const auto& c : cases) {
    format_fixed0(reused, c.value);
    EXPECT_EQ(reused, c.text) << c.value;
    EXPECT_EQ(format_fixed0(c.value), c.text) << c.value;
  }
}

TEST_F(NumberTextTest, AtLeastTwoDigits) {
  const struct {
    long long value;
    const char* text;
  } whole[] = {{0, "00"}, {5, "05"}, {10, "10"}, {59, "59"}, {123, "123"}, {-5, "-05"}, {-12, "-12"}};
  for (const auto& c : whole) EXPECT_EQ(format_two_digits(c.value), c.text) << c.value;
  EXPECT_EQ(format_two_digits(7), "07");  // int overload

  // Clocks pass seconds as floats: rounded like "F0", then padded.
  const struct {
    double value;
    const char* text;
  } seconds[] = {
      {4.4, "04"},   {4.5, "05"},  {9.5, "10"},  {123.2, "123"},
      {0.2, "00"},   {30.0, "30"}, {59.6, "60"}, {-0.01, "00"},  // a countdown that overshoots zero in its last frame
      {-4.5, "-05"},
  };
  std::string reused;
  for (const auto& c : seconds) {
    format_two_digits(reused, c.value);
    EXPECT_EQ(reused, c.text) << c.value;
  }
  EXPECT_EQ(format_two_digits(4.5f), "05");  // float goes to the double overload
}

}  // namespace
}  // namespace bl
