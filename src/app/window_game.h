// What the window asks of the game: whether a level is running or paused, and the menu
// operations its keys and buttons call (Back, Pause, Resume, mute, the level's view) through the operations table, so
// the window runs exactly what the on-screen buttons run. An operation that no area has
// registered yet is skipped without a word.
#pragma once
#include <string_view>

namespace bl {

class Engine;
class Object;

bool level_running(const Engine& engine);
bool level_paused(const Engine& engine);
// The in-level overlay (pause and view buttons, the sensors) while a level runs, else null.
const Object* level_overlay(const Engine& engine);
// Calls CanvasManager.<name> on the scene's menu controller; false when there is none or the
// operation is not bound.
bool call_menu_operation(Engine& engine, std::string_view name);
// Presses the Back button when it is showing; false otherwise.
bool press_back(Engine& engine);
// The two ways out that every input shares (keys, gamepad, a phone's back button), so they all
// mean the same: the "How to play" card, when it shows, closes first and holds the level until
// it has. Esc / Start then pauses or resumes a level and elsewhere presses Back; B / Back only
// presses Back, outside a level. Each returns whether it did something.
bool escape_pressed(Engine& engine);
bool back_pressed(Engine& engine);
// The sound's mute switch (M), and the level's next view (C, the gamepad's X) while a level runs.
bool toggle_mute(Engine& engine);
bool next_view(Engine& engine);

}  // namespace bl
