// The analytics collector's store: checks a batch's signature, reads its events and keeps each
// one once, by its identity (session id and sequence number), in an SQLite file:
//   events(session TEXT, sequence INTEGER, record TEXT, received TEXT, PRIMARY KEY(session, sequence))
// where `record` is the event's line exactly as it came. A copy of an event already kept (the
// game sends a batch again when an answer was lost) is counted and dropped.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace bl {

struct BatchResult {
  int status = 200;          // the HTTP status to answer with
  std::string message;       // one line for the answer body and the collector's log
  int stored = 0;
  int duplicates = 0;
};

class CollectorStore {
 public:
  // Opens (or creates) the database; ok() is false, with error() set, when it cannot.
  CollectorStore(const std::filesystem::path& db, std::string secret);
  ~CollectorStore();
  CollectorStore(const CollectorStore&) = delete;
  CollectorStore& operator=(const CollectorStore&) = delete;

  bool ok() const { return db_ != nullptr; }
  const std::string& error() const { return error_; }

  // One POSTed batch: 401 for a missing or wrong signature, 400 for a body that is not lines of
  // event records (nothing of it is kept), 500 when the database fails, else 200.
  BatchResult receive(std::string_view body, std::string_view signature_header);

  // Every kept record, by session then sequence (for tests and a studio's look).
  std::vector<std::string> records() const;
  std::int64_t count() const;

 private:
  sqlite3* db_ = nullptr;
  std::string secret_;
  std::string error_;
};

}  // namespace bl
