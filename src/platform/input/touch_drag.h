// Touch drag to named axes: what a finger (or the mouse with its button down) does on the screen
// becomes per-frame deltas on axis pairs, the way the orbit and pan controls read them.
//
// A pad is a screen rectangle (fractions of the screen, origin bottom left) and an axis pair. A
// press that lands in a pad's rectangle belongs to that pad until release, even when the finger
// leaves the rectangle; overlapping pads all take it. The press does not move anything until the
// finger has travelled `slop` (a fraction of the screen height) from where it landed, so a tap on
// a button does not also turn the camera. The frame that crosses the slop delivers the whole
// travel since landing, so a slow drag loses nothing; after that each frame delivers its own.
//
// Deltas are scaled by the screen height, not by pixels: the same swipe turns the camera as far
// on a small phone as on a tablet. One screen height of travel adds `units_per_screen_height` to
// the axis in total, spread over the frames the swipe took.
//
// The default pads cover the whole screen and feed both pairs the game reads: "Mouse X"/"Mouse Y"
// (the level's orbit) and "MouseX"/"MouseY" (the garage controls).
//
// The runner calls update() once per frame after feeding the pointer and before the engine's
// frame; the deltas clear in Input::end_frame().
#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace bl {

class Input;

struct DragPad {
  std::string x_axis;
  std::string y_axis;
  glm::vec2 min{0.f, 0.f};  // screen fractions
  glm::vec2 max{1.f, 1.f};
};

class TouchDrag {
 public:
  static constexpr float kDefaultUnitsPerScreenHeight = 40.f;
  static constexpr float kDefaultSlop = 0.012f;

  TouchDrag();  // the default pads
  explicit TouchDrag(std::vector<DragPad> pads);

  float units_per_screen_height = kDefaultUnitsPerScreenHeight;
  float slop = kDefaultSlop;

  void update(Input& input, int screen_width, int screen_height);
  bool dragging() const { return dragging_; }
  const std::vector<DragPad>& pads() const { return pads_; }

 private:
  std::vector<DragPad> pads_;
  std::vector<bool> owns_;  // pads that took the current press
  glm::vec2 landed_{0.f};
  glm::vec2 last_{0.f};
  bool pressed_ = false;
  bool dragging_ = false;
};

}  // namespace bl
