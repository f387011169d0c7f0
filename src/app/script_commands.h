// The built-in script commands and dump sections.
//
//   frames N                       run N frames (0 to 10,000,000)
//   seconds S                      run frames until S more seconds of game time have passed; an
//                                  error while the time scale is 0, since game time stands still
//   press PATH                     tap the Button on an active object
//   call Component.Operation [ARG] run a public operation on the scene's instance of Component
//   pref-int KEY VALUE             write saved progress
//   pref-str KEY VALUE
//   expect active PATH             the object is active in the hierarchy
//   expect inactive PATH           the object exists and is not active in the hierarchy
//   expect pref KEY VALUE          the stored value, compared as the type it is stored as
//   expect text PATH TEXT          the Text on that object reads exactly TEXT
//   input NAME VALUE               hold an input axis at VALUE until changed
//   value PATH V                   set a Slider's or ScrollBar's value, telling its listeners
//   place PATH X Y Z YAW           world position, and a rotation of YAW degrees about up; a
//                                  physics body there follows at once (a dynamic one stops)
//   dump                           one JSON object on one line (see build_dump)
//   list                           the scene tree (see print_scene_tree)
//
// Frames stop with an error once the game has quit.
#pragma once
#include <nlohmann/json.hpp>

namespace bl {

class Engine;

void register_builtin_script_commands();
void register_builtin_dump_sections();

// Every registered dump section, by name:
//   "prefs"     {key: integer or string}, every stored entry
//   "active"    [paths of the objects active in the hierarchy], depth first
//   "texts"     {path: text} of the Text components that are active and enabled
//   "analytics" [events, as the records of the outbox]
//   "scene"     name of the active scene; "frame" frame count; "time" game time in seconds
// The game adds more: "car" (app/vehicle_dump.h) and "camera" (app/camera_dump.h).
nlohmann::json build_dump(Engine& engine);

}  // namespace bl
