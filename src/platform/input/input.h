// Input for one engine: named axes, keys, and the primary pointer (mouse button or first touch).
//
// Sources write, the game reads. The window runner feeds keyboard, mouse, touch and gamepad
// events; the touch-drag mapping (touch_drag.h) writes the drag axes ("Mouse X", "Mouse Y",
// "MouseX", "MouseY"); scripts hold axes directly. Per-frame edges ("went down this frame") and
// per-frame axis deltas clear in end_frame().
//
// An axis reads as its held value plus what this frame added to it. Holding suits sticks and
// scripts (a script's `input` reads every frame until set back to 0); adding suits motion that
// happens once (a drag's movement, wheel notches), which must not repeat in the next frame.
// A value that is not a finite number is refused with a log line and reads as 0.
#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include "platform/core/string_hash.h"

namespace bl {

class Engine;

enum class Key {
  Up, Down, Left, Right,  // arrows
  W, A, S, D,
  Space, Shift, Escape, Enter, StartEngine /* I */, Count
};

// The way the player last played: keys and mouse, a touch screen or a gamepad (what the help
// shows). Keys and pad input tell it themselves; the window tells it about touches.
enum class InputDevice { Keyboard, Touch, Gamepad };

class Input {
 public:
  InputDevice last_device() const { return last_device_; }
  void set_last_device(InputDevice device) { last_device_ = device; }

  // ---- axes ----
  float axis(std::string_view name) const;  // 0 for an axis nobody has written
  void set_axis(std::string_view name, float value);
  // Adds to the axis for this frame only.
  void add_axis_delta(std::string_view name, float delta);
  void clear_axes();  // held values and this frame's deltas

  // The wheel: one notch reads 0.1 on "Mouse ScrollWheel" in the frame it turns (up positive).
  static constexpr float kScrollPerNotch = 0.1f;
  void add_scroll(float notches) { add_axis_delta("Mouse ScrollWheel", notches * kScrollPerNotch); }

  // ---- keys ----
  bool key_held(Key k) const { return held_[int(k)]; }
  bool key_went_down(Key k) const { return down_[int(k)]; }
  void set_key(Key k, bool held);

  // ---- primary pointer: screen pixels, origin bottom-left ----
  bool pointer_held() const { return pointer_held_; }
  bool pointer_went_down() const { return pointer_down_; }
  bool pointer_went_up() const { return pointer_up_; }
  glm::vec2 pointer_position() const { return pointer_pos_; }
  void set_pointer(glm::vec2 position, bool held);

  // ---- gamepad (the first one connected) ----
  // Sticks -1..1 (x right, y up), triggers 0..1. Reads have the dead zone taken out and rescaled,
  // so a stick at rest reads exactly 0 and a full push still reads 1.
  enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
  enum class PadButton {
    South, East, West, North, LeftShoulder, RightShoulder, Back, Start,
    DpadUp, DpadDown, DpadLeft, DpadRight, Count
  };
  static constexpr float kStickDeadZone = 0.15f;
  static constexpr float kTriggerDeadZone = 0.05f;
  float pad_axis(PadAxis a) const;
  void set_pad_axis(PadAxis a, float raw);
  bool pad_held(PadButton b) const { return pad_held_[int(b)]; }
  bool pad_went_down(PadButton b) const { return pad_down_[int(b)]; }
  void set_pad_button(PadButton b, bool held);
  bool pad_connected() const { return pad_connected_; }
  // A disconnect releases everything the pad held.
  void set_pad_connected(bool connected);

  // Clears the edges and this frame's axis deltas; the runner calls it at the end of every frame.
  void end_frame();

 private:
  using AxisMap = std::unordered_map<std::string, float, StringHash, std::equal_to<>>;
  static bool finite_or_refuse(std::string_view name, float value);
  AxisMap axes_;
  AxisMap deltas_;  // keys stay once seen: zeroing them each frame allocates nothing
  bool held_[int(Key::Count)] = {};
  bool down_[int(Key::Count)] = {};
  bool pointer_held_ = false;
  bool pointer_down_ = false;
  bool pointer_up_ = false;
  glm::vec2 pointer_pos_{0.f};
  float pad_axes_[int(PadAxis::Count)] = {};
  bool pad_held_[int(PadButton::Count)] = {};
  bool pad_down_[int(PadButton::Count)] = {};
  bool pad_connected_ = false;
  InputDevice last_device_ = InputDevice::Keyboard;
};

// The engine's input, or a shared idle one when no runner attached any (reads give 0).
Input& input_of(const Engine& engine);

}  // namespace bl
