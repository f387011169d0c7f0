// Reading a file the game ships (content, fonts) through SDL's file streams, which on a phone
// reach into the app's package as well as the file system; on a desktop they read the file. What
// stands on the file system in the file's place must be a regular file: a FIFO or a device there
// is refused at once, as read_regular_file does (file_read.h), rather than read for ever.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/core/file_read.h"

namespace bl {

// Reads all of `file` into `out` when it is at most `max_bytes`; `why` as read_regular_file says.
FileRead read_asset(const std::filesystem::path& file, std::size_t max_bytes, std::string& out, std::string& why);

}  // namespace bl
