// The analytics service: progression events (a level started, failed or completed).
//
// The game starts the service once (its `GameInitialize` calls initialize()); an event sent before
// that is refused with an error line, because it means the start-up order of the scenes is wrong.
//
// Every event is appended to an outbox in the data folder, "analytics-outbox.jsonl", one JSON
// object per line:
//   {"status":"Start","progression":"LevelStart","score":3,
//    "timestamp":"2024-05-01T12:00:00.123Z","session":"<32 hex digits>","sequence":7}
// "score" is absent when the event has none. The line is written and fsync'ed before progression()
// returns, so an event the game has sent survives a crash or a kill. The sequence number counts on
// across runs (the next number after the highest one in the outbox); the session id is new each run.
//
// At construction the existing outbox is read back, so events() holds the events of earlier runs
// too (of an outbox past 16 MiB, those in its last 16 MiB). Sequence numbers never wrap: once the
// last number (2^64-1) is taken, events are refused with a log line. The outbox is opened only
// when it is a regular file (a FIFO in its place would block the start). A last line cut short by
// a crash (no newline, not a whole record) is skipped with a log line and closed with a newline so the next record starts on a line of its own; a line that is not a
// record is skipped the same way.
//
// Events leave the outbox in two ways only, each by rewriting the file whole (a new file made
// durable, then renamed over the old one, so a crash leaves one or the other, never half):
//   - remove_delivered(): the collector has acknowledged them (analytics_delivery.h);
//   - the size bound: past max_events, the oldest events go first, with a log line saying how
//     many, so a player who is never online does not fill the phone.
//
// Keys: the game key and the secret key are handed in from the settings (platform/settings:
// settings.json, or the environment). The secret is held in memory for the delivery step only; it
// is never logged and never written anywhere.
//
// Main thread only.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bl {

enum class ProgressionStatus { Start, Complete, Fail };

const char* status_name(ProgressionStatus status);
// "Start", "Complete" or "Fail"; nullopt for anything else.
std::optional<ProgressionStatus> status_from_name(std::string_view name);

struct AnalyticsEvent {
  ProgressionStatus status = ProgressionStatus::Start;
  std::string progression;
  std::optional<int> score;
  std::string timestamp;  // ISO-8601 UTC with milliseconds
  std::string session;    // 32 lowercase hex digits
  std::uint64_t sequence = 0;
};

// The outbox line of an event (no newline), and back; from_record is false for anything that is
// not a whole, well-formed record.
std::string to_record(const AnalyticsEvent& event);
bool from_record(std::string_view line, AnalyticsEvent& out);

// An event's identity: its session and its sequence number.
struct EventId {
  std::string session;
  std::uint64_t sequence = 0;
};

struct AnalyticsKeys {
  std::string game_key;
  std::string secret_key;  // never logged
};

class Analytics {
 public:
  static constexpr const char* kOutboxName = "analytics-outbox.jsonl";
  // How much of the outbox is read back at start (the newest records); about 100,000 events.
  static constexpr std::size_t kOutboxReadLimit = std::size_t(16) << 20;
  static constexpr std::size_t kDefaultMaxEvents = 10000;
  static constexpr std::size_t kMaxOutboxBytes = 32 * 1024 * 1024;

  // Reads the outbox in `data_folder` (created when missing). An empty folder path keeps events
  // in memory only, for tests of other components.
  explicit Analytics(std::filesystem::path data_folder, AnalyticsKeys keys = {},
                     std::size_t max_events = kDefaultMaxEvents);
  ~Analytics();
  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;

  void initialize();
  bool initialized() const { return initialized_; }

  // Records one progression event. False when it was refused (not initialized) or could not be
  // made durable (the outbox could not be written: logged, and the event is not recorded).
  bool progression(ProgressionStatus status, std::string_view progression, std::optional<int> score = {});

  // Every event in the outbox, earlier runs first, then this run's in the order sent.
  const std::vector<AnalyticsEvent>& events() const { return events_; }
  const std::string& session_id() const { return session_; }
  const std::filesystem::path& outbox_file() const { return outbox_; }

  // Takes the events with these identities out of the outbox and events(). False (logged) when
  // the file could not be rewritten: then nothing is taken out, and they are delivered again.
  bool remove_delivered(const std::vector<EventId>& ids);
  std::size_t max_events() const { return max_events_; }
  std::uint64_t dropped_for_size() const { return dropped_for_size_; }

  const std::string& game_key() const { return game_key_; }
  bool has_secret_key() const { return !secret_key_.empty(); }
  // For the delivery step's signature only.
  const std::string& secret_key() const { return secret_key_; }

 private:
  void load_outbox();
  bool open_outbox();
  bool append_line(const std::string& line);
  // Rewrites the outbox without the events `drop` says yes to; false (logged) when it could not.
  template <class Pred>
  bool rewrite_without(Pred drop);
  void enforce_bound();

  std::filesystem::path outbox_;  // empty: memory only
  int fd_ = -1;
  bool open_failed_ = false;
  bool initialized_ = false;
  std::string session_;
  std::uint64_t next_sequence_ = 1;
  bool sequence_used_up_ = false;  // an event took (or the outbox holds) the last number
  std::vector<AnalyticsEvent> events_;
  std::string game_key_;
  std::string secret_key_;  // never logged, never written
  std::size_t max_events_;
  std::uint64_t dropped_for_size_ = 0;
};

}  // namespace bl
