/*
 * Records progression events in memory and in an append-only file, and takes them out again by
 * rewriting that file. Construction reads the old records first, which sets the next sequence
 * number, and then opens the file for appending. progression() writes a record to disk before it
 * touches events_ or the counter, and rewrite_without() replaces the file before it erases from
 * events_, so a failed write leaves the memory side as it was. Delivery and the size bound both go
 * through remove_delivered(). With an empty outbox_ path the same calls work on events_ alone.
 */
#include "platform/analytics/analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <algorithm>
#include <random>

#include "platform/core/file_read.h"
#include "platform/core/file_write.h"
#include "platform/core/log.h"

// Sections:
//   status names
//   records: to_record, from_record
//   small file helpers
//   Analytics: settings, reading the outbox, appending, events

namespace bl {
namespace fs = std::filesystem;
using nlohmann::json;

// ------------------------------------------------------------------------------------------------
// status names
// ------------------------------------------------------------------------------------------------

const char* status_name(ProgressionStatus status) {
  // A new status needs a line here and one in status_from_name(), otherwise its records are
  // refused when the outbox is read back.
  switch (status) {
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Complete: return "Complete";
    case ProgressionStatus::Fail: return "Fail";
  }
  return "?";
}

std::optional<ProgressionStatus> status_from_name(std::string_view name) {
  if (name == "Start") return ProgressionStatus::Start;
  if (name == "Complete") return ProgressionStatus::Complete;
  if (name == "Fail") return ProgressionStatus::Fail;
  return std::nullopt;
}

// ------------------------------------------------------------------------------------------------
// records
// ------------------------------------------------------------------------------------------------

std::string to_record(const AnalyticsEvent& event) {
  // The json type sorts its keys, so they appear in the line alphabetically and not in the order
  // set here. Line breaks inside a text are escaped by the dump, which keeps a record on one line.
  json j = json::object();
  j["status"] = status_name(event.status);
  j["progression"] = event.progression;
  if (event.score) j["score"] = *event.score;
  j["timestamp"] = event.timestamp;
  j["session"] = event.session;
  j["sequence"] = event.sequence;
  // Replace, never throw: a progression text with broken UTF-8 must not cost the event.
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// `out` is assigned only at the very end, so a refused line leaves the caller's event as it was.
// Unknown extra fields are ignored.
bool from_record(std::string_view line, AnalyticsEvent& out) {
  // With exceptions off, broken JSON gives a discarded value, which is not an object and so fails
  // the next test.
  const json j = json::parse(line.begin(), line.end(), nullptr, /*allow_exceptions=*/false);
  if (!j.is_object()) return false;
  const auto field = [&](const char* name) -> const json* {
    auto it = j.find(name);
    return it == j.end() ? nullptr : &*it;
  };
  const json* status = field("status");
  const json* progression = field("progression");
  const json* score = field("score");
  const json* timestamp = field("timestamp");
  const json* session = field("session");
  const json* sequence = field("sequence");
  if (!status || !status->is_string() || !progression || !progression->is_string()) return false;
  if (!timestamp || !timestamp->is_string() || !session || !session->is_string()) return false;
  // A negative or fractional number is not unsigned to the parser, so such a sequence refuses the
  // whole record.
  if (!sequence || !sequence->is_number_unsigned()) return false;
  const auto parsed_status = status_from_name(status->get_ref<const std::string&>());
  if (!parsed_status) return false;
  AnalyticsEvent e;
  if (score) {
    if (!score->is_number_integer()) return false;
    const auto v = score->get<long long>();
    if (v < INT_MIN || v > INT_MAX) return false;
    e.score = int(v);
  }
  e.status = *parsed_status;
  e.progression = progression->get<std::string>();
  e.timestamp = timestamp->get<std::string>();
  e.session = session->get<std::string>();
  e.sequence = sequence->get<std::uint64_t>();
  out = std::move(e);
  return true;
}

// ------------------------------------------------------------------------------------------------
// small file helpers
// ------------------------------------------------------------------------------------------------

namespace {

std::string new_session_id() {
  std::random_device device;
  std::string out;
  char buf[9];
  // Each draw is printed as 8 hex digits with leading zeros, so four draws always give 32
  // characters; buf has one more place for the terminator.
  for (int i = 0; i < 4; ++i) {
    std::snprintf(buf, sizeof buf, "%08x", unsigned(device()));
    out += buf;
  }
  return out;
}

std::string utc_timestamp_now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm utc{};
  gmtime_r(&ts.tv_sec, &utc);
  char buf[40];
  // strftime returns the length written, which is where the milliseconds are then added: 123456789
  // ns is divided down to 123 and printed as ".123Z".
  const std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &utc);
  std::snprintf(buf + n, sizeof buf - n, ".%03ldZ", ts.tv_nsec / 1000000);
  return buf;
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// Analytics
// ------------------------------------------------------------------------------------------------

Analytics::Analytics(fs::path data_folder, AnalyticsKeys keys, std::size_t max_events)
    : session_(new_session_id()),
      game_key_(std::move(keys.game_key)),
      secret_key_(std::move(keys.secret_key)),
      max_events_(max_events > 0 ? max_events : 1) {
  // outbox_ stays empty here, and that is what the other methods test to know that events live in
  // memory only.
  if (data_folder.empty()) return;
  std::error_code ec;
  fs::create_directories(data_folder, ec);
  outbox_ = data_folder / kOutboxName;
  // Loading comes first because it finds the next sequence number. It may already open the file
  // for appending to close a cut line; the open_outbox() after it then returns at once.
  load_outbox();
  open_outbox();
}

Analytics::~Analytics() {
  if (fd_ >= 0) ::close(fd_);
}

void Analytics::load_outbox() {
  std::string text, error;
  const int fd = open_regular_file(outbox_, O_RDONLY, error);
  if (fd < 0) {
    // A missing file is the normal first start and is not logged. The test relies on errno as
    // open_regular_file() left it.
    if (errno != ENOENT)
      log_error("analytics: cannot read %s (%s); earlier events are not shown", outbox_.c_str(), error.c_str());
    return;
  }
  // The outbox only grows. Past its read limit only the newest records are read: they hold the
  // highest sequence number, which is all a new event needs from the old ones.
  struct stat st{};
  ::fstat(fd, &st);
  const off_t size = st.st_size;
  // A 20 MiB outbox is read from offset 4 MiB on; one within the limit is read from 0.
  const off_t start = size > off_t(kOutboxReadLimit) ? size - off_t(kOutboxReadLimit) : 0;
  text.resize(std::size_t(size - start));
  std::size_t got = 0;
  // pread may return less than asked, so the loop goes on from what it has. An interrupted call is
  // repeated; an error or an early end of file stops it, and the text is then trimmed to the bytes
  // that arrived.
  while (got < text.size()) {
    const ssize_t n = ::pread(fd, text.data() + got, text.size() - got, start + off_t(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += std::size_t(n);
  }
  ::close(fd);
  text.resize(got);
  if (start > 0) {
    log_warn("analytics: %s holds %lld bytes; only the events in its last %s are read", outbox_.c_str(),
             static_cast<long long>(size), size_words(kOutboxReadLimit).c_str());
    // The read most likely began inside a record, so everything up to the first newline goes. With
    // no newline at all nothing usable is left and the text becomes empty.
    const std::size_t first = text.find('\n');
    text.erase(0, first == std::string::npos ? text.size() : first + 1);  // the cut first line
  }
  std::size_t pos = 0;
  int line_number = 0;
  bool torn_tail = false;
  while (pos < text.size()) {
    ++line_number;
    const std::size_t end = text.find('\n', pos);
    const bool complete = end != std::string::npos;
    const std::string_view line(text.data() + pos, (complete ? end : text.size()) - pos);
    pos = complete ? end + 1 : text.size();
    if (line.empty()) continue;
    AnalyticsEvent e;
    // A last line without its newline still counts as an event when it parses whole; only the
    // missing newline has to be added afterwards.
    if (from_record(line, e)) {
      // A record at the last number leaves none for a new event: the sequence never wraps to 0.
      if (e.sequence == UINT64_MAX) sequence_used_up_ = true;
      else if (e.sequence >= next_sequence_) next_sequence_ = e.sequence + 1;
      events_.push_back(std::move(e));
    } else if (!complete) {
      log_warn("analytics: the last line of %s was cut short (line %d, %zu bytes); skipped and kept in the file",
               outbox_.c_str(), line_number, line.size());
    } else {
      log_warn("analytics: line %d of %s is not an event record; skipped and kept in the file", line_number,
               outbox_.c_str());
    }
    // Set for a parsed last line too: without a newline the next append would join onto it and
    // spoil both records.
    if (!complete) torn_tail = true;
  }
  if (!torn_tail) return;
  // Close the cut line so that the next record starts on a line of its own.
  if (open_outbox() && !append_line("")) log_error("analytics: cannot close the cut line of %s", outbox_.c_str());
}

bool Analytics::open_outbox() {
  if (fd_ >= 0) return true;
  // A failed open is remembered, so later events do not try it again. Only a successful rewrite
  // clears the flag.
  if (outbox_.empty() || open_failed_) return false;
  std::error_code ec;
  // This has to be asked before the open, because O_CREAT makes the file. The answer decides
  // whether the folder is synced below.
  const bool is_new = !fs::exists(fs::symlink_status(outbox_, ec));
  std::string error;
  fd_ = open_regular_file(outbox_, O_WRONLY | O_APPEND | O_CREAT, error);
  if (fd_ < 0) {
    open_failed_ = true;
    log_error("analytics: cannot open %s for writing (%s); events will be refused", outbox_.c_str(), error.c_str());
    return false;
  }
  // Syncing a file does not promise that its name in the folder is on disk, so a newly created
  // outbox needs the folder synced as well.
  if (is_new) sync_folder(outbox_.parent_path());
  return true;
}

// Appends `line` and a newline and waits for the disk. On failure the file is cut back to where it
// was, so a half-written record never glues itself to the next one.
bool Analytics::append_line(const std::string& line) {
  struct stat st{};
  // The size before the write is the point to cut back to, so without it nothing is written.
  if (::fstat(fd_, &st) != 0) return false;
  std::string bytes = line;
  bytes += '\n';
  if (write_all(fd_, bytes.data(), bytes.size()) && ::fsync(fd_) == 0) return true;
  // Saved because ftruncate can overwrite errno, and progression() prints the reason for the
  // failed write from it.
  const int err = errno;
  if (::ftruncate(fd_, st.st_size) != 0) {
    log_error("analytics: cannot cut %s back after a failed write (%s)", outbox_.c_str(), std::strerror(errno));
  }
  errno = err;
  return false;
}

// The outbox was already read by the constructor; this only opens the gate that progression()
// checks. A second call does nothing.
void Analytics::initialize() {
  if (initialized_) return;
  initialized_ = true;
  log_info("analytics: started, session %s, %zu earlier event(s) in the outbox", session_.c_str(), events_.size());
}

bool Analytics::progression(ProgressionStatus status, std::string_view progression, std::optional<int> score) {
  if (!initialized_) {
    log_error("analytics: event %s '%.*s' refused: the service is not initialized yet (GameInitialize must start first)",
              status_name(status), int(progression.size()), progression.data());
    return false;
  }
  if (sequence_used_up_) {
    if (log_first_time("analytics.sequence"))
      log_error("analytics: the outbox %s has used the last sequence number; events will be refused", outbox_.c_str());
    return false;
  }
  AnalyticsEvent e;
  e.status = status;
  e.progression.assign(progression);
  e.score = score;
  e.timestamp = utc_timestamp_now();
  e.session = session_;
  // The number is only borrowed here. It is counted as used after the record is written, so an
  // event that fails to reach the disk leaves it for the next one.
  e.sequence = next_sequence_;
  if (!outbox_.empty()) {
    if (!open_outbox()) {
      log_error("analytics: event %s '%.*s' not recorded: the outbox cannot be opened", status_name(status),
                int(progression.size()), progression.data());
      return false;
    }
    if (!append_line(to_record(e))) {
      log_error("analytics: event %s '%.*s' not recorded: writing %s failed (%s)", status_name(status),
                int(progression.size()), progression.data(), outbox_.c_str(), std::strerror(errno));
      return false;
    }
  }
  // At the last number the flag is set in place of the increment, which would wrap to 0.
  if (next_sequence_ == UINT64_MAX) sequence_used_up_ = true;
  else ++next_sequence_;
  events_.push_back(std::move(e));
  // The new event is already recorded at this point, so a failure to trim the old ones does not
  // change the result.
  if (events_.size() > max_events_) enforce_bound();
  return true;
}

// ------------------------------------------------------------------------------------------------
// taking events out: delivered ones, and the oldest past the size bound
// ------------------------------------------------------------------------------------------------

namespace {

// The number alone does not identify an event: once the outbox has been emptied, the next run
// finds no records and starts at 1 again under a new session.
bool same_id(const AnalyticsEvent& e, const EventId& id) { return e.sequence == id.sequence && e.session == id.session; }

}  // namespace

template <class Pred>
bool Analytics::rewrite_without(Pred drop) {
  // `drop` is asked about the records in the file and again about those in events_, so it must
  // give the same answer for the same event each time.
  if (outbox_.empty()) {
    events_.erase(std::remove_if(events_.begin(), events_.end(), drop), events_.end());
    return true;
  }
  std::string text, why;
  const FileRead got = read_regular_file(outbox_, kMaxOutboxBytes, text, why);
  // A missing outbox is treated as an empty one, and an empty file is written in its place. Any
  // other read failure stops before anything has changed.
  if (got != FileRead::Ok && got != FileRead::Missing) {
    log_error("analytics: cannot read %s to rewrite it (%s)", outbox_.c_str(), why.c_str());
    return false;
  }
  // Every line is kept byte for byte, lines that are not records included, except the dropped events.
  std::string kept;
  kept.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    const bool complete = end != std::string::npos;
    if (!complete) end = text.size();
    const std::string_view line(text.data() + pos, end - pos);
    pos = end + 1;
    AnalyticsEvent e;
    // Only a line that ends in a newline and parses can be dropped. A cut last line is kept and
    // gets its newline from the append below.
    if (complete && from_record(line, e) && drop(e)) continue;
    kept.append(line);
    kept += '\n';
  }
  // The new file lies in the same folder, since rename replaces a file in one step only within one
  // file system.
  const fs::path temp = outbox_.string() + ".new";
  // O_NONBLOCK keeps the open from hanging if a FIFO has this name, and the S_ISREG test then
  // refuses whatever is not a regular file.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  struct stat st {};
  const bool ok = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && write_all(fd, kept.data(), kept.size()) &&
                  ::fsync(fd) == 0;
  // close() can change errno, so the reason for a failed write is kept for the log line below.
  const int err = errno;
  if (fd >= 0) ::close(fd);
  if (!ok || ::rename(temp.c_str(), outbox_.c_str()) != 0) {
    log_error("analytics: cannot rewrite %s (%s); its events stay", outbox_.c_str(), std::strerror(ok ? errno : err));
    ::unlink(temp.c_str());
    return false;
  }
  // Makes the rename itself durable; the content was already synced before it.
  sync_folder(outbox_.parent_path());
  // The old file is gone from the folder: appends go to the new one.
  if (fd_ >= 0) ::close(fd_);
  // open_outbox() returns early while fd_ is set, so the descriptor must be reset for the new file
  // to be opened.
  fd_ = -1;
  open_failed_ = false;
  open_outbox();
  events_.erase(std::remove_if(events_.begin(), events_.end(), drop), events_.end());
  return true;
}

bool Analytics::remove_delivered(const std::vector<EventId>& ids) {
  // Without this an empty list would still cost a full rewrite of the file.
  if (ids.empty()) return true;
  return rewrite_without([&](const AnalyticsEvent& e) {
    for (const EventId& id : ids)
      if (same_id(e, id)) return true;
    return false;
  });
}

// Past the bound the oldest go, down to nine tenths of it, so the file is not rewritten at every
// event while it stays full.
void Analytics::enforce_bound() {
  // With a bound of 10000 this keeps 9000, so the 10001st event makes the oldest 1001 go. Below 10
  // the division gives 0 and just the excess is dropped.
  const std::size_t keep = max_events_ - max_events_ / 10;
  // Correct only while events_ holds more than the bound, as the caller has checked; with fewer
  // than `keep` events the unsigned subtraction would wrap.
  const std::size_t drop_count = events_.size() - keep;
  std::vector<EventId> oldest;
  for (std::size_t k = 0; k < drop_count; ++k) oldest.push_back({events_[k].session, events_[k].sequence});
  // After a failed rewrite nothing is counted as dropped, and the next recorded event tries again.
  if (!remove_delivered(oldest)) return;
  dropped_for_size_ += drop_count;
  log_warn("analytics: the outbox holds more than %zu events; the oldest %zu were dropped", max_events_, drop_count);
}

}  // namespace bl
