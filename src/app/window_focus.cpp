/*
 * Merges the frame's keyboard and gamepad navigation into one move and one press, with a key's
 * move winning over the pad's, and decides whether the focus is shown.
 */
#include "app/window_focus.h"

#include "app/window_game.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace bl {

void WindowFocus::update(Engine& engine, const Input& input) {
  const PadNav::Step pad = pad_.step(input, engine.time().unscaled_delta_time);
  NavMove move = key_move_ != NavMove::None ? key_move_ : pad.move;
  const bool activate = key_activate_ || pad.activate;
  // Cleared before the early return, so a key counts for one update only.
  key_move_ = NavMove::None;
  key_activate_ = false;

  if (input.pointer_went_down()) shown_ = false;
  const bool asked = move != NavMove::None || activate;
  if (!shown_ && !asked && !input.pad_connected()) {
    focus_.clear();  // nobody navigates: no work per frame
    return;
  }
  if (asked && !shown_) {
    // The revealing push loses its move, but an activate still goes through.
    shown_ = true;
    move = NavMove::None;
  }
  focus_.update(engine, move, activate, level_overlay(engine));
  if (!focus_.has_focus()) pad_.hold_quietly(input);
}

}  // namespace bl
