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

}  // namespace bl
