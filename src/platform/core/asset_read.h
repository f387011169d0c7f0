// Reading a file the game ships (content, fonts, the default settings) through SDL's file
// streams, which on a phone reach into the app's package as well as the file system; on a
// desktop they read the file. What stands on the file system in the file's place must be a
// regular file: a FIFO or a device there is refused at once, as read_regular_file does
// (file_read.h), rather than read for ever. A file the file system does not hold is looked for in
// the app's package: SDL_RWFromFile, unless a package of its own was set (tests stand one in for a
// phone's, which a desktop has not).
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/core/file_read.h"

struct SDL_RWops;

namespace bl {

// Opens `path` in the app's package, or returns null.
using AssetPackage = SDL_RWops* (*)(const char* path);
// The package from now on; null: SDL's own (SDL_RWFromFile).
void set_asset_package(AssetPackage package);

// Reads all of `file` into `out` when it is at most `max_bytes`; `why` as read_regular_file says.
FileRead read_asset(const std::filesystem::path& file, std::size_t max_bytes, std::string& out, std::string& why);

// `file` can be read as read_asset reads it: a regular file on the file system, or (nothing of
// that name there) a stream SDL opens, such as a file in a phone app's package. Nothing is read.
bool asset_exists(const std::filesystem::path& file);

}  // namespace bl
