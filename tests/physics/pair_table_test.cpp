// The physics world's pair table against a plain map: random inserts and erases (with runs of
// neighbouring serials, which meet in the same slots), through growth, keep every pair findable
// with its own state, and an erased pair is gone.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <tuple>

#include "platform/physics/pair_table.h"

namespace bl::physics_detail {
namespace {

using Key = std::tuple<std::uint32_t, std::uint32_t, bool>;

PairKey key_of(const Key& k) { return {std::get<0>(k), std::get<1>(k), std::get<2>(k)}; }

void expect_same(PairTable& table, const std::map<Key, std::uint32_t>& reference) {
  ASSERT_EQ(table.size(), reference.size());
  for (const auto& [k, seen] : reference) {
    const PairState* s = table.find(key_of(k));
    ASSERT_NE(s, nullptr) << std::get<0>(k) << "," << std::get<1>(k);
    ASSERT_EQ(s->seen, seen);
  }
  std::size_t visited = 0;
  table.for_each([&](const PairKey& k, const PairState& s) {
    ++visited;
    const auto it = reference.find({k.a, k.b, k.trigger});
    ASSERT_NE(it, reference.end());
    ASSERT_EQ(it->second, s.seen);
  });
  ASSERT_EQ(visited, reference.size());
}

TEST(PairTableTest, KeepsEveryPairThroughInsertsErasesAndGrowth) {
  struct Case {
    std::uint32_t serials;  // keys drawn from pairs of serials below this
    int operations;
  };
  for (const Case c : {Case{6, 400}, Case{40, 4000}, Case{400, 20000}}) {
    SCOPED_TRACE(c.serials);
    PairTable table(8);
    std::map<Key, std::uint32_t> reference;
    std::mt19937 rng(c.serials);
    for (int n = 0; n < c.operations; ++n) {
      const std::uint32_t a = rng() % c.serials, b = a + 1 + rng() % 3;
      const Key k{a, b, rng() % 2 == 0};
      const bool present = reference.count(k) != 0;
      // Grow more often than shrink, so the table passes through several sizes.
      if (!present && rng() % 3 != 0) {
        table.insert(key_of(k), PairState{nullptr, nullptr, nullptr, nullptr, std::uint32_t(n)});
        reference[k] = std::uint32_t(n);
      } else if (present) {
        table.erase(key_of(k));
        reference.erase(k);
        ASSERT_EQ(table.find(key_of(k)), nullptr);
      } else {
        table.erase(key_of(k));  // absent: nothing happens
      }
      if (n % 97 == 0) expect_same(table, reference);
    }
    expect_same(table, reference);
    EXPECT_LE(table.size() * 2, table.capacity());
  }
}

TEST(PairTableTest, TheSameSerialsAsATriggerAndAsACollisionAreTwoPairs) {
  PairTable table;
  table.insert({3, 4, true}, PairState{nullptr, nullptr, nullptr, nullptr, 1});
  table.insert({3, 4, false}, PairState{nullptr, nullptr, nullptr, nullptr, 2});
  ASSERT_NE(table.find({3, 4, true}), nullptr);
  EXPECT_EQ(table.find({3, 4, true})->seen, 1u);
  EXPECT_EQ(table.find({3, 4, false})->seen, 2u);
  table.erase({3, 4, true});
  EXPECT_EQ(table.find({3, 4, true}), nullptr);
  EXPECT_EQ(table.find({3, 4, false})->seen, 2u);
  EXPECT_EQ(table.find({4, 3, false}), nullptr);
}

}  // namespace
}  // namespace bl::physics_detail
