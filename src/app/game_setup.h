// The one place where the game's areas register what they add to the engine: their public
// operations (the table buttons and scripts share), their hooks into the vehicle package, and their
// extra script commands. Every runtime calls register_game() and install_game_hooks() before its
// first scene is built.
#pragma once

namespace bl {

// Runs every area's registration (operations, script commands) once per process; later calls do
// nothing.
void register_game();

// The game's hooks into the parts that know nothing of it: the car controller's input step and
// crash hook, the gear lever's park action, the click of every button. They are process-wide, and
// anything else in the process (a tool, a test of the vehicle package alone) may clear or replace
// them between runs, so every runtime installs them afresh when it is made; the last runtime to
// go removes them, so no game code is called from a run that has ended.
void install_game_hooks();
void remove_game_hooks();

}  // namespace bl
