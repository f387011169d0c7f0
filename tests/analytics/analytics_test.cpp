// The analytics outbox: durable, well-formed, readable after a crash, and refusing early events.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/analytics/analytics.h"
#include "platform/core/log.h"
#include "support/temp_folder.h"

namespace bl {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using test::TempFolder;

// A file that cannot be opened reads as an empty string, so a check against "" holds for a missing
// file as well as for an empty one. Binary mode keeps the bytes as they are on disk.
std::string read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates the file if it is not there yet. The stream is a temporary, so it is flushed and closed
// at the end of the statement and the bytes are in the file before an Analytics opens it.
void append_file(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::app) << bytes;
}

// The newline ends a line rather than separating two: "a\nb\n" and "a\nb" both give two lines, so
// a cut last line still counts. An empty line in the middle is kept as an empty string, and an
// empty text gives no lines.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = text.find('\n', pos);
    out.push_back(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  return out;
}

class AnalyticsTest : public ::testing::Test {
 protected:
  // The folder member is built before this body runs, so its path is ready for the log file. Each
  // test gets a log of its own, and a search in it cannot match a line from another test.
  AnalyticsTest() {
    log_set_quiet(true);
    log_open_file(folder.path() / "test.log");
  }
  // This body runs before the members are destroyed, so the log is closed while its folder still
  // exists.
  ~AnalyticsTest() override {
    log_close_file();
    log_set_quiet(false);
  }
  fs::path outbox() const { return folder.path() / Analytics::kOutboxName; }
  // The log is still open when the tests read it here, so their searches need each line to be in
  // the file as soon as it is logged.
  std::string log_text() const { return read_file(folder.path() / "test.log"); }

  TempFolder folder;
};

// The three events the game sends, in a first run.
void send_a_level(Analytics& a) {
  a.initialize();
  // A failed ASSERT leaves only this helper, not the test that called it. The Fail event is sent
  // without a score on purpose: the tests use it to check that an absent score stays absent.
  ASSERT_TRUE(a.progression(ProgressionStatus::Start, "LevelStart", 4));
  ASSERT_TRUE(a.progression(ProgressionStatus::Fail, "LevelFail"));
  ASSERT_TRUE(a.progression(ProgressionStatus::Complete, "CareerLevelComplete", 4));
}

TEST_F(AnalyticsTest, EventsSurviveAReopenAndTheSequenceCountsOn) {
  std::string first_session;
  {
    // The inner scope ends the first service before the second one opens the folder, so what b
    // reports can only come from the file.
    Analytics a(folder.path());
    send_a_level(a);
    first_session = a.session_id();
  }
  Analytics b(folder.path());
  ASSERT_EQ(b.events().size(), 3u);
  EXPECT_EQ(b.events()[0].status, ProgressionStatus::Start);
  EXPECT_EQ(b.events()[0].progression, "LevelStart");
  EXPECT_EQ(b.events()[0].score, 4);
  EXPECT_EQ(b.events()[1].status, ProgressionStatus::Fail);
  EXPECT_FALSE(b.events()[1].score.has_value());
  EXPECT_EQ(b.events()[2].progression, "CareerLevelComplete");
  EXPECT_EQ(b.events()[2].session, first_session);
  EXPECT_NE(b.session_id(), first_session) << "each run is a new session";

  b.initialize();
  ASSERT_TRUE(b.progression(ProgressionStatus::Start, "LevelStart", 5));
  // Three records were read back with numbers 1 to 3, so the first event of the new session takes
  // 4. The numbering belongs to the outbox, not to the session.
  EXPECT_EQ(b.events().back().sequence, 4u);
  EXPECT_EQ(b.events().back().session, b.session_id());
}

