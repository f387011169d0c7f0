// Focus navigation over the UI for a player without a pointer (a gamepad, or Tab / arrows / Enter
// on the keyboard): one button holds the focus, a move takes it to the nearest button in that
// direction, and activating it presses it exactly as a tap at its centre would.
//
// Which buttons can hold the focus: those a tap at their centre presses (resolve_tap gives the
// button itself), with that centre inside the screen. So a hidden, disabled or non-interactable
// button, one under a lock icon and one under a panel that covers it never holds it, and
// whatever the hit test says the player can press, the focus can reach. Sliders (the volume, the
// wheel settings) hold it too where a tap at their centre lands on them or on nothing: there Left
// and Right change the value by a tenth of its range (a whole step at least for whole numbers),
// and Up and Down move on. Scroll bars do not: the gear lever has its own keys and buttons.
//
// Where the focus starts: whenever the focused button can no longer hold it (its panel closed, a
// panel opened over it) or nothing holds it yet, it goes to a button that has just become
// focusable, so a panel that opens takes the focus; among those, a button before a slider, one
// marked `first_focus`, else the largest, else the first in drawing order. With nothing new, the same choice is made among
// all of them. A panel that opens beside the focused button (a notice) takes the focus too: when a
// marked button becomes focusable and no button of its panel (its nearest ancestor that is not a
// button) was focusable before, the focus goes to it.
//
// Moves: the nearest button whose centre lies beyond the focused one's in the move's direction.
// Buttons in line with it (their extents overlap across the move) come before any that are not,
// and one off the line counts only when it lies at least half as far ahead as aside; then the
// smallest gap along the move (a gap across counts double), then the smallest offset across it. Nothing in that
// direction leaves the focus where it is. Next / Previous (Tab) go through the buttons in drawing
// order and wrap around.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/hit_test.h"

namespace bl {

class Engine;
class Object;

enum class NavMove { None, Up, Down, Left, Right, Next, Previous };

// The index in `rects` of the rectangle a move from `rects[from]` reaches, or -1 (also for a `from`
// out of range). Pure geometry, screen pixels with y up.
int nearest_in_direction(std::span<const ScreenRect> rects, int from, NavMove move);

struct FocusCandidate {
  std::uint64_t id = 0;  // the button's object
  ScreenRect rect;
  bool first = false;  // marked to take the focus when its panel opens
  bool slider = false;
};

// The buttons and sliders that can hold the focus on a screen of `width` x `height` pixels, in
// drawing order; none from under `left_out` when it is given.
void focusable_controls(const Engine& engine, int width, int height, std::vector<FocusCandidate>& out,
                       const Object* left_out = nullptr);

class UiFocus {
 public:
  // One step before the engine's frame: keeps the focus on a button that can hold it (choosing a
  // start where needed), applies `move`, and presses the focused button when `activate` is set;
  // not in a step where the focus had to move by itself, which the player has not seen yet.
  // Returns true when a press went through (or a slider moved). Buttons under `left_out` never take the focus (a
  // running level leaves its overlay to the pointer, so the pad keeps driving).
  bool update(Engine& engine, NavMove move, bool activate, const Object* left_out = nullptr);
  // Some button holds the focus (after the last update).
  bool has_focus() const { return focused_ != 0; }
  // The focused button's object while it shows, or null.
  const Object* focused(const Engine& engine) const;
  // Forgets the focus and what was focusable, so the next update starts afresh.
  void clear();

 private:
  int index_of(std::uint64_t id) const;
  int choose_start() const;
  bool was_focusable(std::uint64_t id) const;
  int panel_that_opened(const Engine& engine) const;

  std::vector<FocusCandidate> now_;
  std::vector<FocusCandidate> before_;
  std::vector<ScreenRect> rects_;
  std::uint64_t focused_ = 0;
};

}  // namespace bl
