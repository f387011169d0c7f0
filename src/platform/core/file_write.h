// Replacing a file so that a reader finds the old one or the new one, never half of either: the
// bytes go to a temporary file beside the target, reach the disk, and are renamed over it.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace bl {

// False, with `why` set ("No space left on device") and the target as it was, when any step
// fails; the temporary file is removed then.
bool write_file_atomically(const std::filesystem::path& target, std::string_view bytes, std::string& why);

// Writes all of `data` to `fd`, retrying short writes and interruptions; false on an error (errno set).
bool write_all(int fd, const char* data, std::size_t size);
// A new or renamed file's directory entry must reach the disk as well, or it may vanish in a power
// cut: fsyncs the folder (quietly does nothing when it cannot be opened).
void sync_folder(const std::filesystem::path& folder);

}  // namespace bl
