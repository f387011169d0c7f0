#include "platform/prefs/pref_store.h"

#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <system_error>

#include "platform/core/log.h"

// Sections:
//   schema and constants
//   small SQLite helpers
//   moving a damaged file aside
//   opening a file: try_open
//   PrefStore: open, reads, writes

namespace bl {
namespace fs = std::filesystem;

namespace {

// ------------------------------------------------------------------------------------------------
// schema and constants
// ------------------------------------------------------------------------------------------------

// Marks the file as ours, so a stray database of some other program is never taken for progress.
constexpr int kApplicationId = 0x426c5066;  // "BlPf"
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 1000;

constexpr const char* kCreateSchema =
    "BEGIN;"
    "CREATE TABLE prefs("
    "  key  TEXT PRIMARY KEY NOT NULL,"
    "  kind INTEGER NOT NULL CHECK(kind IN (0, 1)),"
    "  ival INTEGER,"
    "  sval TEXT"
    ") WITHOUT ROWID;"
    "PRAGMA application_id = 1114394726;"  // kApplicationId
    "PRAGMA user_version = 1;"             // kSchemaVersion
    "COMMIT;";
static_assert(kApplicationId == 1114394726);

constexpr const char* kLoadAll = "SELECT key, kind, ival, sval FROM prefs";
constexpr const char* kSelectOne = "SELECT kind, ival, sval FROM prefs WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, ival, sval) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ival = excluded.ival, sval = excluded.sval";

// ------------------------------------------------------------------------------------------------
// small SQLite helpers
// ------------------------------------------------------------------------------------------------

// A damaged file, as opposed to one we merely cannot reach right now (locked, no permission, I/O).
bool is_damage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string describe(sqlite3* db, int rc) {
  // SQLite says "database or disk is full", or "disk I/O error" when the disk filled while it
  // made a file it needs; the player should read what to do about it.
  const int primary = rc & 0xff;
  const int os_error = db && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY)
                           ? sqlite3_system_errno(db)
                           : 0;
  if (primary == SQLITE_FULL || os_error == ENOSPC || os_error == EDQUOT) return "the disk is full";
  if (os_error == EROFS) return "the disk is mounted read-only";
  if (os_error == EACCES || os_error == EPERM) return "no permission to write there";
  std::string text = sqlite3_errstr(rc);
  if (db) {
    const char* msg = sqlite3_errmsg(db);
    if (msg && text != msg) text.append(": ").append(msg);
  }
  return text;
}

// An empty string_view may carry a null pointer, which SQLite would bind as NULL, not as "". The
// 64-bit length keeps a text past 2 GiB from wrapping to a negative length (read up to a NUL).
int bind_text(sqlite3_stmt* st, int index, std::string_view text) {
  return sqlite3_bind_text64(st, index, text.data() ? text.data() : "", sqlite3_uint64(text.size()), SQLITE_STATIC,
                             SQLITE_UTF8);
}

// Runs a statement that returns no rows and makes it ready to run again.
int step_once(sqlite3_stmt* st) {
  const int rc = sqlite3_step(st);
  sqlite3_reset(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool same_value(const PrefWrite& a, const PrefWrite& b) {
  return a.kind == b.kind && (a.kind == PrefKind::Int ? a.int_value == b.int_value : a.string_value == b.string_value);
}

// For "%.*s": an empty view may hold a null pointer.
const char* printable(std::string_view text) { return text.data() ? text.data() : ""; }

std::string_view column_text(sqlite3_stmt* st, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
  return text ? std::string_view(text, size_t(sqlite3_column_bytes(st, col))) : std::string_view();
}

// First column of the first row of `sql`, as text.
int query_text(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      out.assign(column_text(st, 0));
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      out.clear();
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(st);
  return rc;
}

int query_int(sqlite3* db, const char* sql, long long& out) {
  std::string text;
  const int rc = query_text(db, sql, text);
  if (rc == SQLITE_OK) out = text.empty() ? 0 : std::stoll(text);
  return rc;
}

// One stored row into a value; false (with the reason) when the row does not hold a valid entry.
// Columns from `col`: kind, ival, sval.
bool decode_row(sqlite3_stmt* st, int col, PrefValue& out, const char*& why) {
  const long long kind = sqlite3_column_int64(st, col);
  if (kind == int(PrefKind::Int)) {
    const long long value = sqlite3_column_int64(st, col + 1);
    if (sqlite3_column_type(st, col + 1) != SQLITE_INTEGER || value < INT_MIN || value > INT_MAX) {
      why = "integer entry without a 32-bit value";
      return false;
    }
    out.kind = PrefKind::Int;
    out.int_value = int(value);
    out.string_value.clear();
    return true;
  }
  if (kind == int(PrefKind::String)) {
    if (sqlite3_column_type(st, col + 2) != SQLITE_TEXT) {
      why = "string entry without text";
      return false;
    }
    out.kind = PrefKind::String;
    out.int_value = 0;
    out.string_value.assign(column_text(st, col + 2));
    return true;
  }
  why = "unknown entry type";
  return false;
}

// Closing must not checkpoint a damaged file's WAL into it: the file is to be moved aside as it is.
void close_as_is(sqlite3* db) {
  if (!db) return;
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close(db);
}

// ------------------------------------------------------------------------------------------------
// moving a damaged file aside
// ------------------------------------------------------------------------------------------------

// The files SQLite keeps beside a database. They must travel with it: a new store made at the old
// name would otherwise delete the stale WAL, or replay it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

fs::path with_suffix(const fs::path& file, std::string_view suffix) {
  fs::path result = file;
  result += std::string(suffix);
  return result;
}

std::string local_timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
  return text;
}

bool name_is_free(const fs::path& target) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(target, ec))) return false;
  for (const char* companion : kCompanions)
    if (fs::exists(fs::symlink_status(with_suffix(target, companion), ec))) return false;
  return true;
}

