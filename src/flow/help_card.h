// HelpCard: "How to play", a card over whatever is on screen: the goal, the controls for the way
// the player is playing (keys and mouse, touch, or a gamepad), the stars and the clock. The main
// menu and the pause panel open it. Where `open_before_first_level` is set (the window runner sets
// it; headless runs and their scripts play on undisturbed) it also opens by itself at the start
// of the player's first level. Over a level it holds the game still (time scale 0) until it is
// closed, so neither clock runs while it is read, even when something resumes the level meanwhile. Closing it leaves the screen as it was, so the player is
// back where they were. "HelpSeen" = 1 in saved progress once it has been closed.
#pragma once
#include "platform/core/component.h"
#include "platform/input/input.h"

namespace bl {

class Text;

class HelpCard final : public Component {
  BL_COMPONENT(HelpCard)
 public:
  static inline bool open_before_first_level = false;

  Object* Card = nullptr;      // the card and the backdrop that takes the taps around it
  Text* ControlsText = nullptr;

  void Open();
  void Close();
  bool showing() const;

  // The controls' lines for a way of playing.
  static const char* controls_for(InputDevice device);

 protected:
  void update() override;

 private:
  void hold_level();

  bool paused_it_ = false;  // this card stopped the clock and starts it again on closing
};

void register_help_operations();

}  // namespace bl
