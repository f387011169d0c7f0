// bayline_level_table: every level in both modes played by the automatic driver from the level
// button (app/level_proof.h), one row each: the car, how long it took after the intro against the
// level's time, the stars, the metres driven and the gear changes. Exit status 1 when any level
// did not park.
//
//   bayline_level_table [--levels A-B]     levels are numbered from 1 as on the level pages
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/game_setup.h"
#include "app/level_proof.h"
#include "platform/core/log.h"
#include "scenes/content.h"

int main(int argc, char** argv) {
  using namespace bl;
  int first = 1, last = int(game_content().levels.size());
  if (argc == 3 && std::strcmp(argv[1], "--levels") == 0 && std::sscanf(argv[2], "%d-%d", &first, &last) == 2) {
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: bayline_level_table [--levels A-B]\n");
    return 2;
  }
  register_game();
  log_set_quiet(true);
  const std::filesystem::path base = std::filesystem::temp_directory_path() / ("bayline-level-table-" + std::to_string(::getpid()));
  std::printf("%-5s %-16s %-10s %-10s %9s %7s %5s %8s %5s  %s\n", "level", "name", "mode", "car", "time s", "limit", "stars",
              "path m", "gears", "result");
  int failed = 0;
  for (int k = first - 1; k < last && k < int(game_content().levels.size()); ++k) {
    for (const bool impossible : {false, true}) {
      const std::filesystem::path folder = base / (std::to_string(k) + (impossible ? "i" : "n"));
      std::filesystem::create_directories(folder);
      const int car = proof_car_for_level(k);
      const LevelPlay play = play_level_from_button(folder, k, impossible, car);
      const AutoparkOutcome& o = play.outcome;
      const LevelDef& def = game_content().levels[std::size_t(k)];
      // Normal: two stars need the car parked within 0.68 of the level's time; Impossible: the
      // countdown is the level's time.
      const float limit = impossible ? float(def.stage_time) : 0.68f * float(def.stage_time);
      const bool ok = play.ok() && o.clock <= limit && (impossible || o.stars >= 2);
      failed += !ok;
      std::printf("%-5d %-16s %-10s %-10s %9.1f %7.1f %5d %8.1f %5d  %s\n", k + 1, def.name.c_str(),
                  impossible ? "Impossible" : "Normal", game_content().cars[std::size_t(car)].name.c_str(), double(o.clock),
                  double(limit), o.stars, double(o.driven), o.gear_changes,
                  ok ? "ok" : (play.error.empty() ? describe(o) : play.error).c_str());
      std::fflush(stdout);
    }
  }
  std::filesystem::remove_all(base);
  std::printf("%d of %d runs parked in time\n", (last - first + 1) * 2 - failed, (last - first + 1) * 2);
  return failed ? 1 : 0;
}
