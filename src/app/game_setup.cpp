#include "app/game_setup.h"

namespace bl {

void register_game() {
  static bool done = false;
  if (done) return;
  done = true;
  // Each area's registration goes here, one call per area, in no particular order: they only fill
  // tables and install hooks, and nothing runs until the first scene is built.
}

}  // namespace bl
