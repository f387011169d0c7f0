// Saved progress on a disk that fills up or cannot be written, on a small file system the test
// makes: a tmpfs of a few pages mounted in a mount namespace of a child process (root only), so
// nothing outside the test sees it. Where mounting is not allowed the all-or-none case runs on the
// test file system of support/fault_vfs.h instead, and the others say why they cannot run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "support/fault_vfs.h"
#include "support/temp_folder.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

// What a child found wrong, line by line; empty when all held.
struct Findings {
  std::string text;
  void check(bool ok, const std::string& what) {
    if (!ok) text += what + "\n";
  }
};

constexpr const char* kNoMount = "cannot mount here: ";

// Runs `body` in a child with a tmpfs of `kib` KiB mounted at a fresh folder; returns its findings,
// or kNoMount and the reason.
std::string on_small_disk(int kib, const std::function<void(const fs::path&, Findings&)>& body) {
  test::TempFolder folder;
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  const pid_t pid = fork();
  if (pid < 0) return "fork failed";
  if (pid == 0) {
    close(fds[0]);
    Findings found;
    const std::string options = "size=" + std::to_string(kib) + "k";
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("bayline-test", folder.path().c_str(), "tmpfs", 0, options.c_str()) != 0) {
      found.text = std::string(kNoMount) + std::strerror(errno);
    } else {
      log_set_quiet(true);
      body(folder.path(), found);
      umount2(folder.path().c_str(), MNT_DETACH);
    }
    (void)!write(fds[1], found.text.data(), found.text.size());
    _exit(0);
  }
  close(fds[1]);
  std::string report;
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, std::size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += "the child ended with status " + std::to_string(status);
  return report;
}

// Fills the file system of `folder` with one file; returns its size.
off_t fill_up(const fs::path& filler) {
  const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string block(4096, 'f');
  off_t size = 0;
  for (ssize_t n; (n = ::write(fd, block.data(), block.size())) > 0;) size += n;
  ::close(fd);
  return size;
}

// A purchase: coins, the car and a note large enough to need pages of its own.
struct Purchase {
  int coins;
  std::string car;
  std::string note;
};

std::string what_it_reads(const PrefStore& store, const std::string& car) {
  return std::to_string(store.get_int("Coins")) + " " + car + "=" + std::to_string(store.get_int(car)) + " note " +
         std::to_string(store.get_string("Note").size());
}

// Buys with the disk given back page by page: every purchase lands whole or not at all, in the map
// and in the file. `give_room(k)` frees k pages (or lets k pages of writes through).
void purchases_as_the_disk_frees(PrefStore& store, const std::function<void(int)>& give_room, Findings& found,
                                 int& refused, int& bought) {
  refused = bought = 0;
  for (int k = 0; k <= 40; ++k) {
    give_room(k);
    const Purchase p{100000 - 1000 * (k + 1), "Car" + std::to_string(k), std::string(3000 + 100 * k, 'n')};
    const std::string before = what_it_reads(store, p.car);
    const PrefWrite writes[] = {PrefWrite::of_int("Coins", p.coins), PrefWrite::of_int(p.car, 1),
                                PrefWrite::of_string("Note", p.note)};
    const bool saved = store.set_all(writes);
    const std::string after = what_it_reads(store, p.car);
    const std::string whole = std::to_string(p.coins) + " " + p.car + "=1 note " + std::to_string(p.note.size());
    if (saved) {
      ++bought;
      found.check(after == whole, "room for " + std::to_string(k) + ": saved but reads " + after);
    } else {
      ++refused;
      found.check(after == before, "room for " + std::to_string(k) + ": refused but reads " + after + ", not " + before);
      const std::string line(log_last_line());
      found.check(line.find("the disk is full") != std::string::npos, "the refusal says: " + line);
    }
  }
}