// Renames `file` (and its companions) to "<file>.corrupt-<stamp>", with "-2", "-3"... when that
// name is taken, since rename() would silently replace an earlier damaged file.
std::optional<fs::path> move_aside(const fs::path& file, std::string& error) {
  const std::string base = ".corrupt-" + local_timestamp();
  fs::path target;
  for (int n = 1;; ++n) {
    target = with_suffix(file, n == 1 ? base : base + "-" + std::to_string(n));
    if (name_is_free(target)) break;
    if (n == 1000) {
      error = "no free name beside it";
      return std::nullopt;
    }
  }
  std::error_code ec;
  if (fs::exists(fs::symlink_status(file, ec))) {  // may be absent when only a stray WAL is left
    fs::rename(file, target, ec);
    if (ec) {
      error = ec.message();
      return std::nullopt;
    }
  }
  for (const char* companion : kCompanions) {
    const fs::path from = with_suffix(file, companion);
    if (!fs::exists(fs::symlink_status(from, ec))) continue;
    fs::rename(from, with_suffix(target, companion), ec);
    if (ec) {
      error = "moved the file to " + target.string() + " but not its " + companion + " file: " + ec.message();
      return std::nullopt;
    }
  }
  return target;
}

// SQLite deletes a WAL it finds beside a missing or empty database file, taking it for a leftover.
// Such a WAL may hold every write since the last checkpoint, so it is treated as damage instead.
bool has_stray_wal(const fs::path& file) {
  std::error_code ec;
  const auto main_size = fs::file_size(file, ec);
  if (!ec && main_size > 0) return false;
  const auto wal_size = fs::file_size(with_suffix(file, "-wal"), ec);
  return !ec && wal_size > 0;
}

// Why the folder of `file` takes no writes now, in words a player can act on; empty when it does.
// SQLite often says only "unable to open database file" or "disk I/O error" for these.
std::string folder_refusal(const fs::path& file) {
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (::access(folder.c_str(), W_OK) != 0)
    return errno == EROFS ? "the disk is mounted read-only" : "the data folder cannot be written";
  struct statvfs disk {};
  if (::statvfs(folder.c_str(), &disk) == 0 && disk.f_bavail == 0) return "the disk is full";
  return {};
}

// ------------------------------------------------------------------------------------------------
// opening a file: try_open
// ------------------------------------------------------------------------------------------------

