/*
 * Checks signed batches of JSON lines and stores them in SQLite through a single writer thread.
 * receive() runs on the caller's thread: it verifies and parses, queues a pointer to its own
 * Pending and sleeps until the writer fulfils the promise. The writer takes the whole queue at
 * once and commits it as one transaction, so callers that arrive together share a commit. Reads
 * use a second connection under a lock of their own. Session and sequence together identify an
 * event, so a batch sent again adds no rows.
 */
#include "collector/collector_store.h"

#include <sqlite3.h>

#include <ctime>
#include <future>
#include <nlohmann/json.hpp>

#include "platform/analytics/hmac_sha256.h"

// Sections:
//   answers and signature headers
//   opening and closing (the writer thread)
//   receive: checks on the caller's thread, then the writer's queue
//   the writer: one transaction for every waiting batch
//   reads

namespace bl {
using nlohmann::json;

// ------------------------------------------------------------------------------------------------
// answers and signature headers
// ------------------------------------------------------------------------------------------------

std::string BatchResult::answer_body() const {
  if (status != 200) return json{{"error", message}}.dump();
  return json{{"batch", batch}, {"kept", kept()}, {"stored", stored}, {"duplicates", duplicates}}.dump();
}

bool signature_header_well_formed(std::string_view header) {
  constexpr std::string_view kPrefix = "sha256=";
  // The length is compared first: 7 characters of prefix and 64 hex digits make 71. After that
  // both substr calls are in range.
  if (header.size() != kPrefix.size() + 64 || header.substr(0, kPrefix.size()) != kPrefix) return false;
  for (const char c : header.substr(kPrefix.size()))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

// ------------------------------------------------------------------------------------------------
// opening and closing
// ------------------------------------------------------------------------------------------------

namespace {

// `text` is a view into the body given to receive(), which stays valid because receive() does not
// return before the writer is done.
struct Line {
  std::string_view text;
  std::string session;
  std::uint64_t sequence;
};

std::string now_utc() {
  const std::time_t t = std::time(nullptr);
  std::tm utc{};
  // gmtime_r fills the caller's own struct, so no buffer is shared with other threads.
  gmtime_r(&t, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return buf;
}

// On success the caller owns the handle and must close it; on failure the result is null and
// `error` says why.
sqlite3* open_connection(const std::filesystem::path& db, const char* setup, std::string& error) {
  sqlite3* h = nullptr;
  // Each connection is used by one thread at a time (the writer's, or the reader's under its
  // lock), so SQLite's own per-connection mutex is not needed.
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails: it carries the message and still
    // has to be closed.
    error = h ? sqlite3_errmsg(h) : "out of memory";
    sqlite3_close(h);
    return nullptr;
  }
  // Waits up to five seconds for a lock another connection holds before giving up with
  // SQLITE_BUSY.
  sqlite3_busy_timeout(h, 5000);
  char* msg = nullptr;
  if (sqlite3_exec(h, setup, nullptr, nullptr, &msg) != SQLITE_OK) {
    error = msg ? msg : "cannot set the database up";
    sqlite3_free(msg);
    sqlite3_close(h);
    return nullptr;
  }
  return h;
}

}  // namespace

// Lives on the stack of receive(). The writer may use it only until it fulfils `written`.
struct CollectorStore::Pending {
  std::vector<Line> lines;
  BatchResult result;
  std::promise<void> written;
};

CollectorStore::CollectorStore(const std::filesystem::path& db, std::string secret) : secret_(std::move(secret)) {
  // WAL lets the reader work while the writer commits. The primary key is what makes a repeated
  // event a duplicate.
  db_ = open_connection(db,
                        "PRAGMA journal_mode=WAL;"
                        "CREATE TABLE IF NOT EXISTS events(session TEXT NOT NULL, sequence INTEGER NOT NULL,"
                        " record TEXT NOT NULL, received TEXT NOT NULL, PRIMARY KEY(session, sequence));",
                        error_);
  if (!db_) return;
  reader_ = open_connection(db, "PRAGMA query_only=1;", error_);
  // Without a reader the writer's connection is given up too, so a null db_ alone tells receive()
  // that there is no database.
  if (!reader_) {
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  // Started last, when both connections are open, since the thread uses db_ without a lock.
  writer_ = std::thread([this] { write_loop(); });
}

CollectorStore::~CollectorStore() {
  {
    // Set under the queue's lock, or the writer could miss it between testing its condition and
    // falling asleep. No receive() may begin from here on, as it would wait for a writer that has
    // gone.
    std::lock_guard<std::mutex> lock(queue_lock_);
    stopping_ = true;
  }
  queue_changed_.notify_all();
  if (writer_.joinable()) writer_.join();  // writes what is still queued first
  if (reader_) sqlite3_close(reader_);
  if (db_) sqlite3_close(db_);
}

// ------------------------------------------------------------------------------------------------
// receive
// ------------------------------------------------------------------------------------------------

BatchResult CollectorStore::receive(std::string_view body, std::string_view signature_header) {
  BatchResult r;
  constexpr std::string_view kPrefix = "sha256=";
  // The signature covers the body's raw bytes and is checked before any parsing. The form is
  // tested first, so the substr after it is in range.
  if (!signature_header_well_formed(signature_header) ||
      !signatures_equal(signature_header.substr(kPrefix.size()), hmac_sha256_hex(secret_, body))) {
    r.status = 401;
    r.message = "the batch's signature does not match";
    return r;
  }
  Pending pending;
  pending.result.batch = std::string(signature_header.substr(kPrefix.size()));
  std::size_t pos = 0;
  int number = 0;
  while (pos < body.size()) {
    ++number;
    std::size_t end = body.find('\n', pos);
    if (end == std::string_view::npos) end = body.size();
    const std::string_view text = body.substr(pos, end - pos);
    pos = end + 1;
    if (text.empty()) continue;
    // With exceptions turned off, bad JSON gives a discarded value, which fails is_object() below.
    const json j = json::parse(text.begin(), text.end(), nullptr, false);
    // Negative and fractional sequences are refused here. One bad line refuses the whole batch,
    // and nothing has been queued yet.
    if (!j.is_object() || !j.contains("session") || !j["session"].is_string() || !j.contains("sequence") ||
        !j["sequence"].is_number_unsigned()) {
      r.status = 400;
      r.message = "line " + std::to_string(number) + " is not an event record";
      return r;
    }
    pending.lines.push_back({text, j["session"].get<std::string>(), j["sequence"].get<std::uint64_t>()});
  }
  if (!db_) {
    r.status = 500;
    r.message = "no database";
    return r;
  }
  std::future<void> written = pending.written.get_future();
  {
    std::lock_guard<std::mutex> lock(queue_lock_);
    queue_.push_back(&pending);
  }
  queue_changed_.notify_one();
  // Must not be skipped or given a timeout: `pending` is on this stack and the writer holds its
  // address.
  written.wait();
  return std::move(pending.result);
}

// ------------------------------------------------------------------------------------------------
// the writer
// ------------------------------------------------------------------------------------------------

void CollectorStore::write_loop() {
  std::vector<Pending*> batches;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(queue_lock_);
      queue_changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Looks at the queue, not at stopping_, so batches queued before the stop are still written.
      if (queue_.empty()) return;  // stopping, and nothing left to write
      // Takes everything at once and frees the lock before the database work; batches that arrive
      // meanwhile form the next transaction.
      batches.assign(queue_.begin(), queue_.end());
      queue_.clear();
    }
    write_all(batches);
    for (Pending* p : batches) p->written.set_value();  // the caller may free it from here on
    batches.clear();
  }
}

// Every waiting batch in one transaction, each under a savepoint of its own so that a batch the
// database refuses takes nothing of the others with it. Nobody hears back before the COMMIT.
void CollectorStore::write_all(std::vector<Pending*>& batches) {
  const auto fail_all = [&](const std::string& why) {
    for (Pending* p : batches) {
      p->result.status = 500;
      p->result.message = "the database refused the batch: " + why;
      // Counts from a rolled-back transaction must not reach the client.
      p->result.stored = p->result.duplicates = 0;
    }
  };
  sqlite3_stmt* insert = nullptr;
  // IMMEDIATE takes the write lock now, so any waiting for it happens here and not in the middle
  // of a batch.
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, "INSERT OR IGNORE INTO events(session, sequence, record, received) VALUES(?,?,?,?)", -1,
                         &insert, nullptr) != SQLITE_OK) {
    // The message is read before the clean-up calls, which may replace it.
    fail_all(sqlite3_errmsg(db_));
    sqlite3_finalize(insert);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return;
  }
  const std::string received = now_utc();
  for (Pending* p : batches) {
    BatchResult& r = p->result;
    bool good = sqlite3_exec(db_, "SAVEPOINT batch", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const Line& l : p->lines) {
      if (!good) break;
      // A statement that has been stepped must be reset before new values can be bound; on a fresh
      // one this does nothing.
      sqlite3_reset(insert);
      sqlite3_bind_text(insert, 1, l.session.data(), int(l.session.size()), SQLITE_TRANSIENT);
      // SQLite integers are signed 64-bit: a sequence past that range is kept by its bit pattern.
      sqlite3_bind_int64(insert, 2, static_cast<sqlite3_int64>(l.sequence));
      sqlite3_bind_text(insert, 3, l.text.data(), int(l.text.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 4, received.data(), int(received.size()), SQLITE_TRANSIENT);
      // An ignored insert also ends with SQLITE_DONE; the change count tells them apart, 1 for a
      // new row and 0 for a known key. Sequences 1, 2, 2 of a new session give stored 2,
      // duplicates 1.
      if (sqlite3_step(insert) != SQLITE_DONE) good = false;
      else if (sqlite3_changes(db_) == 1) ++r.stored;
      else ++r.duplicates;
    }
    if (good) {
      // Merges the batch into the outer transaction; it is not durable until the COMMIT.
      sqlite3_exec(db_, "RELEASE batch", nullptr, nullptr, nullptr);
      r.message = "stored " + std::to_string(r.stored) + ", duplicates " + std::to_string(r.duplicates);
    } else {
      const std::string why = sqlite3_errmsg(db_);
      // ROLLBACK TO undoes the rows but leaves the savepoint open, so RELEASE has to remove it
      // before the next batch.
      sqlite3_exec(db_, "ROLLBACK TO batch; RELEASE batch", nullptr, nullptr, nullptr);
      r.status = 500;
      r.message = "the database refused the batch: " + why;
      r.stored = r.duplicates = 0;
    }
  }
  sqlite3_finalize(insert);
  // A failed COMMIT loses every batch, so results already marked as stored are overwritten.
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    fail_all(sqlite3_errmsg(db_));
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

// ------------------------------------------------------------------------------------------------
// reads
// ------------------------------------------------------------------------------------------------

std::vector<std::string> CollectorStore::records() const {
  std::vector<std::string> out;
  std::lock_guard<std::mutex> lock(read_lock_);
  sqlite3_stmt* q = nullptr;
  // A failed prepare leaves q null, so the early return has nothing to finalize.
  if (!reader_ ||
      sqlite3_prepare_v2(reader_, "SELECT record FROM events ORDER BY session, sequence", -1, &q, nullptr) != SQLITE_OK)
    return out;
  while (sqlite3_step(q) == SQLITE_ROW)
    out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), std::size_t(sqlite3_column_bytes(q, 0)));
  sqlite3_finalize(q);
  return out;
}

std::int64_t CollectorStore::count() const {
  std::lock_guard<std::mutex> lock(read_lock_);
  sqlite3_stmt* q = nullptr;
  // Stays -1 when there is no reader or the query fails, which keeps a failure distinct from an
  // empty table's 0.
  std::int64_t n = -1;
  if (reader_ && sqlite3_prepare_v2(reader_, "SELECT COUNT(*) FROM events", -1, &q, nullptr) == SQLITE_OK &&
      sqlite3_step(q) == SQLITE_ROW)
    n = sqlite3_column_int64(q, 0);
  sqlite3_finalize(q);
  return n;
}

}  // namespace bl
