// The one place where the game's areas register what they add to the engine: their public
// operations (the table buttons and scripts share), their hooks into the vehicle package, and their
// extra script commands. Every runtime calls register_game() before its first scene is built.
#pragma once

namespace bl {

// Runs every area's registration once per process; later calls only put the game's hooks into
// the vehicle package back (each is one pointer, which a test of the bare vehicle package clears).
void register_game();

}  // namespace bl