enum class Outcome {
  Ok,        // db and statements ready, entries loaded
  ReadOnly,  // entries loaded, db closed: the file can be read but not written
  Damaged,   // not ours or broken: move it aside
  Unusable,  // cannot be reached now; leave it alone
};

struct Attempt {
  Outcome outcome = Outcome::Ok;
  std::string reason;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  PrefEntries entries;

  Attempt& fail(Outcome why, std::string text) {
    for (sqlite3_stmt* st : {upsert, select, begin, commit, rollback}) sqlite3_finalize(st);
    close_as_is(db);
    upsert = select = begin = commit = rollback = nullptr;
    db = nullptr;
    outcome = why;
    reason = std::move(text);
    return *this;
  }
  Attempt& fail(int rc, const char* step) {
    return fail(is_damage(rc) ? Outcome::Damaged : Outcome::Unusable, std::string(step) + ": " + describe(db, rc));
  }
};

// Reads every row. Invalid rows are skipped with a warning and left in the file untouched, so one
// odd row does not cost the player the rest of the progress.
int load_entries(sqlite3* db, const fs::path& file, PrefEntries& entries) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, kLoadAll, -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const std::string_view key = column_text(st, 0);
    PrefValue value;
    const char* why = "";
    if (decode_row(st, 1, value, why))
      entries.insert_or_assign(std::string(key), std::move(value));
    else
      log_warn("saved progress: %s: ignoring entry \"%.*s\" (%s)", file.c_str(), int(key.size()), printable(key), why);
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// How a file is opened. A file that cannot be written (a read-only disk or folder, a full disk) is
// still read, so the player sees the progress it holds: read-only first, and immutable when even
// that fails (SQLite cannot make the shared-memory file it wants beside a WAL-mode database), which
// is exact as long as no WAL holds writes the file does not.
enum class Access { ReadWrite, ReadOnly, Immutable };

