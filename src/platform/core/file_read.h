// Reading a small file that someone else may have put in the data folder. Only a regular file is
// read: a FIFO, a device (/dev/zero) or a folder in its place is refused at once instead of
// blocking start-up or reading forever, and a file larger than the limit is refused unread.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace bl {

enum class FileRead { Ok, Missing, NotRegular, TooLarge, Failed };

// Reads all of `file` into `out` when it is a regular file of at most `max_bytes`. `why` gets a
// short reason for anything but Ok and Missing ("a FIFO, not a regular file", "Permission denied").
FileRead read_regular_file(const std::filesystem::path& file, std::size_t max_bytes, std::string& out,
                           std::string& why);

// Opens `file` with `flags` (O_RDONLY, or O_WRONLY | O_APPEND | O_CREAT, mode 0644) only when it is,
// or is made as, a regular file; a FIFO in its place never blocks. Returns a blocking descriptor, or
// -1 with `why` set as above and errno kept (ENOENT: there is no such file).
int open_regular_file(const std::filesystem::path& file, int flags, std::string& why);

// "a FIFO", "a folder", "a character device"...: what a stat mode that is not a regular file is.
const char* file_kind_words(unsigned mode);

// "16 MiB", "64 KiB", "100 bytes": a size limit as a message names it.
std::string size_words(std::size_t bytes);

}  // namespace bl
