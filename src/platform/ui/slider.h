// Slider and scroll bar: a value and the listeners told when it changes.
#pragma once
#include <functional>
#include <vector>

#include "platform/core/component.h"

namespace bl {

using ValueListener = std::function<void(float)>;

class Slider final : public Component {
  BL_COMPONENT(Slider)
 public:
  float min_value = 0.f;
  float max_value = 1.f;
  bool whole_numbers = false;
  std::vector<ValueListener> on_value_changed;

  float value() const { return value_; }
  // Clamps (and rounds for whole numbers); tells the listeners only when the value changed.
  void set_value(float v);
  // Sets without telling anyone, as a scene or a restore does.
  void set_value_silently(float v);
  float normalized() const;

 private:
  float clamp(float v) const;
  float value_ = 0.f;
};

// A scroll bar's value is 0..1; with `number_of_steps` of 2 or more it snaps to evenly spaced steps
// (3 steps: 0, 0.5, 1).
class ScrollBar final : public Component {
  BL_COMPONENT(ScrollBar)
 public:
  int number_of_steps = 0;
  float size = 0.2f;  // handle size, 0..1
  std::vector<ValueListener> on_value_changed;

  float value() const { return value_; }
  void set_value(float v);
  void set_value_silently(float v);

 private:
  float snap(float v) const;
  float value_ = 0.f;
};

}  // namespace bl
