// BackKey: marks the button that the way back presses while it shows: a phone's back button, Esc
// and the gamepad's B all mean "close what is on top, or go back a step". A notice's close button
// sits over the menu's Back, and the quit question's No over the Exit button it came from, so of
// the marked buttons showing, the one of the highest layer is pressed.
#pragma once
#include <vector>

#include "platform/core/component.h"

namespace bl {

class Button;

class BackKey final : public Component {
  BL_COMPONENT(BackKey)
 public:
  // Layers of the game's screens, low to high.
  static constexpr int kLeave = -1;   // the main menu's Exit: back from the bottom asks to quit
  static constexpr int kStep = 0;     // a screen's Back (the menus', the garage's)
  static constexpr int kNotice = 1;   // a notice's or a popup's close
  static constexpr int kQuestion = 2; // a question's No

  int layer = kStep;

  // The button on the marked object of the highest layer that shows now in `engine` (of equals,
  // the one shown last), or null when none does.
  static Button* top(const Engine& engine);

 protected:
  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

 private:
  static inline std::vector<BackKey*> enabled_;
};

}  // namespace bl
