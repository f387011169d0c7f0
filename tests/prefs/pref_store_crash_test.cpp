// A killed process loses no acknowledged write: a child writes numbered keys and reports each one
// through a pipe once set_int/set_string has returned; it is killed with SIGKILL at a random moment,
// and the reopened store must hold everything it reported.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "support/temp_folder.h"

namespace bl {
namespace {

std::string numbered_key(int round, int i) { return "R" + std::to_string(round) + "N" + std::to_string(i); }
int numbered_value(int round, int i) { return i * 31 + round - 1000000; }
std::string last_text(int round, int i) { return std::to_string(round) + ":" + std::to_string(i); }

// The child: two writes per step (a new integer key, then the shared string "Last"), then the
// step's number goes down the pipe. Never returns.
[[noreturn]] void run_writer(const std::filesystem::path& file, int round, int report_fd) {
  auto store = PrefStore::open(file);
  if (!store->persistent()) _exit(2);
  for (int i = 0;; ++i) {
    if (!store->set_int(numbered_key(round, i), numbered_value(round, i))) _exit(3);
    if (!store->set_string("Last", last_text(round, i))) _exit(3);
    if (write(report_fd, &i, sizeof i) != sizeof i) _exit(4);
  }
}

// Reads reports until `deadline`, or to the end of the pipe when `deadline` is null.
void drain(int fd, std::vector<int>& reported, const std::chrono::steady_clock::time_point* deadline) {
  std::string pending;
  for (;;) {
    int wait_ms = -1;
    if (deadline) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      wait_ms = int(left.count());
    }
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, wait_ms) <= 0) break;
    char buf[4096];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    pending.append(buf, size_t(n));
    while (pending.size() >= sizeof(int)) {
      int i;
      std::memcpy(&i, pending.data(), sizeof i);
      reported.push_back(i);
      pending.erase(0, sizeof i);
    }
  }
}

TEST(PrefStoreCrash, AKilledWriterLosesNoReportedWrite) {
  log_set_quiet(true);
  test::TempFolder folder;
  const auto file = folder / "prefs.db";
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delay_ms(5, 250);

  constexpr int kRounds = 5;
  std::vector<int> reported_count(kRounds, 0);
  int total_reported = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      run_writer(file, round, fds[1]);
    }
    close(fds[1]);
    std::vector<int> reported;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay_ms(rng));
    drain(fds[0], reported, &deadline);
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    drain(fds[0], reported, nullptr);  // reports written before the kill are still in the pipe
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself, status " << status;
    for (size_t k = 0; k < reported.size(); ++k) ASSERT_EQ(reported[k], int(k));
    reported_count[round] = int(reported.size());
    total_reported += int(reported.size());

    // Every round so far, not only this one: a later kill must not cost earlier writes.
    auto store = PrefStore::open(file);
    ASSERT_TRUE(store->persistent());
    for (int r = 0; r <= round; ++r) {
      const int done = reported_count[r];
      for (int i = 0; i < done; ++i)
        ASSERT_EQ(store->get_int(numbered_key(r, i), INT_MIN), numbered_value(r, i)) << numbered_key(r, i);
      // The step in flight at the kill may or may not have landed; nothing beyond it can exist.
      EXPECT_FALSE(store->has(numbered_key(r, done + 1))) << numbered_key(r, done + 1);
    }
    const int done = reported_count[round];
    const std::string_view last = store->get_string("Last");
    if (done > 0) {
      EXPECT_TRUE(last == last_text(round, done - 1) || last == last_text(round, done)) << last;
    }
    EXPECT_TRUE(store->set_int("AfterKill", round));
    for (const auto& name : folder.names()) EXPECT_EQ(name.find(".corrupt"), std::string::npos) << name;
  }
  EXPECT_GT(total_reported, 0) << "no round got as far as one write; the test proved nothing";
  RecordProperty("writes_reported", total_reported);
  log_set_quiet(false);
}

}  // namespace
}  // namespace bl