TEST_F(AnalyticsTest, EveryLineOfTheOutboxIsAWellFormedRecord) {
  {
    Analytics a(folder.path());
    send_a_level(a);
    // Quotes, a backslash, a two-byte UTF-8 character and a negative score: the first two need
    // escaping in JSON, and all must come back unchanged from the fourth line.
    ASSERT_TRUE(a.progression(ProgressionStatus::Start, "Level \"quoted\" \\ and \xc3\xa9", -7));
  }
  const std::string text = read_file(outbox());
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  const std::regex iso_utc(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z)");
  const std::regex session(R"([0-9a-f]{32})");
  const std::set<std::string> fields = {"status", "progression", "score", "timestamp", "session", "sequence"};
  std::uint64_t sequence = 0;
  const auto lines = lines_of(text);
  ASSERT_EQ(lines.size(), 4u);
  for (const std::string& line : lines) {
    // With exceptions turned off, a malformed line gives a discarded value, which is not an
    // object. The next check then fails with the line in its message instead of the test ending in
    // an exception.
    const json j = json::parse(line, nullptr, false);
    ASSERT_TRUE(j.is_object()) << line;
    for (const auto& [key, value] : j.items()) EXPECT_TRUE(fields.count(key)) << "unexpected field " << key;
    EXPECT_TRUE(j["status"] == "Start" || j["status"] == "Fail" || j["status"] == "Complete") << line;
    EXPECT_TRUE(j["progression"].is_string()) << line;
    EXPECT_TRUE(std::regex_match(j["timestamp"].get<std::string>(), iso_utc)) << line;
    EXPECT_TRUE(std::regex_match(j["session"].get<std::string>(), session)) << line;
    // Counts up along with the lines, so the records must be numbered 1, 2, 3, 4 in file order,
    // with no gap or repeat.
    EXPECT_EQ(j["sequence"].get<std::uint64_t>(), ++sequence) << line;
    if (j["status"] == "Fail")
      EXPECT_FALSE(j.contains("score")) << "an event without a score writes none: " << line;
    else
      EXPECT_TRUE(j["score"].is_number_integer()) << line;
  }
  EXPECT_EQ(json::parse(lines[3])["progression"], "Level \"quoted\" \\ and \xc3\xa9");
  EXPECT_EQ(json::parse(lines[3])["score"], -7);
}

TEST_F(AnalyticsTest, ATornLastLineIsSkippedKeptAndNeverGluedToTheNextRecord) {
  {
    Analytics a(folder.path());
    send_a_level(a);
  }
  // Ends inside a string, with no closing brace and no newline, as a write stopped halfway would
  // leave it.
  const std::string torn = R"({"status":"Start","progression":"LevelSt)";
  append_file(outbox(), torn);

  {
    Analytics b(folder.path());
    EXPECT_EQ(b.events().size(), 3u);
    EXPECT_NE(log_text().find("was cut short (line 4"), std::string::npos) << log_text();
    b.initialize();
    ASSERT_TRUE(b.progression(ProgressionStatus::Start, "LevelStart", 9));
  }
  const std::string text = read_file(outbox());
  // The cut text had no newline of its own, so finding one right after it shows that the next
  // record was started on a fresh line.
  EXPECT_NE(text.find(torn + "\n"), std::string::npos) << "the cut line is kept, on a line of its own";

  Analytics c(folder.path());
  ASSERT_EQ(c.events().size(), 4u) << "the record after the cut line reads back whole";
  EXPECT_EQ(c.events().back().score, 9);
  EXPECT_EQ(c.events().back().sequence, 4u);
}

TEST_F(AnalyticsTest, LinesThatAreNotRecordsAreSkippedAndTheRestRead) {
  {
    Analytics a(folder.path());
    a.initialize();
    ASSERT_TRUE(a.progression(ProgressionStatus::Start, "LevelStart", 1));
  }
  const char* bad[] = {
      "not json at all",
      "[1, 2, 3]",
      R"({"status":"Begin","progression":"LevelStart","timestamp":"t","session":"s","sequence":2})",
      R"({"status":"Start","progression":"LevelStart","score":"high","timestamp":"t","session":"s","sequence":2})",
      R"({"status":"Start","progression":"LevelStart","score":99999999999,"timestamp":"t","session":"s","sequence":2})",
      R"({"status":"Start","progression":"LevelStart","timestamp":"t","session":"s"})",
      R"({"status":"Start","progression":"LevelStart","timestamp":"t","session":"s","sequence":-1})",
  };
  for (const char* line : bad) append_file(outbox(), std::string(line) + "\n");
  // A valid record after the bad ones, to show that reading goes on past them. It has no score,
  // which is allowed, and its number leaves a gap after 1.
  append_file(outbox(), R"({"status":"Fail","progression":"LevelFail","timestamp":"t","session":"s","sequence":30})"
                        "\n");
  const std::string before = read_file(outbox());

  Analytics b(folder.path());
  ASSERT_EQ(b.events().size(), 2u);
  EXPECT_EQ(b.events()[1].progression, "LevelFail");
  for (int line = 2; line <= 8; ++line)
    EXPECT_NE(log_text().find("line " + std::to_string(line) + " of"), std::string::npos) << "line " << line;
  EXPECT_EQ(read_file(outbox()), before) << "reading never rewrites the outbox";
  b.initialize();
  ASSERT_TRUE(b.progression(ProgressionStatus::Start, "LevelStart", 2));
  // The highest number read is 30, so the next is 31. Counting the two records instead would give
  // 3.
  EXPECT_EQ(b.events().back().sequence, 31u) << "numbers go on after the highest one";
}

