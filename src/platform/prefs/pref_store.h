// Saved progress: the persistent key/value preference store.
//
// One SQLite file holds every entry. Reads come from an in-memory map loaded at open, so a read
// never touches the disk and never allocates. Every write is committed to the file before it
// returns, and the map changes only after SQLite has accepted the write, so what the game reads is
// always what is on disk.
//
// Durability: the file runs in WAL mode with synchronous=FULL, so each commit is fsync'ed. WAL
// with synchronous=NORMAL already survives a killed process (the commit sits in the OS page cache),
// but not a power cut or a kernel panic, and on a phone a battery pull is an ordinary event.
// Writes come from button presses and level ends, a few per second at most, so the fsync is cheap
// next to losing a purchase.
//
// Writing a value equal to the stored one (same type, same value) is a no-op that skips the disk:
// the game rewrites the same keys at every start of the menu. A player action that changes
// several keys (a purchase, a level's reward and unlock) saves them with set_all, in one
// transaction: all of them or none, with one sync.
//
// A file that is not a database, fails `PRAGMA quick_check` or holds some other schema is renamed
// aside to "<name>.corrupt-YYYYMMDD-HHMMSS" (its -wal, -shm and -journal files follow it, under the
// same new name plus their suffix), a log line says so, and the store starts empty. A WAL file
// found without its database (or beside an empty one) counts as damage too (SQLite alone would
// delete it). A file that can be read but not written (a read-only file, folder or disk, a disk too
// full to open it) is loaded read-only, so the player sees the saved progress, and the log says
// once why nothing new will be kept; the store then runs in memory for this run. A file that
// cannot be opened at all (a folder in the way) is left alone the same way. Nothing is ever deleted.
//
// A write that cannot be kept (the disk is full, the value is larger than kMaxEntryBytes) is
// refused with one log line and the old value stays, in the map and in the file.
//
// Main thread only. Two processes on one file stay consistent on disk but each keeps its own map.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace bl {

enum class PrefKind : int { Int = 0, String = 1 };

// One entry. Only the field of its kind is meaningful; the other holds 0 or "".
struct PrefValue {
  PrefKind kind = PrefKind::Int;
  int int_value = 0;
  std::string string_value;
};

using PrefEntries = std::map<std::string, PrefValue, std::less<>>;

// One write of a set (see set_all).
struct PrefWrite {
  std::string_view key;
  PrefKind kind = PrefKind::Int;
  int int_value = 0;
  std::string_view string_value;

  static PrefWrite of_int(std::string_view key, int value) { return {key, PrefKind::Int, value, {}}; }
  static PrefWrite of_string(std::string_view key, std::string_view value) {
    return {key, PrefKind::String, 0, value};
  }
};

class PrefStore {
 public:
  // Opens (or creates, with its parent folders) the store at `file`. Never returns null: when the
  // file cannot be used the store runs in memory and `persistent()` is false.
  static std::unique_ptr<PrefStore> open(const std::filesystem::path& file);
  // The most an entry (key and text together) may hold; a larger write is refused. Entries are
  // names, flags and numbers, and the whole store is read into memory at every start.
  static constexpr std::size_t kMaxEntryBytes = std::size_t(1) << 20;

  // A store that keeps nothing past its own life; for tests and tools.
  static std::unique_ptr<PrefStore> open_in_memory();

  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // Absent, or held as a string: `def`.
  int get_int(std::string_view key, int def = 0) const;
  // Absent, or held as an integer: empty. The view stays valid until this key is next written or
  // the store is destroyed.
  std::string_view get_string(std::string_view key) const;
  bool has(std::string_view key) const;

  // A key holds one type: writing the other type replaces both value and type. Returns true when
  // the value is stored; false when the write failed (logged), in which case the store still reads
  // what the file holds.
  bool set_int(std::string_view key, int value);
  bool set_string(std::string_view key, std::string_view value);
  // Several writes that land together or not at all, durable when it returns: one player action
  // that changes several keys (a purchase: the coins and the item) must never be half kept. False
  // (logged) when any fails: then none is kept and the map still reads what the file holds. Later
  // writes of the same key win. Unchanged values are skipped; a set with nothing new skips the disk.
  bool set_all(std::span<const PrefWrite> writes);

  // Folds the write-ahead log back into the file and empties it. Every write is on disk already
  // when it returns; this leaves the file whole on its own, so a copy of the file alone (a
  // phone's backup of the app's data, taken while the game sleeps in the background) misses
  // nothing. False (logged) when SQLite could not; an in-memory store has nothing to do.
  bool checkpoint();

  // Every entry, ordered by key (byte order).
  const PrefEntries& entries() const { return entries_; }

  // False when the store lives in memory only (see open()).
  bool persistent() const { return db_ != nullptr; }
  // The file given to open(), or empty for an in-memory store.
  const std::filesystem::path& file() const { return file_; }

 private:
  PrefStore() = default;

  bool changes(std::span<const PrefWrite> writes, std::size_t n) const;
  int commit(std::span<const PrefWrite> writes, bool together);
  int upsert(const PrefWrite& w);
  void apply(const PrefWrite& w);
  void reload_key(std::string_view key);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;  // kept for the store's life: no re-prepare per write
  sqlite3_stmt* select_ = nullptr;  // one key, to re-read it after a failed write
  sqlite3_stmt* begin_ = nullptr;   // the transaction of a set of several writes
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  PrefEntries entries_;
};

}  // namespace bl
