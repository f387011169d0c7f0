#include "platform/prefs/pref_key.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace bl {
namespace {

TEST(PrefKey, ConcatenatesTextsAndDecimalIntegers) {
  PrefKey key;
  const std::string body = "Body";
  EXPECT_EQ(key.make("Car", 12), "Car12");
  EXPECT_EQ(key.make("Car", 12, "Body"), "Car12Body");
  EXPECT_EQ(key.make("Car", 3, "BodyColor", 7), "Car3BodyColor7");
  EXPECT_EQ(key.make("Car", 0, body), "Car0Body");
  EXPECT_EQ(key.make(std::string_view("Car"), 14, std::string_view("BuyRim"), 0), "Car14BuyRim0");
  EXPECT_EQ(key.make("Car", 100), "Car100");  // no grouping
  EXPECT_EQ(key.make("Car", -3, "Rim"), "Car-3Rim");
  EXPECT_EQ(key.make("K", INT_MIN), "K-2147483648");
  EXPECT_EQ(key.make("K", INT_MAX), "K2147483647");
  EXPECT_EQ(key.make("K", LLONG_MIN), "K-9223372036854775808");
  EXPECT_EQ(key.make("Levels"), "Levels");
  EXPECT_EQ(key.make(), "");
}

// The view is into the key's own buffer: a shorter key after a longer one must not keep the tail.
TEST(PrefKey, EachMakeStartsAfresh) {
  PrefKey key;
  const std::string first(key.make("Car", 3, "BodyColor", 17));
  EXPECT_EQ(first, "Car3BodyColor17");
  EXPECT_EQ(key.make("Car", 3), "Car3");
  EXPECT_EQ(key.make("Car", 3, "BodyColor", 1), "Car3BodyColor1");
}

}  // namespace
}  // namespace bl