TEST_F(AnalyticsTest, EventsBeforeInitializeAreRefusedWithALogLine) {
  Analytics a(folder.path());
  EXPECT_FALSE(a.initialized());
  EXPECT_FALSE(a.progression(ProgressionStatus::Start, "LevelStart", 1));
  EXPECT_NE(log_text().find("event Start 'LevelStart' refused: the service is not initialized"), std::string::npos)
      << log_text();
  EXPECT_TRUE(a.events().empty());
  EXPECT_EQ(read_file(outbox()), "");

  a.initialize();
  EXPECT_TRUE(a.initialized());
  EXPECT_TRUE(a.progression(ProgressionStatus::Start, "LevelStart", 1));
  EXPECT_EQ(a.events().size(), 1u);
  // The refused event took no number, so the first accepted one is still 1.
  EXPECT_EQ(a.events()[0].sequence, 1u);
}

TEST_F(AnalyticsTest, AnOutboxThatCannotBeWrittenRefusesEventsAndSaysSo) {
  // A directory cannot be opened for writing as a file, whatever user runs the test, so this fails
  // even where file permissions would not stop the write.
  fs::create_directories(outbox());  // a folder where the file should be
  Analytics a(folder.path());
  a.initialize();
  EXPECT_FALSE(a.progression(ProgressionStatus::Start, "LevelStart", 1));
  EXPECT_TRUE(a.events().empty()) << "an event that is not on disk is not reported as sent";
  EXPECT_NE(log_text().find("not recorded: the outbox cannot be opened"), std::string::npos) << log_text();
}

// Past the bound the oldest events go, with a log line, and the file holds what events() says.
TEST_F(AnalyticsTest, TheOutboxIsBoundedAndTheOldestGoFirst) {
  Analytics a(folder.path(), {}, 20);
  a.initialize();
  // The 21st event crosses the bound of 20 and the outbox is cut to 18, so scores 1, 2 and 3 go
  // and 4 becomes the oldest.
  for (int k = 1; k <= 21; ++k) ASSERT_TRUE(a.progression(ProgressionStatus::Start, "LevelStart", k));
  ASSERT_EQ(a.events().size(), 18u) << "down to nine tenths of the bound";
  EXPECT_EQ(a.events().front().score, 4);
  EXPECT_EQ(a.dropped_for_size(), 3u);
  EXPECT_NE(log_text().find("holds more than 20 events; the oldest 3 were dropped"), std::string::npos);
  // One more makes 19, which is within the bound, so nothing else is dropped. The second service
  // then reads the file to show that it was trimmed too, not just the list in memory.
  ASSERT_TRUE(a.progression(ProgressionStatus::Start, "LevelStart", 22));
  Analytics b(folder.path());
  ASSERT_EQ(b.events().size(), 19u);
  EXPECT_EQ(b.events().front().score, 4);
  EXPECT_EQ(b.events().back().score, 22);
}

// Delivered events leave the file; lines that are not records stay byte for byte.
TEST_F(AnalyticsTest, RemovingDeliveredEventsKeepsEverythingElse) {
  append_file(outbox(), "not a record\n");
  Analytics a(folder.path());
  send_a_level(a);
  // An event is named by its session and sequence together. Taking the first and third leaves the
  // Fail event in the middle, so the rewrite has to pick records out rather than cut off a front
  // part.
  ASSERT_TRUE(a.remove_delivered({{a.events()[0].session, a.events()[0].sequence},
                                  {a.events()[2].session, a.events()[2].sequence}}));
  ASSERT_EQ(a.events().size(), 1u);
  EXPECT_EQ(a.events()[0].progression, "LevelFail");
  const auto lines = lines_of(read_file(outbox()));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "not a record");
  EXPECT_EQ(lines[1], to_record(a.events()[0]));
  ASSERT_TRUE(a.progression(ProgressionStatus::Start, "LevelStart", 9)) << "appends go on after a rewrite";
  EXPECT_EQ(lines_of(read_file(outbox())).size(), 3u);
}

