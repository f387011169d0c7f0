/*
 * Opens files without blocking and checks their type on the descriptor already open, so the file
 * examined is the very one then used, even if the path is replaced meanwhile. One route hands the
 * caller a descriptor; the other reads the whole content within a byte limit and closes the
 * descriptor on each way out. Both put the reason for a refusal in a caller's string, which is
 * cleared first.
 */
#include "platform/core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bl {

namespace {

const char* kind_of(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

}  // namespace

const char* file_kind_words(unsigned mode) { return kind_of(mode_t(mode)); }

int open_regular_file(const std::filesystem::path& file, int flags, std::string& why) {
  why.clear();
  // O_NONBLOCK: opening a FIFO waits for its other end otherwise (and for writing fails with ENXIO
  // when there is none, which is what we want).
  const int fd = ::open(file.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    const int err = errno;
    // EISDIR comes from opening a folder for writing; a read-only open of a folder succeeds and is
    // refused by the S_ISREG test below.
    why = err == ENXIO ? "a FIFO, not a regular file" : err == EISDIR ? "a folder, not a regular file" : std::strerror(err);
    // Building the text may change errno, so the saved value is put back for the caller.
    errno = err;
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = std::string(kind_of(st.st_mode)) + ", not a regular file";
    ::close(fd);
    // Set after close, which may itself change errno.
    errno = EINVAL;
    return -1;
  }
  const int status = ::fcntl(fd, F_GETFL);
  // Only the open had to be non-blocking; the other status flags, such as O_APPEND, are kept.
  if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  return fd;
}

std::string size_words(std::size_t bytes) {
  constexpr std::size_t kMiB = std::size_t(1) << 20;
  // A larger unit is used only when it divides exactly: 2048 gives "2 KiB", but 1536 leaves 512
  // over and stays "1536 bytes".
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
  return std::to_string(bytes) + " bytes";
}

FileRead read_regular_file(const std::filesystem::path& file, std::size_t max_bytes, std::string& out,
                           std::string& why) {
  out.clear();
  why.clear();
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer that never comes.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return FileRead::Missing;
    why = std::strerror(errno);
    return FileRead::Failed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    why = std::strerror(errno);
    ::close(fd);
    return FileRead::Failed;
  }
  if (!S_ISREG(st.st_mode)) {
    why = std::string(kind_of(st.st_mode)) + ", not a regular file";
    ::close(fd);
    return FileRead::NotRegular;
  }
  // Tested before the reserve, so an oversized file costs no memory.
  if (std::size_t(st.st_size) > max_bytes) {
    why = std::to_string(st.st_size) + " bytes, more than the " + std::to_string(max_bytes) + " allowed";
    ::close(fd);
    return FileRead::TooLarge;
  }
  // The size is only a hint for the allocation; the loop runs until read returns 0.
  out.reserve(std::size_t(st.st_size));
  char buf[16384];
  while (true) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::strerror(errno);
      ::close(fd);
      out.clear();
      return FileRead::Failed;
    }
    if (n == 0) break;
    // The file may grow while it is read; the limit still holds.
    if (out.size() + std::size_t(n) > max_bytes) {
      why = "grew past the " + std::to_string(max_bytes) + " bytes allowed while it was read";
      ::close(fd);
      out.clear();
      return FileRead::TooLarge;
    }
    out.append(buf, std::size_t(n));
  }
  ::close(fd);
  return FileRead::Ok;
}

}  // namespace bl
