/*
 * Keeps the input state between the sources that write it and the game that reads it. Axis reads
 * add a held map and a per-frame map, while the key, button and pointer setters compare the new
 * state with the held one to latch edges. Edges and deltas pile up until end_frame(), so sources
 * have to write before the game reads, and end_frame() has to come after both.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace bl {

// =============================================================================================
// Axes
// =============================================================================================

bool Input::finite_or_refuse(std::string_view name, float value) {
  if (std::isfinite(value)) return true;
  log_warn("input axis '%.*s': %f is not a number; it reads as 0", int(name.size()), name.data(), double(value));
  return false;
}

float Input::axis(std::string_view name) const {
  float v = 0.f;
  if (auto it = axes_.find(name); it != axes_.end()) v += it->second;
  if (auto it = deltas_.find(name); it != deltas_.end()) v += it->second;
  return v;
}

void Input::set_axis(std::string_view name, float value) {
  // A refused value is stored as 0 instead of being skipped, otherwise the axis would go on
  // reading its previous held value. A refused delta, by contrast, leaves the frame's sum as it
  // was.
  if (!finite_or_refuse(name, value)) value = 0.f;
  auto it = axes_.find(name);
  // Looking up by string_view first means a std::string is built only on the first write of a
  // name.
  if (it != axes_.end())
    it->second = value;
  else
    axes_.emplace(std::string(name), value);
}

void Input::add_axis_delta(std::string_view name, float delta) {
  if (!finite_or_refuse(name, delta)) return;
  auto it = deltas_.find(name);
  if (it != deltas_.end())
    it->second += delta;
  else
    deltas_.emplace(std::string(name), delta);
}

void Input::clear_axes() {
  for (auto& [name, value] : axes_) value = 0.f;
  for (auto& [name, value] : deltas_) value = 0.f;
}

// =============================================================================================
// Keys and pointer
// =============================================================================================

void Input::set_key(Key k, bool held) {
  if (held) last_device_ = InputDevice::Keyboard;
  // Only a change from released to held sets the edge, so repeated key-down events are not new
  // presses. A release leaves the edge set, so a tap that starts and ends within one frame is
  // still seen.
  if (held && !held_[int(k)]) down_[int(k)] = true;
  held_[int(k)] = held;
}

void Input::set_pointer(glm::vec2 position, bool held) {
  if (std::isfinite(position.x) && std::isfinite(position.y))
    pointer_pos_ = position;
  else if (log_first_time("input: pointer position not a number"))
    log_warn("input: pointer position is not a number; the last position is kept");
  // Both edges can be set in the same frame when a quick click arrives whole between two
  // end_frame() calls.
  if (held && !pointer_held_) pointer_down_ = true;
  if (!held && pointer_held_) pointer_up_ = true;
  pointer_held_ = held;
}

// =============================================================================================
// Gamepad
// =============================================================================================

float Input::pad_axis(PadAxis a) const {
  const float raw = pad_axes_[int(a)];
  const bool trigger = a == PadAxis::LeftTrigger || a == PadAxis::RightTrigger;
  const float dead = trigger ? kTriggerDeadZone : kStickDeadZone;
  const float mag = std::abs(raw);
  if (mag <= dead) return 0.f;
  // Rescaling makes the output start from 0 at the edge of the dead zone instead of jumping. A
  // stick at -0.575 gives (0.575 - 0.15) / 0.85 = 0.5, and copysign restores the minus.
  return std::copysign((std::min(mag, 1.f) - dead) / (1.f - dead), raw);
}

void Input::set_pad_axis(PadAxis a, float raw) {
  if (!std::isfinite(raw)) {
    if (log_first_time("input: gamepad axis not a number")) log_warn("input: a gamepad axis is not a number; it reads as 0");
    raw = 0.f;
  }
  const bool trigger = a == PadAxis::LeftTrigger || a == PadAxis::RightTrigger;
  pad_axes_[int(a)] = trigger ? std::clamp(raw, 0.f, 1.f) : std::clamp(raw, -1.f, 1.f);
  // Only a push past the dead zone counts as use, so the drift of a resting stick does not change
  // the last device.
  if (std::abs(raw) > (trigger ? kTriggerDeadZone : kStickDeadZone)) last_device_ = InputDevice::Gamepad;
}

void Input::set_pad_button(PadButton b, bool held) {
  if (held) last_device_ = InputDevice::Gamepad;
  if (held && !pad_held_[int(b)]) pad_down_[int(b)] = true;
  pad_held_[int(b)] = held;
}

void Input::set_pad_connected(bool connected) {
  pad_connected_ = connected;
  if (connected) return;
  // An unplugged pad sends no more releases, so a button or stick held at that moment would
  // otherwise stay held.
  for (float& v : pad_axes_) v = 0.f;
  for (bool& h : pad_held_) h = false;
}

// =============================================================================================
// Frame
// =============================================================================================

void Input::end_frame() {
  for (bool& d : down_) d = false;
  for (bool& d : pad_down_) d = false;
  for (auto& [name, value] : deltas_) value = 0.f;
  pointer_down_ = false;
  pointer_up_ = false;
}

Input& input_of(const Engine& engine) {
  if (Input* in = engine.service<Input>()) return *in;
  // One object serves the whole process, so a value written through it is seen by every engine
  // that has no Input of its own.
  static Input idle;
  return idle;
}

}  // namespace bl
