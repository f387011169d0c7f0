// The analytics collector's store: checks a batch's signature, reads its events and keeps each
// one once, by its identity (session id and sequence number), in an SQLite file:
//   events(session TEXT, sequence INTEGER, record TEXT, received TEXT, PRIMARY KEY(session, sequence))
// where `record` is the event's line exactly as it came. A copy of an event already kept (the
// game sends a batch again when an answer was lost) is counted and dropped.
//
// receive() may be called from any number of threads at once. The signature and the lines are
// checked on the caller's thread; the rows are written by the store's one writer thread, which
// owns the writing connection and commits whatever batches are waiting in one transaction. A
// caller gets its answer only after the commit that holds its batch, so a 200 always names rows
// that are on disk. Reads (records, count) use a connection of their own.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct sqlite3;

namespace bl {

struct BatchResult {
  int status = 200;          // the HTTP status to answer with
  std::string message;       // one line for the collector's log
  std::string batch;         // the batch's name: its signature's hex digits
  int stored = 0;
  int duplicates = 0;

  int kept() const { return stored + duplicates; }
  // The answer's body. A 200 is the acknowledgement the game waits for before it lets the batch's
  // events go: {"batch":"<name>","kept":N,"stored":S,"duplicates":D}; anything else is
  // {"error":"<message>"}.
  std::string answer_body() const;
};

// "sha256=" and 64 hex digits: the only signature header worth reading a body for.
bool signature_header_well_formed(std::string_view header);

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
  struct Pending;
  void write_loop();
  void write_all(std::vector<Pending*>& batches);

  sqlite3* db_ = nullptr;       // the writer thread's
  sqlite3* reader_ = nullptr;   // records() and count(), under read_lock_
  std::string secret_;
  std::string error_;
  mutable std::mutex read_lock_;
  std::mutex queue_lock_;
  std::condition_variable queue_changed_;
  std::deque<Pending*> queue_;
  bool stopping_ = false;
  std::thread writer_;
};

}  // namespace bl
