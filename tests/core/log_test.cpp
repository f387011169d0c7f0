// The device log: one line per message whatever the message holds, and a log file that is only
// ever a regular file of bounded size.
#include "platform/core/log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/temp_folder.h"

namespace bl {
namespace {

using test::read_bytes;
using test::TempFolder;
using test::write_bytes;

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override { log_set_quiet(true); }
  void TearDown() override {
    log_close_file();
    log_set_quiet(false);
  }
  TempFolder folder_;
  std::filesystem::path file_ = folder_ / "game.log";
};

TEST_F(LogFileTest, ControlCharactersInAMessageCannotForgeALine) {
  log_open_file(file_);
  const std::string key = "Name\n[error] saved progress: forged\r\t\x01\x7f end";
  log_warn("could not save \"%s\"", key.c_str());
  log_close_file();
  EXPECT_EQ(read_bytes(file_), "[warn] could not save \"Name\\n[error] saved progress: forged\\r\\t\\x01\\x7f end\"\n");
  EXPECT_EQ(log_last_line(), "could not save \"Name\\n[error] saved progress: forged\\r\\t\\x01\\x7f end\"");
}

// A FIFO (nobody reading it) or a device in the log's place: the start goes on, the terminal is
// told, and the thing in the way is left as it is.
TEST_F(LogFileTest, AFifoOrADeviceInPlaceOfTheLogIsLeftAloneAndNeverBlocks) {
  alarm(20);  // a regression would block for ever in open()
  ASSERT_EQ(mkfifo(file_.c_str(), 0644), 0);
  log_open_file(file_);
  EXPECT_NE(log_last_line().find("(a FIFO, not a regular file)"), std::string_view::npos) << log_last_line();
  log_info("still logging");
  EXPECT_EQ(log_last_line(), "still logging");
  struct stat st{};
  ASSERT_EQ(lstat(file_.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));

  const auto zero = folder_ / "zero.log";
  std::filesystem::create_symlink("/dev/zero", zero);
  log_open_file(zero);
  EXPECT_NE(log_last_line().find("(a character device, not a regular file)"), std::string_view::npos) << log_last_line();
  alarm(0);
}

TEST_F(LogFileTest, ALogPastItsLimitStartsAgainAndKeepsTheOneBefore) {
  const std::string big(kLogFileLimit + 1, 'x');
  write_bytes(file_, big);
  log_open_file(file_);
  log_info("new run");
  log_close_file();
  EXPECT_EQ(read_bytes(file_), "[info] new run\n");
  EXPECT_EQ(read_bytes(folder_ / "game.log.old").size(), big.size());

  log_open_file(file_);  // small now: appended to
  log_info("next run");
  log_close_file();
  EXPECT_EQ(read_bytes(file_), "[info] new run\n[info] next run\n");
}

}  // namespace
}  // namespace bl
