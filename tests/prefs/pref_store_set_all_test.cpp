// Several writes as one: a set lands whole or not at all, on disk and in the map, and every
// changed write (alone or as a set) reaches the disk with exactly one sync before it returns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "support/fault_vfs.h"
#include "support/temp_folder.h"

namespace bl {
namespace {

using test::FaultVfs;
using test::TempFolder;

class PrefStoreSetAll : public ::testing::Test {
 protected:
  void SetUp() override { log_set_quiet(true); }
  void TearDown() override { log_set_quiet(false); }

  TempFolder folder_;
  std::filesystem::path file_ = folder_ / "prefs.db";
};

// A purchase as the showroom makes it: the coins and the car, and a string for good measure.
const PrefWrite kPurchase[] = {
    PrefWrite::of_int("Coins", 98500),
    PrefWrite::of_int("Car1", 1),
    PrefWrite::of_string("Name", std::string_view("a longer text that spans a few more bytes of the page")),
};

std::string what_it_reads(const PrefStore& store) {
  return std::to_string(store.get_int("Coins")) + " " + std::to_string(store.get_int("Car1", -1)) + " " +
         std::string(store.get_string("Name"));
}

TEST_F(PrefStoreSetAll, LandsEveryWriteAndLaterWritesOfAKeyWin) {
  {
    auto store = PrefStore::open(file_);
    ASSERT_TRUE(store->set_all(kPurchase));
    EXPECT_EQ(what_it_reads(*store), "98500 1 a longer text that spans a few more bytes of the page");
    const PrefWrite twice[] = {PrefWrite::of_int("Coins", 1), PrefWrite::of_string("Coins", "x"),
                               PrefWrite::of_int("Coins", 7), PrefWrite::of_int("Car2", 1),
                               PrefWrite::of_int("Car2", 0)};
    ASSERT_TRUE(store->set_all(twice));
    EXPECT_EQ(store->get_int("Coins"), 7);
    EXPECT_EQ(store->get_int("Car2", -1), 0);
    // A write back to the value the map holds, after an earlier write of the set changed it.
    const PrefWrite back[] = {PrefWrite::of_int("Coins", 8), PrefWrite::of_int("Coins", 7)};
    ASSERT_TRUE(store->set_all(back));
    EXPECT_EQ(store->get_int("Coins"), 7);
    EXPECT_TRUE(store->set_all({}));
  }
  auto store = PrefStore::open(file_);
  EXPECT_EQ(store->get_int("Coins"), 7);
  EXPECT_EQ(store->get_int("Car1"), 1);
  EXPECT_EQ(store->get_int("Car2", -1), 0);
  EXPECT_EQ(store->entries().at("Coins").kind, PrefKind::Int);
}

// Fails the 1st, 2nd, ... write the set makes to the files until the set gets through: every
// failure leaves the store and the file with the old values, and the store goes on working.
TEST_F(PrefStoreSetAll, AFailureAtAnyWriteKeepsNoneOfTheSet) {
  FaultVfs vfs;
  {
    auto store = PrefStore::open(file_);
    ASSERT_TRUE(store->persistent());
    ASSERT_TRUE(store->set_int("Coins", 100000) && store->set_string("Name", "hello"));
  }
  const std::string before = "100000 -1 hello";
  int failures = 0;
  for (long n = 1;; ++n) {
    SCOPED_TRACE("failing write " + std::to_string(n));
    ASSERT_LT(n, 100) << "the set never got through";
    auto store = PrefStore::open(file_);
    ASSERT_EQ(what_it_reads(*store), before);
    vfs.fail_write(n);
    const bool saved = store->set_all(kPurchase);
    const long writes = vfs.writes;
    vfs.heal();
    if (saved) {
      EXPECT_LT(writes, n) << "a write failed and the set still said it was saved";
      EXPECT_EQ(what_it_reads(*store), "98500 1 a longer text that spans a few more bytes of the page");
      break;
    }
    ++failures;
    EXPECT_EQ(what_it_reads(*store), before) << "the map after the failure";
    EXPECT_NE(log_last_line().find("none of them is kept"), std::string_view::npos) << log_last_line();
    EXPECT_NE(log_last_line().find("the disk is full"), std::string_view::npos) << log_last_line();
    // Still usable once the disk has room: an unrelated write lands, and is then taken back.
    ASSERT_TRUE(store->set_int("Other", int(n)));
    store.reset();
    auto reopened = PrefStore::open(file_);
    EXPECT_EQ(what_it_reads(*reopened), before) << "the file after the failure";
    EXPECT_EQ(reopened->get_int("Other"), int(n));
  }
  EXPECT_GE(failures, 2) << "the set should make more than one write to the files";
}

// The refusal of a single write: the old value stays, in the map and the file.
TEST_F(PrefStoreSetAll, AFailedSingleWriteKeepsTheOldValue) {
  FaultVfs vfs;
  auto store = PrefStore::open(file_);
  ASSERT_TRUE(store->set_string("Name", "hello"));
  vfs.fail_write(1);
  EXPECT_FALSE(store->set_string("Name", "world"));
  vfs.heal();
  EXPECT_EQ(store->get_string("Name"), "hello");
  EXPECT_NE(log_last_line().find("could not save \"Name\""), std::string_view::npos) << log_last_line();
  store.reset();
  EXPECT_EQ(PrefStore::open(file_)->get_string("Name"), "hello");
}

// synchronous=FULL against NORMAL: only a sync per commit tells them apart (a killed process
// loses nothing either way; a power cut does).
TEST_F(PrefStoreSetAll, EveryChangedWriteIsSyncedOnceBeforeItReturns) {
  FaultVfs vfs;
  auto store = PrefStore::open(file_);
  ASSERT_TRUE(store->set_int("Warm", 1));  // the first commit after opening also writes the WAL's header
  const struct {
    const char* what;
    std::vector<PrefWrite> writes;
    long syncs;
  } cases[] = {
      {"a new int", {PrefWrite::of_int("Coins", 5)}, 1},
      {"a changed int", {PrefWrite::of_int("Coins", 6)}, 1},
      {"the same int", {PrefWrite::of_int("Coins", 6)}, 0},
      {"a new string", {PrefWrite::of_string("Flag", "true")}, 1},
      {"the same string", {PrefWrite::of_string("Flag", "true")}, 0},
      {"a set of three", {PrefWrite::of_int("Coins", 1), PrefWrite::of_int("Car1", 1), PrefWrite::of_string("Flag", "no")}, 1},
      {"a set with nothing new", {PrefWrite::of_int("Coins", 1), PrefWrite::of_int("Car1", 1)}, 0},
      {"a set with one change", {PrefWrite::of_int("Coins", 1), PrefWrite::of_int("Car2", 1)}, 1},
  };
  for (const auto& c : cases) {
    vfs.reset_counts();
    EXPECT_TRUE(store->set_all(c.writes)) << c.what;
    EXPECT_EQ(vfs.syncs, c.syncs) << c.what;
    if (c.syncs == 0) {
      EXPECT_EQ(vfs.writes, 0) << c.what << ": nothing new must not touch the disk";
    }
  }
}

// More than an entry may hold is refused whole, before anything is written; in memory as on disk.
TEST_F(PrefStoreSetAll, AValueTooLargeIsRefusedAndTheOldValueKept) {
  const std::string huge(PrefStore::kMaxEntryBytes + 1, 'x');
  const std::string fits(PrefStore::kMaxEntryBytes - 4, 'y');  // with the key "Long", exactly the limit
  for (const bool on_disk : {true, false}) {
    SCOPED_TRACE(on_disk ? "file store" : "memory store");
    auto store = on_disk ? PrefStore::open(file_) : PrefStore::open_in_memory();
    ASSERT_TRUE(store->set_string("Name", "hello") && store->set_int("Coins", 10));
    EXPECT_FALSE(store->set_string("Name", huge));
    EXPECT_NE(log_last_line().find("refused to save \"Name\""), std::string_view::npos) << log_last_line();
    EXPECT_FALSE(store->set_int(huge, 1)) << "a key too long";
    const PrefWrite set[] = {PrefWrite::of_int("Coins", 20), PrefWrite::of_string("Name", huge)};
    EXPECT_FALSE(store->set_all(set));
    EXPECT_EQ(store->get_string("Name"), "hello");
    EXPECT_EQ(store->get_int("Coins"), 10);
    EXPECT_EQ(store->entries().size(), 2u);
    EXPECT_TRUE(store->set_string("Long", fits));
  }
  auto store = PrefStore::open(file_);
  EXPECT_EQ(store->get_string("Name"), "hello");
  EXPECT_EQ(store->get_int("Coins"), 10);
  EXPECT_EQ(store->get_string("Long").size(), fits.size());
}

}  // namespace
}  // namespace bl
