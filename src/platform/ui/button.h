// A button: a tap (or a scripted press) runs its bound operations, in order.
#pragma once
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/operations.h"

namespace bl {

class Button final : public Component {
  BL_COMPONENT(Button)
 public:
  std::vector<Binding> on_click;
  bool interactable = true;
  // Takes the gamepad's and keyboard's focus when its panel opens (ui_focus.h).
  bool first_focus = false;

  // Runs for every press that goes through, before the bindings (which may destroy the button):
  // the game's click sound.
  using PressHook = std::function<void(Button&)>;
  static inline PressHook press_hook;

  // Runs the bindings when the button is showing, enabled and interactable; false otherwise.
  bool press();
};

}  // namespace bl
