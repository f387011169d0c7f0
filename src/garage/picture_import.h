// Bringing the player's own picture into the game: `bayline --import-picture FILE`, or an image
// file dropped on the window while the garage shows. The file is checked (a regular file of at most
// res::kMaxFileBytes that decodes as a PNG or JPEG picture the game accepts), copied into the data
// folder under the name res reads (a temporary file renamed over the old one, so a reader never
// finds half a picture), and "Decal" is set to 1: the picture is the car's decal. A file that is
// refused changes nothing.
#pragma once
#include <filesystem>
#include <string>

namespace bl {

class Engine;
class PrefStore;

// res's Name in the main scene: the file in the data folder, with its leading separator.
inline constexpr const char* kPictureFileName = "/player-picture";

// The path res reads in `data_folder`.
std::string picture_path(const std::filesystem::path& data_folder);

// Checks and copies `source`, then sets "Decal". `message` says what happened, for the player.
bool import_picture(const std::filesystem::path& source, const std::filesystem::path& data_folder, PrefStore& prefs,
                    std::string& message);

// True while the garage shows (the showroom panel or the customisation screen).
bool garage_showing(const Engine& engine);

// For the window runner, when a file is dropped on the window: while the garage shows, imports it
// into the engine's data folder and store, and loads it into the running scene at once (slot 18 and
// the preview). Otherwise refuses, saying why. `message` is one line for the player or the log.
bool import_dropped_picture(Engine& engine, const std::filesystem::path& source, std::string& message);

}  // namespace bl
