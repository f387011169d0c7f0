/*
 * Moves bytes to disk over plain POSIX descriptors. A replacement is written and fsynced under a
 * temporary name before the rename, since a power cut could otherwise leave the target's name on
 * data that never landed.
 */
#include "platform/core/file_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bl {

bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= std::size_t(n);
  }
  return true;
}

void sync_folder(const std::filesystem::path& folder) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

bool write_file_atomically(const std::filesystem::path& target, std::string_view bytes, std::string& why) {
  namespace fs = std::filesystem;
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  // Same folder, because rename cannot cross filesystems; the process id keeps two processes
  // apart: save.dat in process 42 goes through .save.dat.tmp-42.
  const fs::path temp = folder / ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()));
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  const bool written = write_all(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  // close may change errno, so the write or fsync error is kept for the message below.
  const int saved_errno = errno;
  ::close(fd);
  if (!written || ::rename(temp.c_str(), target.c_str()) != 0) {
    why = std::strerror(written ? errno : saved_errno);
    ::unlink(temp.c_str());
    return false;
  }
  sync_folder(folder);  // the rename itself must reach the disk too
  return true;
}

}  // namespace bl
