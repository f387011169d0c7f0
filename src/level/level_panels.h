// The panels that come over a running level: the three ways it ends (parked, crashed, time up)
// and the pause panel. A level ends once: the first end panel to show is its end, and what
// happens after it (a crash behind the parked panel, the countdown running out behind the crash
// panel, the lever put to P behind the time-up panel) opens no second panel beside it.
#pragma once

namespace bl {

class Engine;
class Object;

// The end panel showing (level complete, crash, time up), or null.
const Object* end_panel_showing(const Engine& engine);
// True when an end panel other than `panel` shows: `panel` must stay hidden.
bool other_end_panel_showing(const Engine& engine, const Object* panel);
// An end panel or the pause panel shows: the HUD under it takes no input and the car's
// controls read as let go.
bool level_covered(const Engine& engine);

}  // namespace bl
