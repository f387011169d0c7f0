// Input for one engine: named axes, keys, and the primary pointer (mouse button or first touch).
//
// Sources write, the game reads. The window runner feeds keyboard, mouse, touch and gamepad
// events; the touch-drag mapping writes the drag axes ("Mouse X", "Mouse Y", "MouseX", "MouseY");
// scripts hold axes directly. Per-frame edges ("went down this frame") clear in end_frame().
#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

namespace bl {

class Engine;

enum class Key {
  Up, Down, Left, Right,  // arrows
  W, A, S, D,
  Space, Shift, Escape, Enter, StartEngine /* I */, Count
};

class Input {
 public:
  // ---- axes ----
  float axis(std::string_view name) const;  // 0 for an axis nobody has written
  void set_axis(std::string_view name, float value);
  void clear_axes();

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

  // Clears the edges; the runner calls it at the end of every frame.
  void end_frame();

 private:
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, float, StringHash, std::equal_to<>> axes_;
  bool held_[int(Key::Count)] = {};
  bool down_[int(Key::Count)] = {};
  bool pointer_held_ = false;
  bool pointer_down_ = false;
  bool pointer_up_ = false;
  glm::vec2 pointer_pos_{0.f};
};

// The engine's input, or a shared idle one when no runner attached any (reads give 0).
Input& input_of(const Engine& engine);

}  // namespace bl
