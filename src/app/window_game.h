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
// An end-of-level panel shows (parked, crashed, time up): its own buttons lead on, and a pause
// panel over it would only hide them.
bool level_over(const Engine& engine);
// What the way back and a window that goes away may pause: a running level, not yet paused, whose
// end has not come.
bool level_pausable(const Engine& engine);
// The in-level overlay (pause and view buttons, the sensors) while a level runs, else null.
const Object* level_overlay(const Engine& engine);
// Calls CanvasManager.<name> on the scene's menu controller; false when there is none or the
// operation is not bound.
bool call_menu_operation(Engine& engine, std::string_view name);
// Presses the way back that shows on top (BackKey): a question's No, a notice's close, the
// screen's Back, and on the main menu Exit, which asks whether to quit; false when none shows.
bool press_back(Engine& engine);
// The way out that every input shares (Esc, a phone's back button, the gamepad's B, Back and
// Start), so they all mean the same: the "How to play" card, when it shows, closes first and holds
// the level until it has; then a level pauses (not once it has ended), or resumes from its pause
// panel; elsewhere press_back. Both return whether they did something; back_pressed is escape_pressed.
bool escape_pressed(Engine& engine);
bool back_pressed(Engine& engine);
// The sound's mute switch (M), and the level's next view (C, the gamepad's X) while a level runs
// with no panel over it (pause, parked, crashed, time up).
bool toggle_mute(Engine& engine);
bool next_view(Engine& engine);

}  // namespace bl
