// The store's contract: one type per key, readers' defaults, overwrite, and everything surviving a
// reopen of the file.
#include "platform/prefs/pref_store.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/core/log.h"
#include "support/temp_folder.h"

namespace bl {
namespace {

using test::TempFolder;

class PrefStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { log_set_quiet(true); }
  void TearDown() override { log_set_quiet(false); }

  void reopen() {
    store_.reset();
    store_ = PrefStore::open(file_);
  }

  TempFolder folder_;
  std::filesystem::path file_ = folder_ / "prefs.db";
  std::unique_ptr<PrefStore> store_ = PrefStore::open(file_);
};

TEST_F(PrefStoreTest, AbsentKeysReadAsTheReadersDefault) {
  ASSERT_TRUE(store_->persistent());
  EXPECT_FALSE(store_->has("Coins"));
  EXPECT_EQ(store_->get_int("Coins"), 0);
  EXPECT_EQ(store_->get_int("LevelLocks", 1), 1);
  EXPECT_EQ(store_->get_string("CompletePer"), "");
  EXPECT_TRUE(store_->entries().empty());
}

// Reading a key as the other type gives the reader's default, and writing the other type replaces
// both type and value, on disk too. The "" / 0 pair guards against treating a type change as an
// unchanged value.
TEST_F(PrefStoreTest, AKeyHoldsOneTypeAndWritingTheOtherReplacesIt) {
  ASSERT_TRUE(store_->set_string("Mixed", "true"));
  EXPECT_EQ(store_->get_int("Mixed", 7), 7);
  EXPECT_EQ(store_->get_string("Mixed"), "true");

  ASSERT_TRUE(store_->set_int("Mixed", 42));
  EXPECT_EQ(store_->get_int("Mixed"), 42);
  EXPECT_EQ(store_->get_string("Mixed"), "");

  ASSERT_TRUE(store_->set_string("Empty", ""));
  ASSERT_TRUE(store_->set_int("Empty", 0));
  ASSERT_TRUE(store_->set_int("Zero", 0));
  ASSERT_TRUE(store_->set_string("Zero", ""));
  ASSERT_TRUE(store_->set_string("NullView", std::string_view()));  // a null data pointer is still ""

  reopen();
  EXPECT_EQ(store_->get_int("Mixed"), 42);
  EXPECT_EQ(store_->get_string("Mixed"), "");
  ASSERT_TRUE(store_->has("Empty"));
  EXPECT_EQ(store_->entries().at("Empty").kind, PrefKind::Int);
  EXPECT_EQ(store_->get_int("Empty", -1), 0);
  ASSERT_TRUE(store_->has("Zero"));
  EXPECT_EQ(store_->entries().at("Zero").kind, PrefKind::String);
  EXPECT_EQ(store_->get_int("Zero", -1), -1);
  ASSERT_TRUE(store_->has("NullView"));
  EXPECT_EQ(store_->entries().at("NullView").kind, PrefKind::String);
}

TEST_F(PrefStoreTest, ReopenKeepsEveryValueExactly) {
  const std::pair<const char*, int> ints[] = {
      {"Coins", 1500}, {"Min", INT_MIN}, {"Max", INT_MAX}, {"Minus", -1}, {"Car0", 1}, {"", 5},
  };
  const std::pair<const char*, std::string> strings[] = {
      {"Quotes", "it's \"quoted\"; DROP TABLE prefs; --"},
      {"Unicode", "Z\u00fcrich \u6771\u4eac \U0001F697"},
      {"EmptyText", ""},
      {"Nul", std::string("a\0b", 3)},
      {"Long", std::string(100000, 'x')},
  };
  for (const auto& [key, value] : ints) ASSERT_TRUE(store_->set_int(key, value)) << key;
  for (const auto& [key, value] : strings) ASSERT_TRUE(store_->set_string(key, value)) << key;
  // Overwrites: only the last value counts.
  ASSERT_TRUE(store_->set_int("Coins", 1));
  ASSERT_TRUE(store_->set_int("Coins", 2500));

  reopen();
  ASSERT_TRUE(store_->persistent());
  EXPECT_EQ(store_->entries().size(), std::size(ints) + std::size(strings));
  for (const auto& [key, value] : ints) {
    if (std::string_view(key) == "Coins") continue;
    EXPECT_EQ(store_->get_int(key, 12345), value) << key;
  }
  EXPECT_EQ(store_->get_int("Coins"), 2500);
  for (const auto& [key, value] : strings) {
    EXPECT_TRUE(store_->has(key)) << key;
    EXPECT_EQ(store_->get_string(key), value) << key;
  }
}

TEST_F(PrefStoreTest, KeysAreCaseSensitive) {
  ASSERT_TRUE(store_->set_string("CompletePer", "true"));
  ASSERT_TRUE(store_->set_string("completeper", "no"));
  ASSERT_TRUE(store_->set_int("COMPLETEPER", 3));
  reopen();
  EXPECT_EQ(store_->get_string("CompletePer"), "true");
  EXPECT_EQ(store_->get_string("completeper"), "no");
  EXPECT_EQ(store_->get_int("COMPLETEPER"), 3);
  EXPECT_FALSE(store_->has("Completeper"));
  EXPECT_EQ(store_->entries().size(), 3u);
}

// Composite keys that share a beginning are different keys ("Car3BodyColor" and "Car3BodyColor7").
TEST_F(PrefStoreTest, KeysSharingABeginningStayApart) {
  ASSERT_TRUE(store_->set_int("Car3BodyColor", 4));
  ASSERT_TRUE(store_->set_int("Car3BodyColor7", 1));
  ASSERT_TRUE(store_->set_int("Car3", 1));
  reopen();
  EXPECT_EQ(store_->get_int("Car3BodyColor"), 4);
  EXPECT_EQ(store_->get_int("Car3BodyColor7"), 1);
  EXPECT_EQ(store_->get_int("Car3"), 1);
  EXPECT_EQ(store_->get_int("Car3BodyColor70"), 0);
}

TEST_F(PrefStoreTest, EntriesListEveryKeyInOrderWithItsType) {
  store_->set_int("b", 2);
  store_->set_string("a", "x");
  store_->set_int("c", 3);
  reopen();
  std::string seen;
  for (const auto& [key, value] : store_->entries()) {
    seen += key;
    seen += value.kind == PrefKind::Int ? std::to_string(value.int_value) : "'" + value.string_value + "'";
    seen += ' ';
  }
  EXPECT_EQ(seen, "a'x' b2 c3 ");
}

// The game rewrites the same values at every menu start; those must not touch the disk, while a
// real change must.
TEST_F(PrefStoreTest, WritingAnUnchangedValueSkipsTheDisk) {
  const auto wal = std::filesystem::path(file_) += "-wal";
  ASSERT_TRUE(store_->set_int("Car0", 1));
  ASSERT_TRUE(store_->set_string("CompletePer", "no"));
  const auto size_before = std::filesystem::file_size(wal);
  for (int i = 0; i < 20; ++i) {
    EXPECT_TRUE(store_->set_int("Car0", 1));
    EXPECT_TRUE(store_->set_string("CompletePer", "no"));
  }
  EXPECT_EQ(std::filesystem::file_size(wal), size_before);
  ASSERT_TRUE(store_->set_int("Car0", 2));
  EXPECT_GT(std::filesystem::file_size(wal), size_before);
}

// A string view handed out stays valid while other keys are written.
TEST_F(PrefStoreTest, AStringViewSurvivesWritesToOtherKeys) {
  ASSERT_TRUE(store_->set_string("Flag", "true"));
  const std::string_view flag = store_->get_string("Flag");
  for (int i = 0; i < 200; ++i) store_->set_int("K" + std::to_string(i), i);
  EXPECT_EQ(flag, "true");
}

// The file alone, copied while the store is open (as a phone's backup copies it), holds every
// write once the write-ahead log has been folded back into it.
TEST_F(PrefStoreTest, AfterACheckpointTheFileAloneHoldsEveryWrite) {
  ASSERT_TRUE(store_->set_int("Coins", 1500));
  ASSERT_TRUE(store_->set_string("CompletePer", "true"));
  ASSERT_TRUE(store_->checkpoint());
  EXPECT_EQ(std::filesystem::file_size(folder_ / "prefs.db-wal"), 0u);
  const auto copy = folder_ / "copy" / "prefs.db";
  std::filesystem::create_directory(copy.parent_path());
  std::filesystem::copy_file(file_, copy);
  auto copied = PrefStore::open(copy);
  EXPECT_EQ(copied->get_int("Coins"), 1500);
  EXPECT_EQ(copied->get_string("CompletePer"), "true");
  EXPECT_TRUE(PrefStore::open_in_memory()->checkpoint()) << "nothing to fold";
}

TEST(PrefStoreOpen, CreatesMissingParentFolders) {
  log_set_quiet(true);
  TempFolder folder;
  const auto file = folder.path() / "a" / "b" / "prefs.db";
  {
    auto store = PrefStore::open(file);
    ASSERT_TRUE(store->persistent());
    ASSERT_TRUE(store->set_int("Coins", 9));
  }
  EXPECT_EQ(PrefStore::open(file)->get_int("Coins"), 9);
  log_set_quiet(false);
}

// A folder where the file should be is not damage: it is left alone and the run goes on from memory.
TEST(PrefStoreOpen, AnUnreachableFileIsLeftAloneAndTheStoreRunsInMemory) {
  log_set_quiet(true);
  TempFolder folder;
  const auto file = folder.path() / "prefs.db";
  std::filesystem::create_directory(file);
  test::write_bytes(file / "keep.txt", "mine");

  auto store = PrefStore::open(file);
  EXPECT_FALSE(store->persistent());
  EXPECT_NE(log_last_line().find("cannot open"), std::string_view::npos) << log_last_line();
  EXPECT_TRUE(store->set_int("Coins", 5));
  EXPECT_EQ(store->get_int("Coins"), 5);
  EXPECT_EQ(folder.names(), std::vector<std::string>{"prefs.db"});
  EXPECT_EQ(test::read_bytes(file / "keep.txt"), "mine");
  log_set_quiet(false);
}

TEST(PrefStoreOpen, AnInMemoryStoreBehavesLikeAFileStore) {
  auto store = PrefStore::open_in_memory();
  EXPECT_FALSE(store->persistent());
  EXPECT_TRUE(store->set_string("A", "x"));
  EXPECT_TRUE(store->set_int("A", 3));
  EXPECT_EQ(store->get_int("A"), 3);
  EXPECT_EQ(store->get_string("A"), "");
}

}  // namespace
}  // namespace bl
