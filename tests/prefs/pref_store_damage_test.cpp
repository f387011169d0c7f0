// A damaged or foreign file is moved aside with its bytes intact and the store starts empty and
// writable; a failed write leaves the store reading what the file holds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <random>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "support/temp_folder.h"

namespace bl {
namespace {

using test::read_bytes;
using test::TempFolder;
using test::write_bytes;

std::string random_bytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string out(n, '\0');
  for (char& c : out) c = char(rng());
  return out;
}

// The bytes of a real store holding enough entries to span many pages.
std::string real_store_bytes(const TempFolder& folder) {
  const auto file = folder / "source.db";
  {
    auto store = PrefStore::open(file);
    for (int i = 0; i < 600; ++i) store->set_string("Key" + std::to_string(i), std::string(200, char('a' + i % 26)));
  }  // closing checkpoints the WAL into the main file
  return read_bytes(file);
}

void exec_sql(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

bool ends_with(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The moved-aside database files, without their -wal/-shm companions.
std::vector<std::string> corrupt_names(const TempFolder& folder) {
  std::vector<std::string> out;
  for (const auto& name : folder.names())
    if (name.rfind("prefs.db.corrupt-", 0) == 0 && !ends_with(name, "-wal") && !ends_with(name, "-shm"))
      out.push_back(name);
  return out;
}

struct DamageCase {
  const char* name;
  std::function<void(const TempFolder&, const std::filesystem::path&)> make;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class PrefStoreDamage : public ::testing::TestWithParam<DamageCase> {
 protected:
  void SetUp() override { log_set_quiet(true); }
  void TearDown() override { log_set_quiet(false); }
};

TEST_P(PrefStoreDamage, IsMovedAsideWithItsBytesAndTheStoreStartsEmpty) {
  TempFolder folder;
  const auto file = folder / "prefs.db";
  GetParam().make(folder, file);
  const std::string original = read_bytes(file);

  {
    auto store = PrefStore::open(file);
    ASSERT_TRUE(store->persistent());
    EXPECT_TRUE(store->entries().empty());
    EXPECT_NE(log_last_line().find("moved it to"), std::string_view::npos) << log_last_line();
    EXPECT_TRUE(store->set_int("Coins", 77));
  }
  const auto moved = corrupt_names(folder);
  ASSERT_EQ(moved.size(), 1u) << "folder holds: " << ::testing::PrintToString(folder.names());
  EXPECT_TRUE(read_bytes(folder.path() / moved[0]) == original) << "the moved file's bytes differ";
  // prefs.db.corrupt-YYYYMMDD-HHMMSS
  EXPECT_EQ(moved[0].size(), std::string("prefs.db.corrupt-20250101-120000").size()) << moved[0];

  auto reopened = PrefStore::open(file);
  EXPECT_EQ(reopened->get_int("Coins"), 77);
  EXPECT_EQ(corrupt_names(folder).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefStoreDamage,
    ::testing::Values(
        DamageCase{"RandomBytes",
                   [](const TempFolder&, const auto& file) { write_bytes(file, random_bytes(8192, 1)); }},
        DamageCase{"ShortText", [](const TempFolder&, const auto& file) { write_bytes(file, "not a database\n"); }},
        DamageCase{"TruncatedToHalf",
                   [](const TempFolder& folder, const auto& file) {
                     const std::string bytes = real_store_bytes(folder);
                     write_bytes(file, bytes.substr(0, bytes.size() / 2));
                   }},
        DamageCase{"TruncatedToItsHeader",
                   [](const TempFolder& folder, const auto& file) {
                     write_bytes(file, real_store_bytes(folder).substr(0, 100));
                   }},
        DamageCase{"PageOverwritten",
                   [](const TempFolder& folder, const auto& file) {
                     std::string bytes = real_store_bytes(folder);
                     bytes.replace(4096 * 3, 4096, random_bytes(4096, 2));
                     write_bytes(file, bytes);
                   }},
        DamageCase{"AnotherProgramsDatabase",
                   [](const TempFolder&, const auto& file) {
                     exec_sql(file,
                              "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
                   }},
        DamageCase{"OurMarkButNoTable",
                   [](const TempFolder&, const auto& file) {
                     exec_sql(file, "PRAGMA application_id = 1114394726; PRAGMA user_version = 1; CREATE TABLE t(x);");
                   }},
        DamageCase{"OurMarkWithOtherColumns",
                   [](const TempFolder&, const auto& file) {
                     exec_sql(file,
                              "PRAGMA application_id = 1114394726; PRAGMA user_version = 1;"
                              "CREATE TABLE prefs(key TEXT, value TEXT);");
                   }},
        DamageCase{"UnknownLayoutVersion",
                   [](const TempFolder&, const auto& file) {
                     exec_sql(file,
                              "PRAGMA application_id = 1114394726; PRAGMA user_version = 9;"
                              "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, ival INTEGER, sval TEXT);");
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// SQLite keeps a WAL and a shared-memory file beside the database; left behind, the WAL would be
// deleted or replayed by the new store.
TEST(PrefStoreDamageFiles, CompanionFilesTravelWithTheDamagedFile) {
  log_set_quiet(true);
  TempFolder folder;
  const auto file = folder / "prefs.db";
  const std::string main = random_bytes(4096, 3);
  write_bytes(file, main);
  const std::string wal = random_bytes(5000, 4);
  const std::string shm = random_bytes(32768, 5);
  write_bytes(folder / "prefs.db-wal", wal);
  write_bytes(folder / "prefs.db-shm", shm);

  PrefStore::open(file)->set_int("Coins", 1);
  std::vector<std::string> moved = corrupt_names(folder);
  ASSERT_EQ(moved.size(), 1u) << ::testing::PrintToString(folder.names());
  EXPECT_TRUE(read_bytes(folder.path() / moved[0]) == main);
  EXPECT_TRUE(read_bytes(folder.path() / (moved[0] + "-wal")) == wal);
  // The shared-memory file is an index SQLite rebuilds from the WAL; it only has to move along.
  EXPECT_TRUE(std::filesystem::exists(folder.path() / (moved[0] + "-shm")));
  EXPECT_EQ(PrefStore::open(file)->get_int("Coins"), 1);
  log_set_quiet(false);
}

// Sets the file system's immutable flag on a file for the life of the object: not even root may
// write, rename or delete it. Needs CAP_LINUX_IMMUTABLE and a file system that has the flag.
class Immutable {
 public:
  explicit Immutable(const std::filesystem::path& file) : file_(file) { ok_ = set(true); }
  ~Immutable() {
    if (ok_) set(false);
  }
  bool ok() const { return ok_; }

 private:
  bool set(bool on) {
    const int fd = ::open(file_.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
      done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
  }
  std::filesystem::path file_;
  bool ok_ = false;
};

// Damaged, and it cannot be moved: it stays exactly as it is and the run goes on from memory.
TEST(PrefStoreDamageFiles, ADamagedFileThatCannotBeMovedIsLeftAsItIs) {
  log_set_quiet(true);
  TempFolder folder;
  const auto file = folder / "prefs.db";
  const std::string bytes = random_bytes(4096, 8);
  write_bytes(file, bytes);
  {
    Immutable pinned(file);
    if (!pinned.ok()) GTEST_SKIP() << "cannot set the immutable flag here";
    auto store = PrefStore::open(file);
    EXPECT_FALSE(store->persistent());
    EXPECT_NE(log_last_line().find("could not be moved aside"), std::string_view::npos) << log_last_line();
    EXPECT_TRUE(store->set_int("Coins", 3));
    EXPECT_EQ(store->get_int("Coins"), 3);
  }
  EXPECT_EQ(folder.names(), std::vector<std::string>{"prefs.db"});
  EXPECT_TRUE(read_bytes(file) == bytes);
  log_set_quiet(false);
}

// A sound file that cannot be written: the progress in it is shown, and kept safe from this run.
TEST(PrefStoreDamageFiles, AReadOnlyFileIsLoadedAndLeftUntouched) {
  log_set_quiet(true);
  TempFolder folder;
  const auto file = folder / "prefs.db";
  {
    auto store = PrefStore::open(file);
    store->set_int("Coins", 900);
    store->set_string("CompletePer", "no");
  }
  const std::string bytes = read_bytes(file);
  {
    Immutable pinned(file);
    if (!pinned.ok()) GTEST_SKIP() << "cannot set the immutable flag here";
    auto store = PrefStore::open(file);
    EXPECT_FALSE(store->persistent());
    EXPECT_NE(log_last_line().find("read-only"), std::string_view::npos) << log_last_line();
    EXPECT_EQ(store->get_int("Coins"), 900);
    EXPECT_EQ(store->get_string("CompletePer"), "no");
    EXPECT_TRUE(store->set_int("Coins", 1));
  }
  EXPECT_TRUE(corrupt_names(folder).empty());
  EXPECT_TRUE(read_bytes(file) == bytes);
  EXPECT_EQ(PrefStore::open(file)->get_int("Coins"), 900);
  log_set_quiet(false);
}

// A WAL holding real writes, with its database file gone or left empty: SQLite alone would delete
// the WAL, and the writes in it with it.
TEST(PrefStoreDamageFiles, AWalWithoutItsDatabaseIsKept) {
  log_set_quiet(true);
  for (const bool empty_database : {false, true}) {
    SCOPED_TRACE(empty_database ? "a 0-byte database" : "no database");
    TempFolder folder;
    const auto file = folder / "prefs.db";
    std::string wal;
    {
      auto store = PrefStore::open(file);
      for (int i = 0; i < 50; ++i) store->set_int("Car" + std::to_string(i), 1);
      wal = read_bytes(folder / "prefs.db-wal");  // not yet checkpointed: the writes live here
    }
    ASSERT_GT(wal.size(), 0u);
    for (const char* lost : {"prefs.db", "prefs.db-shm", "prefs.db-wal"}) std::filesystem::remove(folder / lost);
    write_bytes(folder / "prefs.db-wal", wal);
    if (empty_database) write_bytes(file, "");

    auto store = PrefStore::open(file);
    EXPECT_TRUE(store->persistent());
    EXPECT_TRUE(store->entries().empty());
    std::string kept;
    for (const auto& name : folder.names())
      if (name.rfind("prefs.db.corrupt-", 0) == 0 && ends_with(name, "-wal")) kept = read_bytes(folder.path() / name);
    EXPECT_TRUE(kept == wal) << "the WAL was not kept under the new name";
  }
  log_set_quiet(false);
}

// rename() replaces an existing target; two damaged files in the same second must both survive.
TEST(PrefStoreDamageFiles, ASecondDamagedFileDoesNotReplaceTheFirst) {
  log_set_quiet(true);
  TempFolder folder;
  const auto file = folder / "prefs.db";
  const std::string first = random_bytes(4096, 6), second = random_bytes(4096, 7);
  write_bytes(file, first);
  PrefStore::open(file);
  std::filesystem::remove(folder / "prefs.db-wal");
  std::filesystem::remove(folder / "prefs.db-shm");
  write_bytes(file, second);
  PrefStore::open(file);

  std::vector<std::string> contents;
  for (const auto& name : corrupt_names(folder)) contents.push_back(read_bytes(folder.path() / name));
  ASSERT_EQ(contents.size(), 2u) << ::testing::PrintToString(folder.names());
  EXPECT_TRUE((contents[0] == first && contents[1] == second) || (contents[0] == second && contents[1] == first));
  log_set_quiet(false);
}

// SQLite takes an empty file for a new database, and so do we: there is nothing in it to keep.
TEST(PrefStoreDamageFiles, AnEmptyFileIsANewStore) {
  log_set_quiet(true);
  TempFolder folder;
  const auto file = folder / "prefs.db";
  write_bytes(file, "");
  {
    auto store = PrefStore::open(file);
    ASSERT_TRUE(store->persistent());
    EXPECT_TRUE(store->entries().empty());
    EXPECT_TRUE(store->set_string("CompletePer", "no"));
  }
  EXPECT_TRUE(corrupt_names(folder).empty());
  EXPECT_EQ(PrefStore::open(file)->get_string("CompletePer"), "no");
  log_set_quiet(false);
}

// A row that breaks the store's rules (it can only come from outside) costs that row, not the rest.
TEST(PrefStoreDamageFiles, AnInvalidRowIsSkippedAndTheRestLoads) {
  log_set_quiet(true);
  TempFolder folder;
  const auto file = folder / "prefs.db";
  PrefStore::open(file)->set_int("Coins", 300);
  exec_sql(file,
           "INSERT INTO prefs VALUES('Huge', 0, 9999999999, NULL);"
           "INSERT INTO prefs VALUES('NoText', 1, NULL, NULL);");
  auto store = PrefStore::open(file);
  EXPECT_EQ(store->get_int("Coins"), 300);
  EXPECT_FALSE(store->has("Huge"));
  EXPECT_FALSE(store->has("NoText"));
  EXPECT_TRUE(corrupt_names(folder).empty());
  // Writing the key replaces the odd row for good.
  EXPECT_TRUE(store->set_int("Huge", 4));
  EXPECT_EQ(PrefStore::open(file)->get_int("Huge"), 4);
  log_set_quiet(false);
}

// The file may not grow (as on a full disk): writes fail, say so, and the store keeps reading what
// is on disk. Runs in a child because the file-size limit applies to the whole process.
TEST(PrefStoreWriteFailure, AFailedWriteLeavesTheStoreMatchingTheFile) {
  log_set_quiet(true);
  TempFolder folder;
  const auto file = folder / "prefs.db";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    signal(SIGXFSZ, SIG_IGN);
    auto store = PrefStore::open(file);
    const bool first = store->set_int("Coins", 100) && store->set_string("Flag", "no");
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlim_t unlimited = limit.rlim_cur;
    limit.rlim_cur = std::max(std::filesystem::file_size(file), std::filesystem::file_size(folder / "prefs.db-wal"));
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool changed = store->set_int("Coins", 50);
    const bool added = store->set_string("New", "x");
    const bool retyped = store->set_int("Flag", 1);
    const std::string failure_line(log_last_line());
    const std::string seen = std::to_string(store->get_int("Coins")) + " " + std::to_string(store->has("New")) + " " +
                             std::string(store->get_string("Flag"));
    limit.rlim_cur = unlimited;
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool after = store->set_int("Coins", 70);
    const std::string report = std::to_string(first) + std::to_string(changed) + std::to_string(added) +
                               std::to_string(retyped) + std::to_string(after) + "|" + seen + "|" + failure_line;
    (void)!write(fds[1], report.data(), report.size());
    _exit(0);
  }
  close(fds[1]);
  std::string report;
  char buf[1024];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, size_t(n));
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  const size_t bar1 = report.find('|'), bar2 = report.find('|', bar1 + 1);
  ASSERT_NE(bar2, std::string::npos) << report;
  EXPECT_EQ(report.substr(0, bar1), "10001") << "written before, changed, added, retyped, written after";
  EXPECT_EQ(report.substr(bar1 + 1, bar2 - bar1 - 1), "100 0 no") << "what the store read after the failures";
  EXPECT_NE(report.find("could not save \"Flag\""), std::string::npos) << report;

  auto store = PrefStore::open(file);
  EXPECT_EQ(store->get_int("Coins"), 70);
  EXPECT_FALSE(store->has("New"));
  EXPECT_EQ(store->get_string("Flag"), "no");
  log_set_quiet(false);
}

}  // namespace
}  // namespace bl
