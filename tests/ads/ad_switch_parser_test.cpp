// The ad switch parser alone: what it keeps on failure, and a seeded mutation run that throws
// broken variants of real bodies at it (the same checks as the libFuzzer target in fuzz/).
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "services/ad_json_class.h"

namespace bl {
namespace {

// What must hold for any input: a failure leaves the list untouched and says why; a success gives
// entries that, written back as JSON, read back the same.
void check_one(const std::string& body) {
  // A known entry goes in first, so a failed parse that cleared or half filled the list would
  // show.
  const std::vector<AdJsonClass> sentinel = {{"sentinel", true}};
  std::vector<AdJsonClass> list = sentinel;
  std::string why;
  if (!parse_ad_switch(body, list, why)) {
    ASSERT_FALSE(why.empty());
    ASSERT_EQ(list.size(), 1u);
    ASSERT_EQ(list[0].ID, "sentinel");
    return;
  }
  nlohmann::json again = nlohmann::json::array();
  for (const AdJsonClass& e : list) again.push_back({{"ID", e.ID}, {"IsActive", e.IsActive}});
  std::vector<AdJsonClass> back;
  // By default dump() throws on invalid UTF-8; replace writes U+FFFD instead, so an odd ID cannot
  // end the run with an exception.
  ASSERT_TRUE(parse_ad_switch(again.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), back, why)) << why;
  ASSERT_EQ(back.size(), list.size());
}

TEST(AdSwitchParser, AFailureLeavesTheListAsItWas) {
  std::vector<AdJsonClass> list = {{"kept", true}};
  std::string why;
  // The number 1 is not taken for true, and the message counts entries from 0.
  EXPECT_FALSE(parse_ad_switch("[{\"ID\": \"x\", \"IsActive\": 1}]", list, why));
  EXPECT_EQ(why, "entry 0: \"IsActive\" is not a boolean");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].ID, "kept");
  EXPECT_FALSE(parse_ad_switch(std::string(kMaxAdSwitchBytes + 1, ' ') + "[]x", list, why));
  // Success replaces the list instead of adding to it: the entry kept so far is gone after an
  // empty array.
  EXPECT_TRUE(parse_ad_switch("\n[]\n", list, why));
  EXPECT_TRUE(list.empty());
}

// The size limit is on the text that is read: a list of exactly the limit reads, one byte more
// inside the JSON (where no trimming reaches it) is refused for its size, and blanks around the
// text are not counted.
TEST(AdSwitchParser, TheSizeLimitAdmitsExactlyItsBytes) {
  const auto list_of = [](std::size_t size) {
    const std::string head = "[{\"ID\": \"", tail = "\", \"IsActive\": true}]";
    return head + std::string(size - head.size() - tail.size(), 'a') + tail;
  };
  std::vector<AdJsonClass> list;
  std::string why;
  ASSERT_EQ(list_of(kMaxAdSwitchBytes).size(), kMaxAdSwitchBytes);
  ASSERT_TRUE(parse_ad_switch(list_of(kMaxAdSwitchBytes), list, why)) << why;
  ASSERT_EQ(list.size(), 1u);
  EXPECT_TRUE(list[0].IsActive);
  EXPECT_TRUE(parse_ad_switch(" \r\n" + list_of(kMaxAdSwitchBytes) + "\n\t ", list, why)) << why;

  list = {{"kept", true}};
  EXPECT_FALSE(parse_ad_switch(list_of(kMaxAdSwitchBytes + 1), list, why));
  EXPECT_EQ(why, "the text is larger than " + std::to_string(kMaxAdSwitchBytes) + " bytes");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].ID, "kept");
}

TEST(AdSwitchParser, ASeededMutationRunFindsNoFault) {
  // Readable lists and near misses (an object at the top, arrays inside arrays), so edits start on
  // both sides of the line.
  const std::vector<std::string> seeds = {
      R"([{"ID": "banner", "IsActive": true}, {"ID": "video", "IsActive": false}])",
      "[]",
      " \n[{\"ID\": \"\\u00e9\\ud83d\\ude00\", \"IsActive\": false}]\t",
      R"([{"IsActive": true, "Extra": [1, {"deep": null}]}])",
      R"({"ID": "x"})",
      "[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]",
  };
  // Besides JSON's own pieces: a lone surrogate, a number too large for a double, a byte never
  // valid in UTF-8, and a NUL, built by length because a "\0" literal would give an empty string.
  const std::vector<std::string> tokens = {"[", "]", "{", "}", "\"ID\"", "\"IsActive\"", ":", ",", "true", "false",
                                           "null", "\"", "\\", "\\u0000", "\\ud800", "1e999", "-0", " ", "\xff",
                                           std::string(1, '\0')};
  // The fixed seed repeats the run, though the standard leaves the distribution's algorithm open,
  // so another standard library may draw other inputs.
  std::mt19937 dice(20240501);
  // Gives 0 to n - 1; n must be at least 1, or n - 1 wraps round.
  const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(dice); };
  const int kRuns = 20000;
  int accepted = 0;
  for (int run = 0; run < kRuns; ++run) {
    std::string body = seeds[pick(seeds.size())];
    const int edits = 1 + int(pick(4));
    for (int e = 0; e < edits; ++e) {
      // May equal body.size(), which lets an insert append; the cases that need a byte at this
      // place check for it.
      const std::size_t at = body.empty() ? 0 : pick(body.size() + 1);
      switch (pick(5)) {
        // Flips one bit: with bit 5, '[' (0x5B) becomes '{' (0x7B).
        case 0: if (!body.empty() && at < body.size()) body[at] = char(body[at] ^ (1 << pick(8))); break;
        case 1: body.insert(at, tokens[pick(tokens.size())]); break;
        case 2: if (at < body.size()) body.erase(at, 1 + pick(8)); break;
        case 3: if (at < body.size()) body.insert(at, body.substr(at, 1 + pick(16))); break;
        case 4: {
          const std::string& other = seeds[pick(seeds.size())];
          // Joins the head of this body to the tail of a seed; either part may be empty.
          body = body.substr(0, at) + other.substr(pick(other.size() + 1));
          break;
        }
      }
    }
    check_one(body);
    // An ASSERT inside check_one returns from check_one alone, so the loop has to look for the
    // failure itself.
    if (HasFatalFailure()) {
      ADD_FAILURE() << "input: " << nlohmann::json(body).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
      return;
    }
    std::vector<AdJsonClass> scratch;
    std::string why;
    if (parse_ad_switch(body, scratch, why)) ++accepted;
  }
  std::printf("ad switch mutation run: %d inputs, %d read as a list, %d refused\n", kRuns, accepted, kRuns - accepted);
  // If every input went one way, check_one would have exercised only one of its two branches.
  EXPECT_GT(accepted, 0);
  EXPECT_LT(accepted, kRuns);
}

}  // namespace
}  // namespace bl