TEST(PrefStoreSmallDisk, AFullDiskKeepsEachPurchaseWholeOrNotAtAll) {
  const std::string report = on_small_disk(256, [](const fs::path& disk, Findings& found) {
    const fs::path file = disk / "prefs.db", filler = disk / "filler";
    std::string last;
    {
      auto store = PrefStore::open(file);
      found.check(store->persistent(), "the store did not open");
      store->set_int("Coins", 100000);
      const off_t full = fill_up(filler);
      int refused = 0, bought = 0;
      purchases_as_the_disk_frees(
          *store, [&](int k) { found.check(truncate(filler.c_str(), full - off_t(k) * 4096) == 0, "truncate"); },
          found, refused, bought);
      found.check(refused >= 1 && bought >= 1,
                  "the disk never refused or never took a purchase: " + std::to_string(refused) + " refused, " +
                      std::to_string(bought) + " bought");
      std::string all;
      for (const auto& [key, value] : store->entries()) all += key + "=" + std::to_string(value.int_value) + " ";
      last = all + std::to_string(store->get_string("Note").size());
    }
    fs::remove(filler);
    auto reopened = PrefStore::open(file);
    std::string all;
    for (const auto& [key, value] : reopened->entries()) all += key + "=" + std::to_string(value.int_value) + " ";
    all += std::to_string(reopened->get_string("Note").size());
    found.check(all == last, "the file holds " + all + "; the store read " + last);
  });
  if (report.rfind(kNoMount, 0) != 0) {
    EXPECT_EQ(report, "");
    return;
  }
  // No mounting here: the test file system runs out of room instead, every write past a budget failing.
  log_set_quiet(true);
  std::cout << "[ note ] " << report << "; the full disk is the test file system's byte budget\n";
  test::TempFolder folder;
  test::FaultVfs vfs;
  Findings found;
  int refused = 0, bought = 0;
  {
    auto store = PrefStore::open(folder / "prefs.db");
    store->set_int("Coins", 100000);
    purchases_as_the_disk_frees(*store, [&](int k) { vfs.limit_bytes(1 + 1024LL * k); }, found, refused, bought);
    vfs.heal();
  }
  EXPECT_GE(refused, 1);
  EXPECT_GE(bought, 1);
  EXPECT_EQ(found.text, "");
  log_set_quiet(false);
}

// Opening needs room for SQLite's WAL index; on a full disk it cannot have it. The progress is
// shown all the same, the log says the disk is full, and nothing of this run reaches the file.
TEST(PrefStoreSmallDisk, ADiskTooFullToOpenShowsTheProgressAndSaysSo) {
  const std::string report = on_small_disk(256, [](const fs::path& disk, Findings& found) {
    const fs::path file = disk / "prefs.db";
    {
      auto store = PrefStore::open(file);
      store->set_int("Coins", 4200);
      store->set_string("CompletePer", "no");
    }
    fill_up(disk / "filler");
    {
      auto store = PrefStore::open(file);
      const std::string line(log_last_line());
      found.check(!store->persistent(), "the store says it can write");
      found.check(store->get_int("Coins") == 4200 && store->get_string("CompletePer") == "no",
                  "the progress is not shown: Coins " + std::to_string(store->get_int("Coins")));
      found.check(line.find("the disk is full") != std::string::npos, "the open says: " + line);
      found.check(line.find("I/O error") == std::string::npos, "the open says: " + line);
      found.check(line.find("nothing new will be kept") != std::string::npos, "the open says: " + line);
      found.check(store->set_int("Coins", 1) && store->get_int("Coins") == 1, "the run cannot go on in memory");
    }
    fs::remove(disk / "filler");
    auto store = PrefStore::open(file);
    found.check(store->persistent() && store->get_int("Coins") == 4200,
                "after the disk has room: Coins " + std::to_string(store->get_int("Coins")));
  });
  if (report.rfind(kNoMount, 0) == 0) GTEST_SKIP() << report << ": a full disk at open needs a small file system";
  EXPECT_EQ(report, "");
}

// A data folder on a read-only disk: both a file closed cleanly and one a crash left with its WAL
// show their progress, and the log says once that nothing new will be kept.
TEST(PrefStoreSmallDisk, AReadOnlyDiskShowsTheProgressAndSaysSo) {
  const std::string report = on_small_disk(1024, [](const fs::path& disk, Findings& found) {
    {
      auto store = PrefStore::open(disk / "clean.db");
      store->set_int("Coins", 700);
    }
    {
      auto store = PrefStore::open(disk / "crash.db");
      store->set_int("Coins", 800);
      // As a crash leaves it: the WAL and its index beside the file, the writes only in the WAL.
      for (const char* suffix : {"", "-wal", "-shm"})
        fs::copy_file(disk / (std::string("crash.db") + suffix), disk / (std::string("left.db") + suffix));
    }
    found.check(mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0,
                std::string("remount read-only: ") + std::strerror(errno));
    for (const auto& [name, coins] : {std::pair{"clean.db", 700}, std::pair{"left.db", 800}}) {
      auto store = PrefStore::open(disk / name);
      const std::string line(log_last_line());
      found.check(!store->persistent(), std::string(name) + ": the store says it can write");
      found.check(store->get_int("Coins") == coins,
                  std::string(name) + ": Coins " + std::to_string(store->get_int("Coins")) + "; " + line);
      found.check(line.find(name == std::string("clean.db") ? "(the disk is mounted read-only)" : "is read-only") !=
                          std::string::npos &&
                      line.find("nothing new will be kept") != std::string::npos,
                  std::string(name) + ": the open says: " + line);
    }
  });
  if (report.rfind(kNoMount, 0) == 0) GTEST_SKIP() << report << ": a read-only disk needs a small file system";
  EXPECT_EQ(report, "");
}

}  // namespace
}  // namespace bl
