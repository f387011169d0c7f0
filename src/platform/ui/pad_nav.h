// The gamepad as a focus navigator (ui_focus.h): the d-pad or the left stick moves the focus, once
// on the push and then again and again while it is held, as a held key repeats; A activates.
// The stick counts once it is pushed past half way along its stronger axis and lets go only
// below a third, so a stick resting near the line does not stutter.
#pragma once
#include "platform/ui/ui_focus.h"

namespace bl {

class Input;

class PadNav {
 public:
  static constexpr float kRepeatDelay = 0.45f;  // seconds held before the first repeat
  static constexpr float kRepeatEvery = 0.15f;  // seconds between repeats after that
  static constexpr float kStickPush = 0.5f;
  static constexpr float kStickRelease = 0.33f;

  struct Step {
    NavMove move = NavMove::None;
    bool activate = false;
  };
  // `dt` is the real time since the last step.
  Step step(const Input& input, float dt);
  // While the pad drives: a direction held now (the stick steering) is no move when the menus
  // take the pad back; only a new push is.
  void hold_quietly(const Input& input);

 private:
  NavMove held_direction(const Input& input) const;

  NavMove held_ = NavMove::None;
  float wait_ = 0.f;
  bool quiet_ = false;  // the held direction was held before the menus took the pad
};

}  // namespace bl
