#include "platform/input/input.h"

#include "platform/core/engine.h"

namespace bl {

float Input::axis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.f : it->second;
}

void Input::set_axis(std::string_view name, float value) {
  auto it = axes_.find(name);
  if (it != axes_.end())
    it->second = value;
  else
    axes_.emplace(std::string(name), value);
}

void Input::clear_axes() {
  for (auto& [name, value] : axes_) value = 0.f;
}

void Input::set_key(Key k, bool held) {
  if (held && !held_[int(k)]) down_[int(k)] = true;
  held_[int(k)] = held;
}

void Input::set_pointer(glm::vec2 position, bool held) {
  pointer_pos_ = position;
  if (held && !pointer_held_) pointer_down_ = true;
  if (!held && pointer_held_) pointer_up_ = true;
  pointer_held_ = held;
}

void Input::end_frame() {
  for (bool& d : down_) d = false;
  pointer_down_ = false;
  pointer_up_ = false;
}

Input& input_of(const Engine& engine) {
  if (Input* in = engine.service<Input>()) return *in;
  static Input idle;
  return idle;
}

}  // namespace bl
