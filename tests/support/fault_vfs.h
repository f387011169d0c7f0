// A small file system for the saved-progress tests: a SQLite VFS that passes everything to the
// real one, counts the writes and syncs the store makes, and can fail the n-th write (or every
// write past a byte budget, as on a nearly full disk) with SQLITE_FULL, as a full disk does. While a FaultVfs lives it is
// SQLite's default, so a store opened with PrefStore::open uses it without knowing.
#pragma once
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>

namespace bl::test {

class FaultVfs {
 public:
  FaultVfs() {
    base_ = sqlite3_vfs_find(nullptr);
    if (!base_ || current_) std::abort();  // one at a time: it is SQLite's default while it lives
    current_ = this;
    vfs_ = *base_;
    vfs_.szOsFile = int(sizeof(File)) + base_->szOsFile;
    vfs_.zName = "bayline-fault";
    vfs_.pNext = nullptr;
    vfs_.xOpen = &open;
    if (sqlite3_vfs_register(&vfs_, 1) != SQLITE_OK) std::abort();
  }
  ~FaultVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(base_, 1);
    current_ = nullptr;
  }
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  // Counts from now on; the n-th write from now (counting from 1) fails, the others go through.
  void reset_counts() { writes = syncs = 0; }
  void fail_write(long n) {
    reset_counts();
    fail_at_ = n;
  }
  // Writes that would take the files past `bytes` written from now on fail; 0 lifts the limit.
  void limit_bytes(long long bytes) {
    budget_ = bytes;
    used_ = 0;
  }
  void heal() {
    fail_at_ = 0;
    budget_ = 0;
  }

  long writes = 0;  // xWrite calls since reset_counts()
  long syncs = 0;   // xSync calls since reset_counts()
  long failed = 0;  // writes refused so far

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
  };

  static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
    FaultVfs& self = *current_;
    File* f = reinterpret_cast<File*>(file);
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    f->base.pMethods = nullptr;
    const int rc = self.base_->xOpen(self.base_, name, f->real, flags, out_flags);
    if (rc == SQLITE_OK && f->real->pMethods) {
      if (!self.methods_ready_) {
        self.methods_ = *f->real->pMethods;
        self.methods_.xClose = &close;
        self.methods_.xRead = &read;
        self.methods_.xWrite = &write;
        self.methods_.xTruncate = &truncate;
        self.methods_.xSync = &sync;
        self.methods_.xFileSize = &file_size;
        self.methods_.xLock = &lock;
        self.methods_.xUnlock = &unlock;
        self.methods_.xCheckReservedLock = &check_reserved;
        self.methods_.xFileControl = &file_control;
        self.methods_.xSectorSize = &sector_size;
        self.methods_.xDeviceCharacteristics = &device;
        self.methods_.xShmMap = &shm_map;
        self.methods_.xShmLock = &shm_lock;
        self.methods_.xShmBarrier = &shm_barrier;
        self.methods_.xShmUnmap = &shm_unmap;
        self.methods_.xFetch = &fetch;
        self.methods_.xUnfetch = &unfetch;
        self.methods_ready_ = true;
      }
      f->base.pMethods = &self.methods_;
    }
    (void)vfs;
    return rc;
  }

  static int close(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
  static int read(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    return real(f)->pMethods->xRead(real(f), buf, n, at);
  }
  static int write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    FaultVfs& self = *current_;
    ++self.writes;
    const bool nth = self.writes == self.fail_at_;
    const bool over = self.budget_ > 0 && self.used_ + n > self.budget_;
    if (nth || over) {
      ++self.failed;
      return SQLITE_FULL;
    }
    self.used_ += n;
    return real(f)->pMethods->xWrite(real(f), buf, n, at);
  }
  static int truncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
  static int sync(sqlite3_file* f, int flags) {
    ++current_->syncs;
    return real(f)->pMethods->xSync(real(f), flags);
  }
  static int file_size(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
  static int lock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
  static int unlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
  static int check_reserved(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
  static int file_control(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
  }
  static int sector_size(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
  static int device(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
  static int shm_map(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
  }
  static int shm_lock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
  }
  static void shm_barrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
  static int shm_unmap(sqlite3_file* f, int remove) { return real(f)->pMethods->xShmUnmap(real(f), remove); }
  static int fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    return real(f)->pMethods->xFetch(real(f), at, n, out);
  }
  static int unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return real(f)->pMethods->xUnfetch(real(f), at, p); }

  static inline FaultVfs* current_ = nullptr;
  sqlite3_vfs* base_ = nullptr;
  sqlite3_vfs vfs_{};
  sqlite3_io_methods methods_{};
  bool methods_ready_ = false;
  long fail_at_ = 0;
  long long budget_ = 0;
  long long used_ = 0;
};

}  // namespace bl::test
