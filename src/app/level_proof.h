// One level played by the automatic driver the way a player starts it: a fresh game in its own
// data folder with the car owned and selected and the level open, the taps from the main menu
// through the garage and the mode panel to the level's page (its arrows slide the strip) and the
// level button, and then autopark (app/autopark.h). The proof tests and the level table tool
// (bayline_level_table) share it.
#pragma once
#include <filesystem>
#include <string>

#include "app/autopark.h"

namespace bl {

// The car a level is proved with: of the cars the level's season admits, the one with the
// smallest footprint.
int proof_car_for_level(int level);

struct LevelPlay {
  AutoparkOutcome outcome;
  int car = 0;
  std::string error;  // a tap that could not be made, or the runtime not starting
  bool ok() const { return error.empty() && outcome.parked(); }
};

// Plays level `level` (index) in Normal or Impossible mode with `car` in the data folder
// `folder`, which must exist and be empty.
LevelPlay play_level_from_button(const std::filesystem::path& folder, int level, bool impossible, int car);

class GameRuntime;
// The first half of that on a runtime made but not started: saved progress as a player who owns
// `car` and has opened the level would have it, the start, and the taps up to the level button
// (and one frame). False, with `error` set, when a tap could not be made.
bool start_level_from_button(GameRuntime& runtime, int level, bool impossible, int car, std::string& error);

}  // namespace bl