// The keys are handed in; the secret never reaches the log or the outbox.
TEST_F(AnalyticsTest, KeysAreHeldButTheSecretIsNeverWrittenAnywhere) {
  const std::string secret = "s3cr3t-do-not-print";
  {
    Analytics a(folder.path(), AnalyticsKeys{"file-key", secret});
    EXPECT_EQ(a.game_key(), "file-key");
    EXPECT_TRUE(a.has_secret_key());
    send_a_level(a);
  }
  // Searched after the service has gone, so anything it writes while closing is covered as well.
  EXPECT_EQ(log_text().find(secret), std::string::npos) << log_text();
  EXPECT_EQ(read_file(outbox()).find(secret), std::string::npos);
}

// The sequence counts on from the highest number in the outbox, and never wraps to 0: once the
// last number is taken, events are refused and the log says why.
TEST_F(AnalyticsTest, TheSequenceNeverWraps) {
  const auto record = [](std::uint64_t sequence) {
    return R"({"status":"Start","progression":"LevelStart","timestamp":"t","session":"s","sequence":)" +
           std::to_string(sequence) + "}\n";
  };
  // Leaves exactly one number free: the next event takes UINT64_MAX, and the one after that has
  // none left.
  append_file(outbox(), record(UINT64_MAX - 1));
  {
    Analytics a(folder.path());
    a.initialize();
    ASSERT_TRUE(a.progression(ProgressionStatus::Start, "LevelStart", 1));
    EXPECT_EQ(a.events().back().sequence, UINT64_MAX);
    EXPECT_FALSE(a.progression(ProgressionStatus::Start, "LevelStart", 2));
    EXPECT_EQ(a.events().size(), 2u);
  }
  Analytics b(folder.path());
  b.initialize();
  EXPECT_FALSE(b.progression(ProgressionStatus::Start, "LevelStart", 3)) << "the outbox holds the last number";
  EXPECT_NE(log_text().find("used the last sequence number"), std::string::npos) << log_text();
  for (const AnalyticsEvent& e : b.events()) EXPECT_NE(e.sequence, 0u);
  // The refused events, one in each run, must add nothing to the file.
  EXPECT_EQ(lines_of(read_file(outbox())).size(), 2u) << "the record read and the one written";
}

// A FIFO or a device in place of the outbox must not block or hang the start: it is refused with
// a log line, left as it is, and events are refused.
TEST_F(AnalyticsTest, AFifoOrADeviceInPlaceOfTheOutboxNeverBlocksTheStart) {
  // The default action of SIGALRM ends the whole test program, so the alarm has to be cancelled
  // once both rounds are through.
  alarm(20);  // a regression would block for ever; fail fast instead of at the test timeout
  for (const bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "a FIFO" : "a link to /dev/zero");
    // Each round needs a fresh folder, because the outbox name is already taken by the FIFO in the
    // second one. The log stays in the fixture's folder, and the two rounds look for different
    // texts in it.
    TempFolder data;
    const fs::path file = data.path() / Analytics::kOutboxName;
    if (fifo)
      ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
    else
      fs::create_symlink("/dev/zero", file);
    Analytics a(data.path());
    a.initialize();
    EXPECT_FALSE(a.progression(ProgressionStatus::Start, "LevelStart", 1));
    EXPECT_TRUE(a.events().empty());
    EXPECT_NE(log_text().find(fifo ? "(a FIFO, not a regular file)" : "(a character device, not a regular file)"),
              std::string::npos)
        << log_text();
  }
  alarm(0);
}

// An outbox past its read limit: only its newest records are read, and they carry the sequence on.
TEST_F(AnalyticsTest, AHugeOutboxIsReadFromItsNewestRecords) {
  {
    std::ofstream out(outbox(), std::ios::binary);
    const std::string filler = std::string(std::size_t(1) << 20, ' ') + "\n";  // lines that are no records
    // Dividing and then writing one line more always passes the limit. For 16 MiB, a line of
    // 1048577 bytes fits 15 times, so 16 lines are written, 16 bytes over the limit before the
    // record is added.
    for (std::size_t n = 0; n <= Analytics::kOutboxReadLimit / filler.size(); ++n) out << filler;
    out << R"({"status":"Fail","progression":"LevelFail","timestamp":"t","session":"s","sequence":77})" "\n";
  }
  Analytics a(folder.path());
  ASSERT_EQ(a.events().size(), 1u);
  EXPECT_NE(log_text().find("only the events in its last 16 MiB are read"), std::string::npos) << log_text();
  a.initialize();
  ASSERT_TRUE(a.progression(ProgressionStatus::Start, "LevelStart", 1));
  // Only the record at the very end is read, and its 77 is enough to carry the numbering on to 78.
  EXPECT_EQ(a.events().back().sequence, 78u);
}

}  // namespace
}  // namespace bl
