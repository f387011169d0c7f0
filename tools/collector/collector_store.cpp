/*
 * Keeps signed batches of event lines in an SQLite table, one row per session and sequence number.
 * A batch passes through the signature check, then the parsing of every line, and only then a
 * single write transaction, so a refused batch leaves no rows behind. The constructor leaves the
 * database handle null when opening or creating the table fails, and the other methods test that
 * handle before using it.
 */
#include "collector/collector_store.h"

#include <sqlite3.h>

#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/analytics/hmac_sha256.h"

namespace bl {
using nlohmann::json;

CollectorStore::CollectorStore(const std::filesystem::path& db, std::string secret) : secret_(std::move(secret)) {
  if (sqlite3_open(db.c_str(), &db_) != SQLITE_OK) {
    // The message belongs to the handle, so it is copied before the close. SQLite usually gives a
    // handle even when opening fails, and it still has to be closed.
    error_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  // Waits up to two seconds for another connection's lock before a statement fails as busy.
  sqlite3_busy_timeout(db_, 2000);
  char* msg = nullptr;
  const char* schema =
      "PRAGMA journal_mode=WAL;"
      "CREATE TABLE IF NOT EXISTS events(session TEXT NOT NULL, sequence INTEGER NOT NULL, record TEXT NOT NULL,"
      " received TEXT NOT NULL, PRIMARY KEY(session, sequence));";
  if (sqlite3_exec(db_, schema, nullptr, nullptr, &msg) != SQLITE_OK) {
    error_ = msg ? msg : "cannot create the events table";
    sqlite3_free(msg);
    sqlite3_close(db_);
    db_ = nullptr;
  }
}

CollectorStore::~CollectorStore() {
  if (db_) sqlite3_close(db_);
}

namespace {

// The text is a view into the batch body, so a Line must not outlive it; the session is a copy
// because the parsed JSON is gone after each line.
struct Line {
  std::string_view text;
  std::string session;
  std::uint64_t sequence;
};

std::string now_utc() {
  const std::time_t t = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return buf;
}

}  // namespace

BatchResult CollectorStore::receive(std::string_view body, std::string_view signature_header) {
  BatchResult r;
  constexpr std::string_view kPrefix = "sha256=";
  // The signature covers the raw body, so it is checked before parsing. A header shorter than the
  // prefix fails the first comparison, and the second substr is then never reached.
  if (signature_header.substr(0, kPrefix.size()) != kPrefix ||
      !signatures_equal(signature_header.substr(kPrefix.size()), hmac_sha256_hex(secret_, body))) {
    r.status = 401;
    r.message = "the batch's signature does not match";
    return r;
  }
  std::vector<Line> lines;
  std::size_t pos = 0;
  int number = 0;
  while (pos < body.size()) {
    ++number;
    std::size_t end = body.find('\n', pos);
    if (end == std::string_view::npos) end = body.size();
    const std::string_view text = body.substr(pos, end - pos);
    pos = end + 1;
    if (text.empty()) continue;
    // With exceptions off, malformed JSON comes back as a discarded value, which fails the
    // is_object test below.
    const json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (!j.is_object() || !j.contains("session") || !j["session"].is_string() || !j.contains("sequence") ||
        !j["sequence"].is_number_unsigned()) {
      r.status = 400;
      r.message = "line " + std::to_string(number) + " is not an event record";
      return r;
    }
    lines.push_back({text, j["session"].get<std::string>(), j["sequence"].get<std::uint64_t>()});
  }
  if (!db_) {
    r.status = 500;
    r.message = "no database";
    return r;
  }
  sqlite3_stmt* insert = nullptr;
  // IMMEDIATE takes the write lock at the start, not at the first insert.
  bool good = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db_, "INSERT OR IGNORE INTO events(session, sequence, record, received) VALUES(?,?,?,?)",
                                 -1, &insert, nullptr) == SQLITE_OK;
  const std::string received = now_utc();
  for (const Line& l : lines) {
    if (!good) break;
    // A statement that has been stepped must be reset before it can be bound again.
    sqlite3_reset(insert);
    sqlite3_bind_text(insert, 1, l.session.data(), int(l.session.size()), SQLITE_TRANSIENT);
    // SQLite integers are signed 64-bit: a sequence past that range is kept by its bit pattern.
    sqlite3_bind_int64(insert, 2, static_cast<sqlite3_int64>(l.sequence));
    sqlite3_bind_text(insert, 3, l.text.data(), int(l.text.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 4, received.data(), int(received.size()), SQLITE_TRANSIENT);
    // An ignored insert also ends in SQLITE_DONE, so the change count tells them apart: 1 for a
    // new row, 0 for a key already present, even one from earlier in this batch.
    if (sqlite3_step(insert) != SQLITE_DONE) good = false;
    else if (sqlite3_changes(db_) == 1) ++r.stored;
    else ++r.duplicates;
  }
  sqlite3_finalize(insert);
  if (!good || sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    const std::string why = sqlite3_errmsg(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    // Replaces the whole result, since the rows counted so far are rolled back.
    r = BatchResult{500, "the database refused the batch: " + why, 0, 0};
    return r;
  }
  r.message = "stored " + std::to_string(r.stored) + ", duplicates " + std::to_string(r.duplicates);
  return r;
}

std::vector<std::string> CollectorStore::records() const {
  std::vector<std::string> out;
  sqlite3_stmt* q = nullptr;
  if (!db_ || sqlite3_prepare_v2(db_, "SELECT record FROM events ORDER BY session, sequence", -1, &q, nullptr) != SQLITE_OK)
    return out;
  while (sqlite3_step(q) == SQLITE_ROW)
    out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), std::size_t(sqlite3_column_bytes(q, 0)));
  sqlite3_finalize(q);
  return out;
}

std::int64_t CollectorStore::count() const {
  sqlite3_stmt* q = nullptr;
  // Stays -1 when there is no database or the query fails, which sets that apart from an empty
  // table's 0.
  std::int64_t n = -1;
  if (db_ && sqlite3_prepare_v2(db_, "SELECT COUNT(*) FROM events", -1, &q, nullptr) == SQLITE_OK &&
      sqlite3_step(q) == SQLITE_ROW)
    n = sqlite3_column_int64(q, 0);
  sqlite3_finalize(q);
  return n;
}

}  // namespace bl