// "file:" URI of a path, with the characters that mean something in a URI escaped.
std::string file_uri(const fs::path& file, Access access) {
  std::string uri = "file:";
  for (const unsigned char c : file.string()) {
    if (std::isalnum(c) || std::strchr("/._-~", c)) {
      uri += char(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", unsigned(c));
      uri += hex;
    }
  }
  if (access == Access::ReadOnly) uri += "?mode=ro";
  if (access == Access::Immutable) uri += "?immutable=1";
  return uri;
}

Attempt try_open(const fs::path& file, Access access = Access::ReadWrite) {
  Attempt a;
  if (has_stray_wal(file)) return a.fail(Outcome::Damaged, "a WAL file without its database");
  const int flags = access == Access::ReadWrite ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
  int rc = sqlite3_open_v2(file_uri(file, access).c_str(), &a.db, flags | SQLITE_OPEN_URI, nullptr);
  if (rc != SQLITE_OK) return a.fail(rc, "open");
  sqlite3_extended_result_codes(a.db, 1);
  sqlite3_busy_timeout(a.db, kBusyTimeoutMs);

  std::string check;
  if ((rc = query_text(a.db, "PRAGMA quick_check", check)) != SQLITE_OK) return a.fail(rc, "check");
  if (check != "ok") return a.fail(Outcome::Damaged, "quick_check: " + check);

  long long app_id = 0, version = 0, objects = 0;
  if ((rc = query_int(a.db, "PRAGMA application_id", app_id)) != SQLITE_OK ||
      (rc = query_int(a.db, "PRAGMA user_version", version)) != SQLITE_OK ||
      (rc = query_int(a.db, "SELECT count(*) FROM sqlite_master", objects)) != SQLITE_OK)
    return a.fail(rc, "read header");
  // An empty file is a new database to SQLite, and to us: there is nothing in it to keep.
  const bool fresh = app_id == 0 && version == 0 && objects == 0;
  if (!fresh && app_id != kApplicationId)
    return a.fail(Outcome::Damaged, "not a saved-progress file (application_id " + std::to_string(app_id) + ")");
  if (!fresh && version != kSchemaVersion)
    return a.fail(Outcome::Damaged, "unknown layout version " + std::to_string(version));

  if (!fresh && (rc = load_entries(a.db, file, a.entries)) != SQLITE_OK) {
    // The header says ours, so a statement that does not fit the table means a broken layout.
    if ((rc & 0xff) == SQLITE_ERROR) return a.fail(Outcome::Damaged, "wrong layout: " + describe(a.db, rc));
    return a.fail(rc, "load");
  }

  if (access != Access::ReadWrite || sqlite3_db_readonly(a.db, "main") == 1) {
    PrefEntries loaded = std::move(a.entries);
    a.fail(Outcome::ReadOnly, "the file is read-only");
    a.entries = std::move(loaded);
    return a;
  }

  std::string mode;
  if ((rc = query_text(a.db, "PRAGMA journal_mode = WAL", mode)) != SQLITE_OK) return a.fail(rc, "journal mode");
  // Without WAL (a file system without shared memory) the rollback journal with FULL sync is
  // just as durable, only slower; carry on.
  if (mode != "wal")
    log_warn("saved progress: %s: WAL not available, using journal mode %s", file.c_str(), mode.c_str());
  if ((rc = sqlite3_exec(a.db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr)) != SQLITE_OK)
    return a.fail(rc, "synchronous");
  if (fresh && (rc = sqlite3_exec(a.db, kCreateSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) {
    sqlite3_exec(a.db, "ROLLBACK", nullptr, nullptr, nullptr);
    return a.fail(rc, "create");
  }

  const std::pair<const char*, sqlite3_stmt**> statements[] = {
      {kUpsert, &a.upsert}, {kSelectOne, &a.select},     {"BEGIN IMMEDIATE", &a.begin},
      {"COMMIT", &a.commit}, {"ROLLBACK", &a.rollback},
  };
  for (const auto& [sql, st] : statements)
    if ((rc = sqlite3_prepare_v3(a.db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr)) != SQLITE_OK) break;
  if (rc != SQLITE_OK) {
    if ((rc & 0xff) == SQLITE_ERROR) return a.fail(Outcome::Damaged, "wrong layout: " + describe(a.db, rc));
    return a.fail(rc, "prepare");
  }
  return a;
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// PrefStore: open
// ------------------------------------------------------------------------------------------------

std::unique_ptr<PrefStore> PrefStore::open_in_memory() { return std::unique_ptr<PrefStore>(new PrefStore); }

std::unique_ptr<PrefStore> PrefStore::open(const fs::path& file) {
  std::unique_ptr<PrefStore> store(new PrefStore);
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (ec) {
    log_error("saved progress: cannot create the folder of %s (%s); progress made in this run will not be kept",
              file.c_str(), ec.message().c_str());
    return store;
  }

  Attempt a = try_open(file);
  if (a.outcome == Outcome::Damaged) {
    const std::string damage = a.reason;
    std::string error;
    const std::optional<fs::path> moved = move_aside(file, error);
    if (!moved) {
      log_error(
          "saved progress: %s is damaged (%s) and could not be moved aside (%s); it is left as it is and "
          "progress made in this run will not be kept",
          file.c_str(), damage.c_str(), error.c_str());
      return store;
    }
    a = try_open(file);
    if (a.outcome == Outcome::Ok)
      log_warn("saved progress: %s was damaged (%s); moved it to %s and started from an empty store", file.c_str(),
               damage.c_str(), moved->c_str());
    else
      log_error(
          "saved progress: %s was damaged (%s) and moved to %s; a new store could not be made there (%s); "
          "progress made in this run will not be kept",
          file.c_str(), damage.c_str(), moved->c_str(), a.reason.c_str());
  } else if (a.outcome == Outcome::Unusable && fs::is_regular_file(file, ec)) {
    // Cannot be written (a read-only disk or folder, a full disk, a lock): show what it holds.
    std::string why = folder_refusal(file);
    if (why.empty()) why = a.reason;
    a = try_open(file, Access::ReadOnly);
    if (a.outcome != Outcome::ReadOnly && !(fs::file_size(with_suffix(file, "-wal"), ec) > 0 && !ec))
      a = try_open(file, Access::Immutable);
    if (a.outcome == Outcome::ReadOnly)
      log_error(
          "saved progress: %s cannot be written (%s); its %zu entries are shown, but nothing new will be kept "
          "in this run",
          file.c_str(), why.c_str(), a.entries.size());
    else
      log_error(
          "saved progress: cannot open %s (%s); the file is left as it is and progress made in this run will "
          "not be kept",
          file.c_str(), why.c_str());
  } else if (a.outcome == Outcome::Unusable) {
    const std::string refusal = folder_refusal(file);
    log_error(
        "saved progress: cannot open %s (%s); the file is left as it is and progress made in this run will "
        "not be kept",
        file.c_str(), refusal.empty() ? a.reason.c_str() : refusal.c_str());
  } else if (a.outcome == Outcome::ReadOnly) {
    log_error(
        "saved progress: %s is read-only; its %zu entries are shown, but nothing new will be kept in this run",
        file.c_str(), a.entries.size());
  }

  if (a.outcome == Outcome::Ok || a.outcome == Outcome::ReadOnly) store->entries_ = std::move(a.entries);
  if (a.outcome == Outcome::Ok) {
    store->file_ = file;
    store->db_ = a.db;
    store->upsert_ = a.upsert;
    store->select_ = a.select;
    store->begin_ = a.begin;
    store->commit_ = a.commit;
    store->rollback_ = a.rollback;
  }
  return store;
}

PrefStore::~PrefStore() {
  for (sqlite3_stmt* st : {upsert_, select_, begin_, commit_, rollback_}) sqlite3_finalize(st);
  if (db_) sqlite3_close(db_);
}

bool PrefStore::checkpoint() {
  if (!db_) return true;
  int log_frames = 0, moved = 0;
  const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &log_frames, &moved);
  if (rc == SQLITE_OK) return true;
  log_warn("saved progress: %s: the write-ahead log could not be folded into the file (%s); every write is still kept",
           file_.c_str(), sqlite3_errmsg(db_));
  return false;
}

// ------------------------------------------------------------------------------------------------
// PrefStore: reads
// ------------------------------------------------------------------------------------------------

int PrefStore::get_int(std::string_view key, int def) const {
  const auto it = entries_.find(key);
  return it != entries_.end() && it->second.kind == PrefKind::Int ? it->second.int_value : def;
}

std::string_view PrefStore::get_string(std::string_view key) const {
  const auto it = entries_.find(key);
  return it != entries_.end() && it->second.kind == PrefKind::String ? std::string_view(it->second.string_value)
                                                                     : std::string_view();
}

bool PrefStore::has(std::string_view key) const { return entries_.find(key) != entries_.end(); }

// ------------------------------------------------------------------------------------------------
// PrefStore: writes
// ------------------------------------------------------------------------------------------------

bool PrefStore::set_int(std::string_view key, int value) {
  const PrefWrite write = PrefWrite::of_int(key, value);
  return set_all({&write, 1});
}

bool PrefStore::set_string(std::string_view key, std::string_view value) {
  const PrefWrite write = PrefWrite::of_string(key, value);
  return set_all({&write, 1});
}

// Whether writes[n] changes what its key reads at that point of the set: after the set's own
// earlier writes of the key, or else what the map holds.
bool PrefStore::changes(std::span<const PrefWrite> writes, std::size_t n) const {
  const PrefWrite& w = writes[n];
  for (std::size_t k = n; k-- > 0;)
    if (writes[k].key == w.key) return !same_value(writes[k], w);
  const auto it = entries_.find(w.key);
  if (it == entries_.end()) return true;
  const PrefWrite held{w.key, it->second.kind, it->second.int_value, it->second.string_value};
  return !same_value(held, w);
}

// Commits the changed writes of a set, then mirrors them in the map. A set with nothing new skips
// the disk: the game rewrites the same keys at every menu start.
bool PrefStore::set_all(std::span<const PrefWrite> writes) {
  for (const PrefWrite& w : writes) {
    const std::size_t bytes = w.key.size() + w.string_value.size();
    if (bytes <= kMaxEntryBytes) continue;
    log_error("saved progress: refused to save \"%.*s\": %zu bytes, more than the %zu an entry may hold; %s",
              int(std::min<std::size_t>(w.key.size(), 200)), printable(w.key), bytes, kMaxEntryBytes,
              writes.size() > 1 ? "nothing of the set is kept" : "the stored value is kept");
    return false;
  }
  std::size_t changed = 0;
  for (std::size_t n = 0; n < writes.size(); ++n) changed += changes(writes, n);
  if (changed == 0) return true;

  if (db_) {
    const int rc = commit(writes, changed > 1);
    if (rc != SQLITE_OK) {
      std::string keys;
      for (std::size_t n = 0; n < writes.size(); ++n) {
        const std::string_view key = writes[n].key;
        if (std::any_of(writes.begin(), writes.begin() + std::ptrdiff_t(n), [&](const PrefWrite& e) { return e.key == key; }))
          continue;
        if (!keys.empty()) keys += ", ";
        keys.append("\"").append(key.substr(0, 200)).append("\"");
      }
      log_error("saved progress: could not save %s to %s (%s)%s", keys.c_str(), file_.c_str(), describe(db_, rc).c_str(),
                writes.size() > 1 ? "; none of them is kept" : "");
      for (const PrefWrite& w : writes) reload_key(w.key);
      return false;
    }
  }
  for (const PrefWrite& w : writes) apply(w);
  return true;
}

// The changed writes in one transaction (several) or as one statement (a single one, which SQLite
// commits on its own). Either way one commit, so one sync of the file.
int PrefStore::commit(std::span<const PrefWrite> writes, bool together) {
  int rc = together ? step_once(begin_) : SQLITE_OK;
  for (std::size_t n = 0; n < writes.size() && rc == SQLITE_OK; ++n)
    if (changes(writes, n)) rc = upsert(writes[n]);
  if (rc == SQLITE_OK && together) rc = step_once(commit_);
  // SQLite rolls some failures back on its own; whatever is left open goes too.
  if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) step_once(rollback_);
  return rc;
}

int PrefStore::upsert(const PrefWrite& w) {
  int rc = bind_text(upsert_, 1, w.key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, int(w.kind));
  if (rc == SQLITE_OK) rc = w.kind == PrefKind::Int ? sqlite3_bind_int(upsert_, 3, w.int_value) : sqlite3_bind_null(upsert_, 3);
  if (rc == SQLITE_OK)
    rc = w.kind == PrefKind::String ? bind_text(upsert_, 4, w.string_value) : sqlite3_bind_null(upsert_, 4);
  // A bind that failed (a value too big for SQLite) must not run: it would store NULL in its place.
  if (rc == SQLITE_OK) rc = step_once(upsert_);
  sqlite3_clear_bindings(upsert_);  // the bound texts belong to the caller
  return rc;
}

void PrefStore::apply(const PrefWrite& w) {
  auto it = entries_.find(w.key);
  if (it == entries_.end()) it = entries_.emplace(std::string(w.key), PrefValue{}).first;
  it->second.kind = w.kind;
  it->second.int_value = w.kind == PrefKind::Int ? w.int_value : 0;
  it->second.string_value.assign(w.kind == PrefKind::String ? w.string_value : std::string_view());
}

// After a failed write: take the key's value from the file, whatever SQLite kept of the attempt.
void PrefStore::reload_key(std::string_view key) {
  bind_text(select_, 1, key);
  const int rc = sqlite3_step(select_);
  PrefValue value;
  const char* why = "";
  if (rc == SQLITE_ROW && decode_row(select_, 0, value, why)) {
    entries_.insert_or_assign(std::string(key), std::move(value));
  } else if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
    // Absent, or a row we would not have loaded at open either.
    if (auto it = entries_.find(key); it != entries_.end()) entries_.erase(it);
  } else {
    log_error("saved progress: could not re-read \"%.*s\" after the failed save (%s); keeping the value read before",
              int(key.size()), printable(key), describe(db_, rc).c_str());
  }
  sqlite3_reset(select_);
  sqlite3_clear_bindings(select_);
}

}  // namespace bl
