// The window's focus navigation, for a player with a gamepad or only a keyboard: the d-pad or the
// left stick (or the arrows and Tab / Shift+Tab) move the focus between the buttons on screen
// (ui_focus.h), A (or Enter) presses the focused one as a tap would, and the focused button is
// drawn highlighted. The first push after the mouse or a finger was used only shows where the
// focus is; using the pointer hides it again.
//
// In a running level the buttons of the in-level overlay (pause, view) are left to the pointer and
// the pad drives: the stick steers and A is the handbrake. Once a panel over the level shows
// (pause, level complete, crash, time out), its buttons take the focus; a direction the stick
// already held for steering is no move until it is pushed anew.
#pragma once
#include "platform/ui/pad_nav.h"
#include "platform/ui/ui_focus.h"

namespace bl {

class Engine;
class Input;
class Object;

class WindowFocus {
 public:
  // Keyboard navigation, from the window's key events (repeats included).
  void key_move(NavMove move) { key_move_ = move; }
  void key_activate() { key_activate_ = true; }

  // Before the engine's frame, after the pointer has been routed.
  void update(Engine& engine, const Input& input);
  // The button drawn focused, or null.
  const Object* shown(const Engine& engine) const { return shown_ ? focus_.focused(engine) : nullptr; }

 private:
  UiFocus focus_;
  PadNav pad_;
  NavMove key_move_ = NavMove::None;
  bool key_activate_ = false;
  bool shown_ = false;
};

}  // namespace bl
