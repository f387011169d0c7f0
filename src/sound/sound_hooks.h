// Installs the game's sound into the parts that know nothing of it: a click for every button press,
// and the operations the sound controls bind to.
#pragma once

namespace bl {

void install_sound_hooks();

}  // namespace bl
